// The program's entry: our own options, the host, start-up and the main loop.
#pragma once

#include <memory>

#include "host/host.h"
#include "shell/command_line.h"

namespace bh {

// Makes the machine the program runs on for these options (the entry point
// picks among the hosts it was built with). Answers null, with a message
// printed, when it cannot.
using HostFactory = std::unique_ptr<Host> (*)(const CommandLine& options);

int program_main(int argc, char** argv, HostFactory make_host);

}  // namespace bh
