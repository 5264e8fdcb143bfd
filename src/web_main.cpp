// barrelhaven in a web page: the same program with the browser as its machine.
#include <cstdio>

#include "host/web/web_host.h"
#include "shell/command_line.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    // The headless host runs on virtual time and never hands the page a turn:
    // in a page it would hang the tab, so the page refuses it.
    if (bh::parse_command_line(argc, argv).headless) {
        std::fputs("barrelhaven: --headless is for the command line; the page always shows the game\n",
                   stderr);
        return 2;
    }
    return bh::program_main(argc, argv, &bh::make_web_host);
}
