/*
 * Checks how the program's arguments become a CommandLine: the action asked for, the recording to
 * play, the options set and the mistakes refused. Tests go through parse, which puts a program
 * name in front and calls parse_command_line, so their lists hold only what follows that name. The
 * ways of naming a recording are a table run through one parameterised test; the other tests stand
 * alone and share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.h"

namespace bh {
namespace {

// The list is taken by value, so the caller's copy stays without the program name. No null follows
// the last argument, as it would in main, so the parser has to stop at the count.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "barrelhaven");
    return parse_command_line(static_cast<int>(args.size()), args.data());
}

// An empty play means that no recording is named; the action is Run all the same.
struct PlayCase {
    std::vector<const char*> args;
    std::string play;
};

class PlaybackArgument : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlaybackArgument, NamesTheRecording) {
    const CommandLine c = parse(GetParam().args);
    EXPECT_EQ(c.action, CommandLine::Action::Run);
    EXPECT_EQ(c.play_file_name, GetParam().play);
}

INSTANTIATE_TEST_SUITE_P(
    OldCommandLine, PlaybackArgument,
    ::testing::Values(PlayCase{{"-Pdemo.rec"}, "demo.rec"},
                      PlayCase{{"-P", "demo.rec"}, "demo.rec"},
                      PlayCase{{"-pdemo.rec"}, "demo.rec"},
                      PlayCase{{"-p", "demo.rec"}, "demo.rec"},
                      PlayCase{{"-P"}, ""},                         // no name: nothing
                      PlayCase{{"-P", "a.rec", "extra"}, ""},       // not exactly three
                      PlayCase{{"-Pa.rec", "ignored"}, "a.rec"},
                      PlayCase{{"demo.rec"}, ""},                   // other first arguments
                      PlayCase{{"-x", "demo.rec"}, ""},
                      PlayCase{{"x-P", "demo.rec"}, ""},
                      PlayCase{{"--headless", "-P", "d.rec"}, "d.rec"},  // ours come out first
                      PlayCase{{"-P", "--headless", "d.rec"}, "d.rec"},
                      PlayCase{{"-P1234567890123456789"}, "1234567890123456789"}));

// A name of 19 digits passes in the table above, so 20 is the first length refused.
TEST(CommandLineTest, RefusesARecordingNameOver19Characters) {
    const CommandLine c = parse({"-P", "12345678901234567890"});
    EXPECT_EQ(c.action, CommandLine::Action::Error);
    EXPECT_NE(c.error.find("19 characters"), std::string::npos);
}

TEST(CommandLineTest, OurOptions) {
    const CommandLine c =
        parse({"--headless", "--ticks", "100", "--seed", "7", "--no-title", "--screenshot",
               "t.png", "--scale", "2", "--fullscreen", "--quit-after-playback", "--monkey",
               "5000", "--player-folder"});
    ASSERT_EQ(c.action, CommandLine::Action::Run);
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.ticks, 100u);
    EXPECT_EQ(c.seed, 7u);
    EXPECT_TRUE(c.no_title);
    EXPECT_EQ(c.screenshot, "t.png");
    EXPECT_EQ(c.scale, 2);
    EXPECT_TRUE(c.fullscreen);
    EXPECT_TRUE(c.quit_after_playback);
    EXPECT_EQ(c.monkey, 5000u);
    EXPECT_TRUE(c.player_folder);
    EXPECT_FALSE(parse({"--headless"}).player_folder);
    EXPECT_FALSE(parse({"--headless"}).quit_after_playback);
    // 0 stands for not given, since --monkey 0 is itself an error.
    EXPECT_EQ(parse({"--headless"}).monkey, 0u);
}

TEST(CommandLineTest, HelpVersionAndBatch) {
    EXPECT_EQ(parse({"--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(parse({"--version"}).action, CommandLine::Action::Version);
    // What follows --batch is handed on as it stands, so this --help does not make the action
    // Help. --batch itself is left out of the list, whereas --advise below stays in it.
    const CommandLine b = parse({"--batch", "--save", "x.dat", "--help"});
    EXPECT_EQ(b.action, CommandLine::Action::Batch);
    EXPECT_EQ(b.batch_args, (std::vector<std::string>{"--save", "x.dat", "--help"}));
    // --advise is a batch run that solves the plan: the batch sees it first.
    const CommandLine a = parse({"--advise", "--json", "--save", "p.dat"});
    EXPECT_EQ(a.action, CommandLine::Action::Batch);
    EXPECT_EQ(a.batch_args, (std::vector<std::string>{"--advise", "--json", "--save", "p.dat"}));
}

TEST(CommandLineTest, MistakesAreErrors) {
    // A number has to be the whole argument, so 12x fails on its tail; 99999999999 is above
    // 4294967295, the most that 32 bits hold.
    for (auto args : std::vector<std::vector<const char*>>{{"--frobnicate"},
                                                           {"--ticks"},
                                                           {"--ticks", "0"},
                                                           {"--ticks", "-5"},
                                                           {"--ticks", "12x"},
                                                           {"--seed", "99999999999"},
                                                           {"--scale", "0"},
                                                           {"--monkey"},
                                                           {"--monkey", "0"},
                                                           {"--monkey", "many"},
                                                           {"--screenshot"}}) {
        const CommandLine c = parse(args);
        EXPECT_EQ(c.action, CommandLine::Action::Error) << args[0];
        EXPECT_FALSE(c.error.empty());
    }
    EXPECT_TRUE(parse({"--frobnicate"}).show_usage);
}

}  // namespace
}  // namespace bh
