// The host that runs the program in a web page (Emscripten).
//
// The page (web/shell.html with web/host.js) owns a canvas and the browser's
// key and mouse events; it queues them for this host, which takes them while
// the program waits. The program's waits hand control back to the browser with
// Asyncify, so the game code runs unchanged: its modal loops simply pause
// inside `idle` until an event or the next tick is due.
#pragma once

#include <memory>

#include "host/host.h"
#include "shell/command_line.h"

namespace bh {

std::unique_ptr<Host> make_web_host(const CommandLine& options);

}  // namespace bh
