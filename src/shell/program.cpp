#include "shell/program.h"

#include <cstdio>

namespace bh {

int program_main(int, char**) {
    std::puts("barrelhaven: start-up is being written");
    return 0;
}

}  // namespace bh
