// How long an autosave holds up the game: the scenario's bytes, their check,
// and the safe write (a temporary file, flushed to disk, renamed over
// autosave.dat) in a scratch folder of the system's temporary folder, with
// the history beside it, empty or as long as it grows. The game waits for it
// once a simulated day (at Max at most every AUTOSAVE_SPACING_TICKS ticks)
// and once on the way out; a tick is 55 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_history.h"
#include "shell/autosave.h"
#include "sim/default_refinery.h"
#include "sim/history.h"

namespace {

namespace fs = std::filesystem;

// Runs the benchmark in a folder of its own, removed afterwards.
class ScratchFolder {
   public:
    ScratchFolder() : old_(fs::current_path()) {
        dir_ = fs::temp_directory_path() / ("bh_bench_autosave_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    ~ScratchFolder() {
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

   private:
    fs::path old_, dir_;
};

// Arg 0: a new history; 1: a full one (400 days of hours, a century of days).
void BM_AutosaveDefaultRefinery(benchmark::State& state) {
    ScratchFolder scratch;
    bh::new_scenario();
    if (state.range(0) != 0)
        bh::bench::fill_full_history();
    else
        bh::history().clear();
    std::string reason;
    for (auto _ : state)
        if (!bh::autosave_now(&reason)) state.SkipWithError(reason.c_str());
}
BENCHMARK(BM_AutosaveDefaultRefinery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
