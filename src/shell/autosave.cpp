#include "shell/autosave.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "base/safe_file.h"
#include "sim/clock.h"
#include "sim/date_text.h"
#include "sim/history.h"
#include "sim/model.h"
#include "sim/scenario_file.h"
#include "system/notice.h"
#include "system/trace.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"

namespace bh {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

struct AutosaveState {
    std::int64_t day = -1;      // the simulated day last seen; -1 before the first tick
    int ticks_since = AUTOSAVE_SPACING_TICKS;  // since the last midnight autosave
    double last_ms = 0;
};
AutosaveState g_auto;

std::int64_t simulated_day() {
    return std::max<std::int64_t>(sim_clock().sim_seconds, 0) / SECONDS_PER_DAY;
}

// A failed autosave is told once, until one succeeds again.
constexpr const char* AUTOSAVE_NOTICE = "autosave";

// Writes and times it; a failure is told (once).
void autosave_and_note() {
    std::string reason;
    if (autosave_now(&reason)) {
        notice_clear(AUTOSAVE_NOTICE);
        return;
    }
    trace_notice("autosave failed: %s\r\n", reason.c_str());
    notice_post(AUTOSAVE_NOTICE,
                "Autosave to " + std::string(AUTOSAVE_FILE) + " failed: " + reason);
}

}  // namespace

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
    const bool ok = scenario_write_pair(AUTOSAVE_FILE, bytes, &why);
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
    // A midnight passed. At Max it may come too soon after the last
    // autosave: the save then waits for the spacing, whatever the hour.
    if (g_auto.ticks_since < AUTOSAVE_SPACING_TICKS) return;
    g_auto.day = day;
    if (!menu_settings().autosave) return;
    g_auto.ticks_since = 0;
    autosave_and_note();
}

void autosave_at_exit() {
    if (!menu_settings().autosave || !the_refinery()) return;
    std::string reason;
    if (!autosave_now(&reason))
        std::fprintf(stderr, "barrelhaven: cannot autosave to %s: %s\n", AUTOSAVE_FILE, reason.c_str());
}

double autosave_last_ms() { return g_auto.last_ms; }

void autosave_reset() { g_auto = AutosaveState{}; }

}  // namespace bh
