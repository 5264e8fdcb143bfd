#include "shell/autosave.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>

#include "base/safe_file.h"
#include "record/recorder.h"
#include "sim/clock.h"
#include "sim/date_text.h"
#include "sim/history.h"
#include "sim/model.h"
#include "sim/scenario_file.h"
#include "system/notice.h"
#include "system/trace.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"
#include "unit_windows/unit_window.h"

namespace bh {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

struct AutosaveState {
    std::int64_t day = -1;      // the simulated day last seen; -1 before the first tick
    int ticks_since = AUTOSAVE_SPACING_TICKS;  // since the last midnight autosave
    double last_ms = 0;
    std::string kept;  // the slot newest when the session began: never written
    bool held = false;
};
AutosaveState g_auto;

namespace fs = std::filesystem;

// When the file at `name` was last written; nothing when it is not there.
std::optional<fs::file_time_type> written_at(const std::string& name) {
    std::error_code ec;
    const auto status = fs::symlink_status(name, ec);
    if (ec || !fs::exists(status)) return std::nullopt;
    const auto t = fs::last_write_time(name, ec);
    if (ec) return fs::file_time_type::min();
    return t;
}

std::int64_t simulated_day() {
    return std::max<std::int64_t>(sim_clock().sim_seconds, 0) / SECONDS_PER_DAY;
}

// A failed autosave is told once, until one succeeds again.
constexpr const char* AUTOSAVE_NOTICE = "autosave";

// Writes and times it; a failure is told (once).
void autosave_and_note() {
    std::string reason;
    const std::string file = autosave_next_file();
    if (autosave_now(&reason)) {
        notice_clear(AUTOSAVE_NOTICE);
        return;
    }
    trace_notice("autosave failed: %s\r\n", reason.c_str());
    notice_post(AUTOSAVE_NOTICE, "Autosave to " + file + " failed: " + reason);
}

// The autosave file of the player's folder that Save As names could reach.
std::string slot_here(int slot) {
    const std::string wanted = autosave_slot_file(slot);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(".", ec)) {
        const std::string file = e.path().filename().string();
        if (same_ignoring_case(file, wanted)) return file;
    }
    return wanted;
}

}  // namespace

std::string autosave_slot_file(int slot) {
    return slot <= 0 ? std::string(AUTOSAVE_FILE) : "autosave" + std::to_string(slot + 1) + ".dat";
}

bool is_autosave_file(const std::string& file) {
    for (int i = 0; i < AUTOSAVE_SLOTS; ++i)
        if (same_ignoring_case(file, autosave_slot_file(i))) return true;
    return false;
}

std::vector<std::string> autosave_files_newest_first() {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    for (int i = 0; i < AUTOSAVE_SLOTS; ++i) {
        const std::string name = slot_here(i);
        if (const auto t = written_at(name)) found.emplace_back(*t, name);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

std::string autosave_next_file() {
    // A free slot first; else the one written longest ago, never the one
    // the session began with.
    std::optional<std::pair<fs::file_time_type, std::string>> oldest;
    for (int i = 0; i < AUTOSAVE_SLOTS; ++i) {
        const std::string name = slot_here(i);
        if (same_ignoring_case(name, g_auto.kept)) continue;
        const auto t = written_at(name);
        if (!t) return name;
        if (!oldest || *t < oldest->first) oldest.emplace(*t, name);
    }
    return oldest ? oldest->second : slot_here(0);
}

std::string autosave_summary() {
    std::string s = "Autosave";
    if (const RefineryRecord* r = the_refinery()) {
        const std::string name(r->scenario_name, strnlen(r->scenario_name, sizeof r->scenario_name));
        if (!name.empty() && name.find_first_not_of(' ') != std::string::npos) s += " of " + name;
    }
    char when[DATE_TEXT_BYTES];
    format_date_time(when, sizeof when);
    return s + ", " + when;
}

bool autosave_now(std::string* reason) {
    const auto start = std::chrono::steady_clock::now();
    auto refuse = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    if (is_playing()) return refuse("a recording is playing");
    if (!the_refinery()) return refuse("no scenario is loaded");
    std::string bytes = scenario_bytes();
    if (bytes.size() <= SCENARIO_IMAGE_OFFSET) return refuse("no scenario is loaded");
    // Only a scenario that would load again is written: after a fault in
    // the store the autosave of the night before is worth more.
    const std::span<const std::uint8_t> image(
        reinterpret_cast<const std::uint8_t*>(bytes.data()) + SCENARIO_IMAGE_OFFSET,
        bytes.size() - SCENARIO_IMAGE_OFFSET);
    if (const std::string bad = scenario_image_check(image); !bad.empty())
        return refuse("the scenario is damaged (" + bad + ")");
    // The file lists read the header: it says what this file is. The
    // scenario inside keeps its own description.
    const std::string summary = autosave_summary();
    char* header = bytes.data() + SCENARIO_MAGIC_SIZE;
    std::memset(header, 0, SCENARIO_SUMMARY_SIZE);
    std::memcpy(header, summary.data(), std::min<std::size_t>(summary.size(), SCENARIO_SUMMARY_SIZE - 1));
    std::string why;
    // Its history goes beside it as one save: a failure there costs only the
    // history and is told by the history's own notice.
    const std::string file = autosave_next_file();
    const bool ok = scenario_write_pair(file, bytes, &why);
    g_auto.last_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (std::getenv("BARRELHAVEN_AUTOSAVE_TIME"))
        std::fprintf(stderr, "barrelhaven: autosave %s in %.2f ms\n", ok ? "written" : "failed",
                     g_auto.last_ms);
    return ok ? true : refuse(why);
}

void autosave_after_tick() {
    if (g_auto.ticks_since < AUTOSAVE_SPACING_TICKS) ++g_auto.ticks_since;
    const std::int64_t day = simulated_day();
    if (g_auto.day < 0 || day < g_auto.day) {
        g_auto.day = day;
        return;
    }
    if (day == g_auto.day) return;
    // The midnights of a recording are the recording's: nothing is written,
    // nor saved up for later.
    if (is_playing() || g_auto.held) {
        g_auto.day = day;
        return;
    }
    // A midnight passed. At Max it may come too soon after the last
    // autosave: the save then waits for the spacing, whatever the hour.
    if (g_auto.ticks_since < AUTOSAVE_SPACING_TICKS) return;
    g_auto.day = day;
    if (!menu_settings().autosave) return;
    g_auto.ticks_since = 0;
    autosave_and_note();
}

void autosave_at_exit() {
    if (!menu_settings().autosave || !the_refinery() || is_playing() || g_auto.held) return;
    std::string reason;
    const std::string file = autosave_next_file();
    if (!autosave_now(&reason))
        std::fprintf(stderr, "barrelhaven: cannot autosave to %s: %s\n", file.c_str(),
                     reason.c_str());
}

void autosave_hold() {
    g_auto.held = true;
}

void autosave_page_hidden() {
    if (!menu_settings().autosave || !the_refinery() || is_playing() || g_auto.held) return;
    autosave_and_note();
}

bool autosave_offer_newer(const std::string& loaded_file) {
    const std::vector<std::string> autosaves = autosave_files_newest_first();
    if (autosaves.empty()) return false;
    const std::string& newest = autosaves.front();
    const auto loaded_at = written_at(loaded_file);
    if (loaded_at && *written_at(newest) <= *loaded_at) return false;
    // Its header and its clock, without loading it.
    std::vector<std::uint8_t> head;
    if (!read_file_bounded(newest, SCENARIO_IMAGE_OFFSET, head) ||
        head.size() < SCENARIO_IMAGE_OFFSET ||
        std::memcmp(head.data(), SCENARIO_MAGIC, SCENARIO_MAGIC_SIZE) != 0)
        return false;
    // The same play a moment later (a Save, then Quit with autosave on) is
    // not worth a question.
    if (const std::optional<std::int64_t> clock = history_saved_clock(newest);
        loaded_at && clock && *clock >= sim_clock().sim_seconds &&
        *clock < sim_clock().sim_seconds + 3600)
        return false;
    std::string summary(reinterpret_cast<const char*>(head.data()) + SCENARIO_MAGIC_SIZE,
                        strnlen(reinterpret_cast<const char*>(head.data()) + SCENARIO_MAGIC_SIZE,
                                SCENARIO_SUMMARY_SIZE));
    for (char& ch : summary)
        if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = ' ';
    const std::string question =
        "Newer play than " + (loaded_at ? loaded_file : std::string("a new refinery")) +
        " is kept in " + newest + ":\n" + summary.substr(0, 50) + ". Carry on from it?";
    if (ask(question.c_str(), {"Carry On", "No"}) != 1) return false;
    std::string reason;
    close_all_unit_windows();
    if (!obj_load_checked(newest.c_str(), &reason)) {
        if (reason.rfind("damaged scenario", 0) == 0) reason = "damaged scenario";
        message_box("Cannot load " + newest + ": " + reason);
        return false;
    }
    if (const std::string told = history_take_load_problem(); !told.empty()) message_box(told);
    return true;
}

double autosave_last_ms() { return g_auto.last_ms; }

void autosave_reset() {
    g_auto = AutosaveState{};
    const std::vector<std::string> there = autosave_files_newest_first();
    if (!there.empty()) g_auto.kept = there.front();
}

}  // namespace bh
