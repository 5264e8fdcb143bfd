#include "sim/batch.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "store/scenario_file.h"
#include "store/store.h"

namespace bh {

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "barrelhaven --batch: %s\n", why);
    std::fprintf(stderr, "usage: barrelhaven --batch [--scenario FILE] [--save FILE]\n");
    return 2;
}

}  // namespace

int run_batch(int argc, char** argv) {
    const char* scenario = nullptr;
    const char* save = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        const char** target = nullptr;
        if (std::strcmp(a, "--scenario") == 0) target = &scenario;
        else if (std::strcmp(a, "--save") == 0) target = &save;
        else return usage((std::string("unknown option ") + a).c_str());
        if (i + 1 >= argc) return usage((std::string(a) + " needs a file name").c_str());
        *target = argv[++i];
    }

    if (scenario) {
        std::string reason;
        if (!obj_load_checked(scenario, &reason)) {
            std::fprintf(stderr, "barrelhaven: cannot load %s: %s\n", scenario, reason.c_str());
            return 2;
        }
    } else {
        new_scenario();
    }

    if (save) {
        std::string reason;
        if (!obj_save_checked(save, &reason)) {
            std::fprintf(stderr, "barrelhaven: cannot save %s: %s\n", save, reason.c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace bh
