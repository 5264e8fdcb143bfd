// Writes seed scenario files for the scenario target: the new refinery as
// saved, and the same after a day of flow steps.
//   fuzz_corpus_writer OUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/headless/headless_host.h"
#include "sim/flow_step.h"
#include "sim/scenario_file.h"
#include "store/store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_corpus_writer OUT_DIR\n");
        return 2;
    }
    bh::HeadlessHost host;
    bh::set_host(&host);
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    bh::store_init();
    bh::obj_save((out + "/new.dat").c_str());
    for (int i = 0; i < 480; ++i) bh::flow_step(180);
    bh::obj_save((out + "/day.dat").c_str());
    return 0;
}
