// The host that runs the program in a real window.
#pragma once

#include <memory>

#include "host/host.h"
#include "shell/command_line.h"

namespace bh {

// Opens the window; prints a message and answers null when SDL cannot.
std::unique_ptr<Host> make_sdl_host(const CommandLine& options);

}  // namespace bh
