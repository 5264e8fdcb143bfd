// The program's entry: our own options, the host, start-up and the main loop.
#pragma once

#include <memory>

#include "host/host.h"
#include "shell/command_line.h"

namespace bh {

// Makes the windowed host; main() passes the SDL one. Answers null (with a
// message printed) when no window can be opened.
using WindowedHostFactory = std::unique_ptr<Host> (*)(const CommandLine& options);

int program_main(int argc, char** argv, WindowedHostFactory make_windowed);

}  // namespace bh
