// The About window of the File menu.
#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/draw.h"
#include "shell/menu_bar.h"
#include "ui/controls.h"
#include "ui/window.h"

namespace bh {

namespace {

constexpr const char* ABOUT_TITLE = "About Barrelhaven";
constexpr int ABOUT_LEFT_PICTURE = 114;
constexpr int ABOUT_RIGHT_PICTURE = 115;
constexpr std::array<const char*, 4> ABOUT_LINES = {
    "Barrelhaven",
    "Created for DRAVOLT by the people at KELPO.",
    "",
    "This is a prototype game.  Not all parts are complete.",
};
constexpr int ABOUT_WIDTH = 480;
// With four lines this is 16 * (4 + 5) = 144 pixels. A further block line adds 16 both here and to
// the last text row, so the space below the text stays the same.
constexpr int ABOUT_HEIGHT = 16 * (static_cast<int>(ABOUT_LINES.size()) + 5);
// Lines 0 and 1 are centred each on its own; the last two stand as a block.
constexpr int ABOUT_CENTRED_Y[2] = {20, 68};
// Must equal the number of entries in ABOUT_CENTRED_Y, since the first drawing loop indexes that
// array up to this value.
constexpr int ABOUT_BLOCK_FIRST = 2;

int text_width(const char* s) {
    return 8 * static_cast<int>(std::strlen(s));
}

int about_handler(Window* w, int message, int a, int b) {
    if (message != MSG_DRAW && message != MSG_CLICK && message != MSG_REDRAW)
        return win_default_handler(w, message, a, b);
    win_set_origin(w, ORIGIN_CONTENT);
    const int cw = win_content_size(w).width;
    draw_picture(w, 16, 16, ABOUT_LEFT_PICTURE);
    draw_picture(w, cw - 48, 16, ABOUT_RIGHT_PICTURE);
    for (int i = 0; i < ABOUT_BLOCK_FIRST; ++i)
        draw_text(w, (cw - text_width(ABOUT_LINES[static_cast<std::size_t>(i)])) / 2,
                  ABOUT_CENTRED_Y[i], ABOUT_LINES[static_cast<std::size_t>(i)], 0);
    int longest = 0;
    for (std::size_t i = ABOUT_BLOCK_FIRST; i < ABOUT_LINES.size(); ++i)
        longest = std::max(longest, text_width(ABOUT_LINES[i]));
    for (std::size_t i = ABOUT_BLOCK_FIRST; i < ABOUT_LINES.size(); ++i)
        draw_text(w, (cw - longest) / 2, (static_cast<int>(i) + 3) * 16 + 4, ABOUT_LINES[i], 0);
    hit_flag = 0;
    return 0;
}

}  // namespace

void about_box() {
    Window* w = win_create(WF_DIALOG, ABOUT_TITLE, 12, &about_handler, 64, 96, 160, 160);
    win_set_margins(w, 0, 0, 0, 0);
    win_set_content_size(w, ABOUT_WIDTH, ABOUT_HEIGHT);
    win_centre(w, ABOUT_WIDTH, ABOUT_HEIGHT);
    win_run_modal(w);
}

}  // namespace bh
