// barrelhaven: reads our own options, picks the host and runs the program.
#include "host/sdl/sdl_host.h"
#include "shell/program.h"

int main(int argc, char** argv) { return bh::program_main(argc, argv, &bh::make_sdl_host); }
