// One libFuzzer target per reader of outside bytes, chosen at compile time by
// BH_FUZZ_TARGET. Each input is written where the program looks for that file
// and read the way the program reads it:
//
//   scenario  the scenario loader (check and load), then a few flow steps
//   recording played back in a headless run of a few hundred ticks
//   help      the help index and a topic's text, for several topics
//   config, palette, wtiles (window tiles), ptiles (picture tiles), tilemap,
//   title, font, sprites: the file replaced among good copies of the others,
//             then a headless run that starts up and animates for a while
//
// The good data files come from BH_FUZZ_DATA (the folder assetgen wrote). A
// fatal error (a clean refusal with a message) ends one run; a crash, a
// sanitizer report or a hang is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "gfx/assets.h"
#include "gfx/draw.h"
#include "host/headless/headless_host.h"
#include "record/oplog.h"
#include "plan/reports.h"
#include "record/recorder.h"
#include "shell/startup.h"
#include "sim/clock.h"
#include "sim/flow_step.h"
#include "sim/tanks.h"
#include "unit_windows/unit_window.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "system/events.h"
#include "ui/fields.h"
#include "ui/help.h"
#include "ui/popup.h"
#include "ui/window.h"
#include "views/views.h"
#include "sim/default_refinery.h"

#ifndef BH_FUZZ_TARGET
#error "BH_FUZZ_TARGET names the reader to fuzz"
#endif
#define BH_STR2(x) #x
#define BH_STR(x) BH_STR2(x)

namespace fs = std::filesystem;
using namespace bh;

namespace {

const std::string TARGET = BH_STR(BH_FUZZ_TARGET);

constexpr const char* DATA_FILES[] = {
    "barhav.cfg",  "barhav.pal", "barhav.fnt", "barhav.ttl",  "barhav.til",  "barhav16.til",
    "barhav4.til", "barhav.tbl", "bhchop.spr", "bhchop4.spr", "bhtruck.spr", "barhav.hlp",
};

std::unique_ptr<HeadlessHost> g_host;

void write_bytes(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

void restore_good(const char* name) {
    fs::copy_file(fs::path("good") / name, name, fs::copy_options::overwrite_existing);
}

void fresh_host() {
    g_host = std::make_unique<HeadlessHost>();
    g_host->set_exit_throws(true);
    g_host->set_frames_wanted(false);
    set_host(g_host.get());
}

// Puts every part of the program back as a fresh start finds it, so one run
// cannot leave state behind for the next.
void reset_program() {
    reports_reset();
    windows_reset();
    popup_reset();
    fields_reset();
    views_reset();
    unit_windows_reset();
    tank_status_window_reset();
    tank_status_reset();
    anim_reset();
    tile_anims_reset();
    vehicles_reset();
    accidents_reset();
    sprites_free();
    recorder_reset();
    oplog_reset();
    clock_reset();
    draw_reset();
    assets_reset();
    events_reset();
}

// Starts the program headless, as `barrelhaven --headless` would, and lets it
// run until the tick limit (or the end of playback) ends it as Quit does.
void run_game(StartOptions options) {
    fresh_host();
    reset_program();
    std::remove(DEFAULT_SCENARIO_FILE);
    options.seed = 1;
    try {
        run_program(options);
    } catch (const HostExit&) {
    }
    reset_program();
    set_host(nullptr);
    g_host.reset();
}

void fuzz_scenario(const std::uint8_t* data, std::size_t size) {
    static bool ready = false;
    if (!ready) {
        fresh_host();
        store_init();
        ready = true;
    }
    write_bytes("fuzz.dat", data, size);
    std::string reason;
    try {
        if (obj_load_checked("fuzz.dat", &reason) == 1)
            for (int i = 0; i < 3; ++i) flow_step(180);
    } catch (const HostExit&) {
        // A loaded scenario the simulation cannot run stops with a message.
    }
    new_scenario();
}

void fuzz_help(const std::uint8_t* data, std::size_t size) {
    static const char* const TOPICS[] = {
        "Crude Unit", "FCC Unit",           "Hydrocracker",     "",
        "x",          "Catalytic Reformer", "Gasoline Blender", "Alkylation Plant"};
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* topic : TOPICS) {
        std::FILE* f = fmemopen(bytes.data(), bytes.size() ? bytes.size() : 1, "rb");
        if (!f) std::abort();
        if (bytes.empty()) std::fseek(f, 1, SEEK_SET);
        if (find_topic(f, topic)) read_topic(f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* data_dir = std::getenv("BH_FUZZ_DATA");
    if (!data_dir || !*data_dir) {
        std::fprintf(stderr, "set BH_FUZZ_DATA to the folder with the game's data files\n");
        std::exit(2);
    }
    const fs::path src = fs::absolute(data_dir);
    char templ[] = "/tmp/bh_fuzz_XXXXXX";
    if (!mkdtemp(templ)) std::abort();
    fs::current_path(templ);
    fs::create_directory("good");
    for (const char* f : DATA_FILES) {
        fs::copy_file(src / f, fs::path("good") / f);
        restore_good(f);
    }
    // Data files come from this folder only.
    setenv("BARRELHAVEN_DATA_PATH", "", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (TARGET == "scenario") {
        fuzz_scenario(data, size);
    } else if (TARGET == "help") {
        fuzz_help(data, size);
    } else if (TARGET == "recording") {
        write_bytes("fuzz.rec", data, size);
        StartOptions o;
        o.play_file_name = "fuzz.rec";
        o.show_title = false;
        o.quit_after_playback = true;
        o.tick_limit = 400;
        run_game(o);
    } else {
        // An asset file: the first byte picks one of a family of files.
        const std::uint8_t pick = size ? data[0] : 0;
        if (size) ++data, --size;
        const char* name = nullptr;
        if (TARGET == "config")
            name = "barhav.cfg";
        else if (TARGET == "palette")
            name = "barhav.pal";
        else if (TARGET == "wtiles")
            name = "barhav.til";
        else if (TARGET == "ptiles")
            name = pick & 1 ? "barhav4.til" : "barhav16.til";
        else if (TARGET == "tilemap")
            name = "barhav.tbl";
        else if (TARGET == "title")
            name = "barhav.ttl";
        else if (TARGET == "font")
            name = "barhav.fnt";
        else if (TARGET == "sprites")
            name = pick % 3 == 0 ? "bhchop.spr" : pick % 3 == 1 ? "bhchop4.spr" : "bhtruck.spr";
        else
            std::abort();
        write_bytes(name, data, size);
        StartOptions o;
        o.show_title = TARGET == "title";
        o.tick_limit = 300;
        run_game(o);
        restore_good(name);
    }
    return 0;
}
