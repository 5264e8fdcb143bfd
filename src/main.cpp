// barrelhaven: reads our own options, picks the host and runs the program.
#include <memory>

#include "host/headless/headless_host.h"
#include "host/sdl/sdl_host.h"
#include "shell/program.h"

namespace {

// A window unless the run is headless.
std::unique_ptr<bh::Host> make_host(const bh::CommandLine& options) {
    return options.headless ? bh::make_headless_host(options) : bh::make_sdl_host(options);
}

}  // namespace

int main(int argc, char** argv) { return bh::program_main(argc, argv, &make_host); }
