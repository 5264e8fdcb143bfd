// Writes seed scenario files for the scenario target: the new refinery as
// saved, and the same after a day of flow steps; with a second folder, seeds
// for the history targets too: the day's history (history/), and the day's
// scenario with it (savepair/: a 4-byte length, the scenario, the history).
//   fuzz_corpus_writer OUT_DIR [CORPUS_ROOT]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/headless/headless_host.h"
#include "sim/clock.h"
#include "sim/history.h"
#include "sim/scenario_file.h"
#include "store/store.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fuzz_corpus_writer OUT_DIR [CORPUS_ROOT]\n");
        return 2;
    }
    bh::HeadlessHost host;
    bh::set_host(&host);
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    bh::store_init();
    bh::obj_save((out + "/new.dat").c_str());
    // A day as the clock runs it, so that the history holds its samples.
    for (int i = 0; i < 480; ++i) bh::clock_step();
    bh::obj_save((out + "/day.dat").c_str());
    if (argc == 3) {
        const std::string root = argv[2];
        std::filesystem::create_directories(root + "/history");
        std::filesystem::create_directories(root + "/savepair");
        std::filesystem::copy_file(out + "/day.hst", root + "/history/day.hst",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ifstream dat(out + "/day.dat", std::ios::binary),
            hst(out + "/day.hst", std::ios::binary);
        const std::string d((std::istreambuf_iterator<char>(dat)), {});
        const std::string h((std::istreambuf_iterator<char>(hst)), {});
        const auto length = static_cast<std::uint32_t>(d.size());
        std::ofstream pair(root + "/savepair/day.pair", std::ios::binary);
        pair.write(reinterpret_cast<const char*>(&length), 4);
        pair << d << h;
    }
    // Histories are the history targets' seeds, not scenarios.
    std::filesystem::remove(out + "/new.hst");
    std::filesystem::remove(out + "/day.hst");
    return 0;
}
