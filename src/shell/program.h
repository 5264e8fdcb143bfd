// The program's entry: our own options, the host, start-up and the main loop.
#pragma once

namespace bh {

int program_main(int argc, char** argv);

}  // namespace bh
