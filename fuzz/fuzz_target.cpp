// One libFuzzer target per reader of outside bytes, chosen at compile time by
// BH_FUZZ_TARGET. Each input is written where the program looks for that file
// and read the way the program reads it:
//
//   scenario  the scenario loader (check and load), then a few flow steps
//   recording played back in a headless run of a few hundred ticks
//   recparse  the recording parser alone (and the recording-name check)
//   history   the history file beside a good scenario: parsed, loaded, and a
//             history taken saved again and read back the same
//   savepair  a scenario and its history together (a 4-byte length, the
//             scenario's bytes, then the history's): loaded as a pair, and a
//             pair loaded saved and loaded again as the same pair
//   help      the help index and a topic's text, for several topics
//   settings  the player's settings file: loaded, and what loads kept again
//             and read back the same
//   challenge a challenge file (first byte even) or a plan file (odd): what
//             reads is written out and must read back to the same text
//   config, palette, wtiles (window tiles), ptiles (picture tiles), tilemap,
//   title, font, sprites: the file replaced among good copies of the others,
//             then a headless run that starts up and animates for a while
//   parse_config, parse_palette, ...: what each of those readers makes of
//             the bytes, on the input in memory; every tile, entry or byte
//             it gives touched
//
// The good data files come from BH_FUZZ_DATA (the folder assetgen wrote). A
// fatal error (a clean refusal with a message) ends one run; a crash, a
// sanitizer report or a hang is a finding.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "base/safe_file.h"
#include "gfx/assets.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "host/headless/headless_host.h"
#include "plan/reports.h"
#include "planner/challenge.h"
#include "record/oplog.h"
#include "record/record_reader.h"
#include "record/recorder.h"
#include "shell/startup.h"
#include "shell/tooltip.h"
#include "shell/scenario_dialogs.h"
#include "shell/menu_bar.h"
#include "shell/challenge_play.h"
#include "sim/clock.h"
#include "sim/default_refinery.h"
#include "sim/flow_step.h"
#include "sim/history.h"
#include "sim/scenario_file.h"
#include "sim/tanks.h"
#include "store/store.h"
#include "system/events.h"
#include "system/settings.h"
#include "ui/fields.h"
#include "ui/help.h"
#include "ui/popup.h"
#include "ui/window.h"
#include "unit_windows/news_log.h"
#include "unit_windows/unit_window.h"
#include "views/views.h"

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
    news_log_reset();
    tooltip_reset();
    challenge_play_reset();
    scenario_in_play_reset();
    menu_status_note_reset();
    settings_reset();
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
    // A playback that stopped advancing is a finding, as a crash is.
    if (playback_stalled_at_exit()) std::abort();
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

// A pair that loaded: saved under another name, it loads again with the
// same history and clock. Anything else is a finding.
void resave_and_check() {
    const std::int64_t clock = sim_clock().sim_seconds;
    const std::size_t hours = history().hourly().size(), days = history().daily().size();
    std::string reason;
    if (!obj_save_checked("again.dat", &reason)) std::abort();
    if (obj_load_checked("again.dat", &reason) != 1) std::abort();
    if (!history_take_load_problem().empty()) std::abort();  // its own pair refused
    if (hours + days > 0 && (history().hourly().size() != hours ||
                             history().daily().size() != days || sim_clock().sim_seconds != clock))
        std::abort();
}

// The history beside a good scenario, or (savepair) a scenario with its own.
void fuzz_history(const std::uint8_t* data, std::size_t size, bool with_scenario) {
    static bool ready = false;
    static std::string good;
    if (!ready) {
        fresh_host();
        store_init();
        good = scenario_bytes();
        ready = true;
    }
    const std::span<const std::uint8_t> input(data, size);
    std::span<const std::uint8_t> hst = input;
    if (with_scenario) {
        std::uint32_t length = 0;
        if (size >= 4) std::memcpy(&length, data, 4);
        const std::size_t scenario_size = std::min<std::size_t>(length, size >= 4 ? size - 4 : 0);
        write_bytes("fuzz.dat", size >= 4 ? data + 4 : data, scenario_size);
        hst = input.subspan(std::min(size, 4 + scenario_size));
    } else {
        write_bytes("fuzz.dat", reinterpret_cast<const std::uint8_t*>(good.data()), good.size());
        // The parser alone, on a probe of its own.
        History probe;
        std::int64_t clock = 0;
        std::optional<std::uint64_t> sum;
        if (probe.from_bytes(hst, clock, nullptr, &sum)) {
            const std::vector<std::uint8_t> again = probe.to_bytes(clock, sum.value_or(0));
            History second;
            std::int64_t clock2 = 0;
            if (!second.from_bytes(again, clock2, nullptr) || clock2 != clock ||
                second.hourly().size() != probe.hourly().size() ||
                second.daily().size() != probe.daily().size())
                std::abort();
        }
    }
    write_bytes("fuzz.hst", hst.data(), hst.size());
    std::string reason;
    try {
        if (obj_load_checked("fuzz.dat", &reason) == 1) {
            history_take_load_problem();
            resave_and_check();
            for (int i = 0; i < 3; ++i) flow_step(180);
        }
    } catch (const HostExit&) {
        // A loaded scenario the simulation cannot run stops with a message.
    }
    for (const char* f : {"fuzz.hst.bad", "again.dat", "again.hst"}) std::remove(f);
    for (int n = 2; n < 100; ++n) std::remove(("fuzz.hst.bad" + std::to_string(n)).c_str());
    history().clear();
    new_scenario();
}

void fuzz_help(const std::uint8_t* data, std::size_t size) {
    static const char* const TOPICS[] = {
        "Crude Unit", "FCC Unit",           "Hydrocracker",     "",
        "x",          "Catalytic Reformer", "Gasoline Blender", "Alkylation Plant"};
    // What the viewer holds: the file's first HELP_FILE_LIMIT bytes.
    const std::span<const std::uint8_t> file(data, std::min(size, HELP_FILE_LIMIT));
    for (const char* topic : TOPICS) {
        const long at = find_topic(file, topic);
        if (at >= 0) read_topic(file, static_cast<std::size_t>(at));
    }
}

void fuzz_settings(const std::uint8_t* data, std::size_t size) {
    settings_reset();
    write_bytes(SETTINGS_FILE, data, size);
    if (settings_load(SETTINGS_FILE)) {
        // Whatever loaded survives being kept and read again.
        const std::string span = setting_text("trends.span", "");
        const int scale = setting_int("display.scale", -1, 0, 100);
        if (!setting_put("fuzz.key", "value")) std::abort();
        settings_reset();
        if (!settings_load(SETTINGS_FILE) || setting_text("trends.span", "") != span ||
            setting_int("display.scale", -1, 0, 100) != scale ||
            setting_text("fuzz.key", "") != "value")
            std::abort();
    }
    settings_reset();
    std::remove(SETTINGS_FILE);
    for (int n = 1; n < 100; ++n)
        std::remove((std::string(SETTINGS_FILE) + ".bad" + (n == 1 ? "" : std::to_string(n))).c_str());
}

void fuzz_challenge(const std::uint8_t* data, std::size_t size) {
    const bool plan = size && (data[0] & 1);
    if (size) ++data, --size;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (plan) {
        std::vector<PlanStep> steps, again;
        if (!parse_plan(text, steps, &why)) return;
        const std::string written = plan_text(steps);
        if (!parse_plan(written, again, &why) || plan_text(again) != written) {
            std::fprintf(stderr, "written:\n%s\nread back: %s\n", written.c_str(), why.c_str());
            std::abort();
        }
    } else {
        Challenge c, again;
        c.name = again.name = "fuzz";
        if (!parse_challenge(text, c, &why)) return;
        const std::string written = challenge_text(c);
        if (!parse_challenge(written, again, &why) || challenge_text(again) != written) {
            std::fprintf(stderr, "written:\n%s\nread back: %s\n", written.c_str(), why.c_str());
            std::abort();
        }
    }
}

// The recording parser alone: every record of the input, as playback reads
// them, and the input taken as a typed recording name.
void fuzz_record_parser(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    // Pieces of odd sizes, as reads from a file may give them.
    RecordReader reader([&](std::uint8_t* out, std::size_t n) {
        const std::size_t part = std::min({n, size - at, std::size_t{1} + (at * 7) % 61});
        std::memcpy(out, data + at, part);
        at += part;
        return part;
    });
    PlayedRecord r;
    long sum = 0;
    while (reader.next(r)) sum += r.entry.kind + r.delay + r.note[NOTE_LINES - 1][0];
    if (at > size) std::abort();
    std::string file, problem;
    const std::string typed(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 40));
    if (recording_file_name(typed, &file, &problem) &&
        (file.find('/') != std::string::npos || is_game_file_name(file)))
        std::abort();  // a name that leaves the folder or takes a game file
    (void)sum;
}

// One data-file reader alone, on the input in memory (no file written, so
// millions of inputs a minute): what the loader makes of the bytes, then
// every tile, entry or byte it gives touched.
void fuzz_asset_parser(const std::string& family, std::uint8_t pick, const std::uint8_t* data,
                       std::size_t size) {
    static bool ready = false;
    if (!ready) {
        fresh_host();
        ready = true;
    }
    const std::span<const std::uint8_t> bytes(data, size);
    unsigned sum = 0;
    // Every tile the set holds and the first ones past its end; tile numbers
    // further on answer the same way, so the loop need not reach 65536.
    auto touch = [&](const TileSet& set, unsigned tile_bytes) {
        const unsigned last = std::min<unsigned>(TILE_NUMBERS, set.size / tile_bytes + 2);
        for (unsigned n = 0; n < last; ++n)
            if (const std::uint8_t* t = set.tile(n, tile_bytes)) sum += t[0] + t[tile_bytes - 1];
        if (set.tile(TILE_NUMBERS - 1, tile_bytes) && set.size < TILE_NUMBERS * tile_bytes)
            std::abort();  // a tile reached past the bytes held
    };
    if (family == "config") {
        config_from_bytes(bytes);
    } else if (family == "palette") {
        palette_from_bytes(bytes);
    } else if (family == "wtiles") {
        touch(tile_set_over(bytes, LARGE_TILE_BYTES), LARGE_TILE_BYTES);
        touch(tile_set_over(bytes, LARGE_TILE_BYTES), 32);
    } else if (family == "ptiles") {
        const unsigned tile_bytes = pick & 1 ? SMALL_TILE_BYTES : LARGE_TILE_BYTES;
        touch(tile_set_over(bytes, tile_bytes), tile_bytes);
    } else if (family == "tilemap") {
        plant_map_from_bytes(bytes);
        for (std::uint16_t t : plant_map) sum += t;
    } else if (family == "title") {
        title_from_bytes(bytes);
    } else if (family == "font") {
        if (font_from_bytes(bytes))
            for (std::uint32_t i = 0; i < FONT_BYTES; i += 31) sum += font[i];
    } else if (family == "sprites") {
        if (size) {
            auto* block = static_cast<std::uint8_t*>(eamalloc(static_cast<std::uint32_t>(size)));
            std::memcpy(block, data, size);
            install_sprites(pick % SPRITE_FILES, block, static_cast<std::uint32_t>(size));
            for (const SpriteHeader& h : sprite_headers)
                for (std::uint32_t i = 0; h.data && i < h.size; i += 97) sum += h.data[i];
        }
        sprites_free();
    } else {
        std::abort();
    }
    assets_reset();
    (void)sum;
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
    } else if (TARGET == "history" || TARGET == "savepair") {
        fuzz_history(data, size, TARGET == "savepair");
    } else if (TARGET == "help") {
        fuzz_help(data, size);
    } else if (TARGET == "settings") {
        fuzz_settings(data, size);
    } else if (TARGET == "challenge") {
        fuzz_challenge(data, size);
    } else if (TARGET == "recparse") {
        fuzz_record_parser(data, size);
    } else if (TARGET == "recording") {
        write_bytes("fuzz.rec", data, size);
        StartOptions o;
        o.play_file_name = "fuzz.rec";
        o.show_title = false;
        o.quit_after_playback = true;
        o.tick_limit = 400;
        run_game(o);
    } else {
        // An asset file: the first byte picks one of a family of files. A
        // target named "parse_FAMILY" runs that family's reader alone.
        const std::uint8_t pick = size ? data[0] : 0;
        if (size) ++data, --size;
        const bool parser_only = TARGET.rfind("parse_", 0) == 0;
        const std::string family = parser_only ? TARGET.substr(6) : TARGET;
        const char* name = nullptr;
        if (family == "config")
            name = "barhav.cfg";
        else if (family == "palette")
            name = "barhav.pal";
        else if (family == "wtiles")
            name = "barhav.til";
        else if (family == "ptiles")
            name = pick & 1 ? "barhav4.til" : "barhav16.til";
        else if (family == "tilemap")
            name = "barhav.tbl";
        else if (family == "title")
            name = "barhav.ttl";
        else if (family == "font")
            name = "barhav.fnt";
        else if (family == "sprites")
            name = pick % 3 == 0 ? "bhchop.spr" : pick % 3 == 1 ? "bhchop4.spr" : "bhtruck.spr";
        else
            std::abort();
        if (parser_only) {
            fuzz_asset_parser(family, pick, data, size);
            return 0;
        }
        write_bytes(name, data, size);
        StartOptions o;
        o.show_title = TARGET == "title";
        o.tick_limit = 300;
        run_game(o);
        restore_good(name);
    }
    return 0;
}
