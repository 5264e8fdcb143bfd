#include "shell/program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "shell/startup.h"
#include "sim/batch.h"

namespace bh {

int program_main(int argc, char** argv, WindowedHostFactory make_windowed) {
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
            std::vector<std::string> args = cl.batch_args;
            std::vector<char*> batch_argv;
            for (std::string& a : args) batch_argv.push_back(a.data());
            return run_batch(static_cast<int>(batch_argv.size()), batch_argv.data());
        }
        case CommandLine::Action::Run:
            break;
    }

    std::unique_ptr<Host> machine;
    if (cl.headless) {
        auto headless = std::make_unique<HeadlessHost>();
        if (!cl.screenshot.empty()) headless->set_screenshot_on_exit(cl.screenshot);
        machine = std::move(headless);
    } else {
        if (!cl.screenshot.empty()) {
            std::fputs("barrelhaven: --screenshot needs --headless\n", stderr);
            return 2;
        }
        machine = make_windowed ? make_windowed(cl) : nullptr;
        if (!machine) return 2;
    }
    set_host(machine.get());

    StartOptions start;
    start.play_file_name = cl.play_file_name;
    start.seed = cl.seed;
    start.show_title = !cl.no_title;
    start.tick_limit = cl.ticks;
    start.open_unit = cl.open_unit;
    start.quit_after_playback = cl.quit_after_playback;
    run_program(start);
}

}  // namespace bh
