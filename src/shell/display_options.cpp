/*
 * Settles the window's scale and full-screen state and passes them to the host. The start-up path
 * reads the settings without writing them, so a command-line choice lasts one run; the menu path
 * writes the settings first, then changes the window unless a recording is playing. Both measure
 * the desktop afresh.
 */
#include "shell/display_options.h"

#include <algorithm>
#include <cstdio>

#include "host/host.h"
#include "record/recorder.h"
#include "system/settings.h"

namespace bh {

namespace {
// --scale's own bound.
constexpr int SCALE_LIMIT = 16;
}  // namespace

int display_max_scale() {
    int w = 0, h = 0;
    host().desktop_size(w, h);
    return largest_window_scale(w, h);
}

std::string display_scale_cut(int asked, int largest) {
    if (asked <= largest) return {};
    int w = 0, h = 0;
    host().desktop_size(w, h);
    return "--scale " + std::to_string(asked) + " does not fit the screen (" + std::to_string(w) +
           " x " + std::to_string(h) + "); the window takes scale " + std::to_string(largest);
}

void display_start(int command_line_scale, bool command_line_fullscreen) {
    const int largest = display_max_scale();
    int scale = largest;
    if (command_line_scale > 0) {
        const std::string cut = display_scale_cut(command_line_scale, largest);
        if (!cut.empty()) std::fprintf(stderr, "barrelhaven: %s\n", cut.c_str());
        // Asked for 5 where 3 is the largest, this prints the line and runs at 3; the remembered
        // scale stays untouched.
        scale = std::min(command_line_scale, largest);
    } else {
        scale = std::min(setting_int(SCALE_SETTING, largest, 1, SCALE_LIMIT), largest);
    }
    if (host().window_scale() != scale) host().set_window_scale(scale);
    // The command line can only add full screen: without its flag, a remembered 1 still turns it
    // on.
    const bool full = command_line_fullscreen || setting_int(FULLSCREEN_SETTING, 0, 0, 1) == 1;
    if (host().fullscreen() != full) host().set_fullscreen(full);
}

void display_choose_scale(int scale) {
    scale = std::clamp(scale, 1, display_max_scale());
    setting_put_int(SCALE_SETTING, scale);
    // Stored as off, or the next start would return to full screen over the size just picked.
    setting_put_int(FULLSCREEN_SETTING, 0);
    if (is_playing()) return;
    host().set_window_scale(scale);
}

void display_choose_fullscreen(bool on) {
    setting_put_int(FULLSCREEN_SETTING, on ? 1 : 0);
    if (is_playing()) return;
    host().set_fullscreen(on);
}

}  // namespace bh
