// barrelhaven in a web page: the same program with the browser as its machine.
#include "host/web/web_host.h"
#include "shell/program.h"

int main(int argc, char** argv) { return bh::program_main(argc, argv, &bh::make_web_host); }
