/*
 * Turns the command line into one run: help, version, a bad option and batch work end inside the
 * switch, and only Run goes on to the game. Option conflicts are refused first, then the player's
 * folder is entered, the host is made and registered, and the options are copied for run_program.
 * Refusals on this path return 2, while a batch returns its own result.
 */
#include "shell/program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "shell/player_folder.h"
#include "shell/startup.h"
#include "shell/batch_command.h"

namespace bh {

int program_main(int argc, char** argv, HostFactory make_host) {
    const CommandLine cl = parse_command_line(argc, argv);
    switch (cl.action) {
        case CommandLine::Action::Help:
            std::fputs(usage_text(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::printf("Barrelhaven %s\n", BARRELHAVEN_VERSION);
            return 0;
        case CommandLine::Action::Error:
            std::fprintf(stderr, "barrelhaven: %s\n%s", cl.error.c_str(),
                         cl.show_usage ? usage_text() : "");
            return 2;
        case CommandLine::Action::Batch: {
            // The argument array needs writable characters, so it points into this copy, which
            // must stay alive and unresized until run_batch returns.
            std::vector<std::string> args = cl.batch_args;
            std::vector<char*> batch_argv;
            for (std::string& a : args) batch_argv.push_back(a.data());
            return run_batch(static_cast<int>(batch_argv.size()), batch_argv.data());
        }
        case CommandLine::Action::Run:
            break;
    }

    if (!cl.headless && cl.monkey) {
        std::fputs("barrelhaven: --monkey needs --headless\n", stderr);
        return 2;
    }
    if (!cl.headless && !cl.screenshot.empty()) {
        std::fputs("barrelhaven: --screenshot needs --headless\n", stderr);
        return 2;
    }
    // Entering the folder changes the current directory, so relative file names opened from here
    // on resolve there.
    if (cl.player_folder) {
        std::string why;
        if (!enter_player_folder(&why)) {
            std::fprintf(stderr, "barrelhaven: cannot use the player's folder: %s\n", why.c_str());
            return 2;
        }
    }
    std::unique_ptr<Host> machine = make_host ? make_host(cl) : nullptr;
    // No message here: the factory has already printed why it answered null.
    if (!machine) return 2;
    // Only a raw pointer is handed over; machine keeps ownership and must outlive run_program.
    set_host(machine.get());

    StartOptions start;
    start.play_file_name = cl.play_file_name;
    start.seed = cl.seed;
    // A monkey run repeats exactly: the game's random numbers start from its seed too.
    if (cl.monkey && !start.seed) start.seed = 1;
    start.show_title = !cl.no_title;
    start.tick_limit = cl.ticks;
    start.open_unit = cl.open_unit;
    start.quit_after_playback = cl.quit_after_playback;
    // A headless run is automation, not a player's first start.
    start.first_start_note = !cl.headless;
    start.scale = cl.scale;
    start.fullscreen = cl.fullscreen;
    run_program(start);
}

}  // namespace bh
