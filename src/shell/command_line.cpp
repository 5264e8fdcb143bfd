/*
 * Turns the program's arguments into a CommandLine that says what to do and with which settings.
 * Arguments starting with "--" are handled in one pass from left to right, and the others are set
 * aside until the end, where they may name a recording to play. A bad value or an unknown option
 * ends the parse at once with an Error result, while "--batch" and "--advise" end it by passing on
 * the rest of the line untouched.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace bh {

namespace {

// Accepts plain decimal digits only, so the signs and leading blanks strtoull() would take are
// refused. Twenty characters is the length of the largest 64-bit value. On failure out keeps its
// old value.
bool parse_number(const std::string& s, std::uint64_t max, std::uint64_t& out) {
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // strtoull() sets errno on overflow but does not clear it on success, so an old error would
    // spoil the test below. 99999999999999999999 passes the length check and is caught here.
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (errno != 0 || v > max) return false;
    out = v;
    return true;
}

// Starts from a fresh CommandLine, so options read before the mistake are not carried along.
CommandLine error(std::string message) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = std::move(message);
    return c;
}

}  // namespace

const char* usage_text() {
    return "usage: barrelhaven [options] [-P RECORDING]\n"
           "  -P FILE            play back a recording of the player's input\n"
           "  --headless         run without a window, on virtual time\n"
           "  --ticks N          end as Quit does after N timer ticks\n"
           "  --screenshot FILE  (headless) write the screen as PNG at the end\n"
           "  --seed N           seed the random generator\n"
           "  --no-title         skip the title picture\n"
           "  --open-unit NAME   open the window of the unit NAME after start-up\n"
           "  --quit-after-playback  end as Quit does once playback has stopped\n"
           "  --monkey N         (headless) feed N random input events, then quit\n"
           "  --fullscreen       start in full screen (Alt+Enter toggles)\n"
           "  --scale N          window scale factor (at most what the screen holds)\n"
           "  --player-folder    keep scenarios, recordings, logs and screenshots in\n"
           "                     $XDG_DATA_HOME/barrelhaven (~/.local/share/barrelhaven)\n"
           "  --batch ...        run the refinery without a screen (--batch --help)\n"
           "  --advise ...       solve the operating plan as a linear program (--batch --help)\n"
           "  --help, --version\n";
}

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine c;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i] ? argv[i] : "";
        // Advances the loop's own i, so the value is not read again as an option. It takes
        // whatever comes next: "--seed --headless" fails because "--headless" is not a number.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // Only a leading "--" marks an option here, so "-P" lands in rest with the plain words.
        if (a.rfind("--", 0) != 0) {
            rest.push_back(a);
            continue;
        }
        std::string v;
        std::uint64_t n = 0;
        if (a == "--help") {
            // Parsing goes on after this, so a later unknown option still gives an error and a
            // later "--version" wins.
            c.action = CommandLine::Action::Help;
        } else if (a == "--version") {
            c.action = CommandLine::Action::Version;
        } else if (a == "--batch") {
            c.action = CommandLine::Action::Batch;
            // The batch run reads these itself, so even options unknown here pass through.
            for (++i; i < argc; ++i) c.batch_args.emplace_back(argv[i]);
            return c;
        } else if (a == "--advise") {
            // The planning advisor is a batch run that solves instead of stepping.
            c.action = CommandLine::Action::Batch;
            // Goes in front of the other arguments, because run_batch() expects it first.
            c.batch_args.emplace_back("--advise");
            for (++i; i < argc; ++i) c.batch_args.emplace_back(argv[i]);
            return c;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--no-title") {
            c.no_title = true;
        } else if (a == "--quit-after-playback") {
            c.quit_after_playback = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--player-folder") {
            c.player_folder = true;
        } else if (a == "--ticks") {
            if (!value(v) || !parse_number(v, UINT32_MAX, n) || n == 0)
                return error("--ticks needs a whole number of ticks above 0");
            c.ticks = n;
        } else if (a == "--monkey") {
            if (!value(v) || !parse_number(v, UINT64_MAX / 2, n) || n == 0)
                return error("--monkey needs a whole number of events above 0");
            c.monkey = n;
        } else if (a == "--seed") {
            // Zero is a valid seed, unlike the counts above, so there is no n == 0 test.
            if (!value(v) || !parse_number(v, UINT32_MAX, n))
                return error("--seed needs a whole number from 0 to 4294967295");
            c.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--scale") {
            if (!value(v) || !parse_number(v, 16, n) || n == 0)
                return error("--scale needs a whole number from 1 to 16");
            c.scale = static_cast<int>(n);
        } else if (a == "--open-unit") {
            if (!value(v) || v.empty()) return error("--open-unit needs the name of a unit");
            c.open_unit = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return error("--screenshot needs a file name");
            c.screenshot = v;
        } else {
            CommandLine e = error("unknown option " + a);
            // Only an unknown option asks for the usage text; a bad value gets just its own
            // message.
            e.show_usage = true;
            return e;
        }
    }
    // Help and version requests ignore the leftover words.
    if (c.action != CommandLine::Action::Run) return c;

    // The old command line: only a first argument "-P"/"-p" means anything.
    if (!rest.empty() && rest[0].size() >= 2 && rest[0][0] == '-' &&
        (rest[0][1] == 'P' || rest[0][1] == 'p')) {
        std::string name = rest[0].substr(2);
        // The name may be joined, "-Pdemo", or separate, "-P demo". The separate form needs
        // exactly two leftover words, though options may stand between them: "-P --headless demo"
        // still gives "demo". Otherwise a bare "-P" leaves the name empty.
        if (name.empty() && rest.size() == 2) name = rest[1];
        if (name.size() > PLAY_NAME_MAX)
            return error("recording name \"" + name + "\" is longer than 19 characters");
        c.play_file_name = name;
    }
    return c;
}

}  // namespace bh
