// The two small windows of the plant views: the "Inspection" form that the
// edit view's inspection tool opens for a unit, and the modal box shown by the
// tool buttons that do nothing yet.
#include "gfx/draw.h"
#include "ui/controls.h"
#include "views/views.h"

namespace bh {

namespace {

constexpr int BOX_FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;
constexpr int BOX_COLOUR = 12;
constexpr int TEXT_COLOUR = 0;

struct FormLine {
    const char* heading;
    int x, y;             // the heading
    int blank_x1, blank_x2;  // the empty blank after it, 8 pixels below the heading's top
};

constexpr FormLine INSPECTION_LINES[] = {
    {"Inspection Cycle:", 48, 68, 192, 240},
    {"Days to next scheduled shutdown:", 32, 84, 304, 352},
    {"Duration of scheduled shutdown:", 32, 100, 304, 352},
    {"% On-Stream:", 32, 116, 304, 352},
    {"% Maintenance & Safety:", 32, 132, 304, 352},
};

constexpr int INSPECTION_X = 96, INSPECTION_Y = 96;
constexpr int INSPECTION_WIDTH = 384, INSPECTION_HEIGHT = 176;
constexpr int INSPECTION_PICTURE_X = 16, INSPECTION_PICTURE_Y = 16;

constexpr const char* PLACEHOLDER_TEXT = "This button is not implemented";
constexpr int PLACEHOLDER_X = 64, PLACEHOLDER_Y = 96;
constexpr int PLACEHOLDER_WIDTH = 304, PLACEHOLDER_HEIGHT = 96;
constexpr int PLACEHOLDER_TEXT_X = 32, PLACEHOLDER_TEXT_Y = 36;

int inspection_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW:
            hit_flag = 0;
            win_set_origin(w, ORIGIN_CONTENT);
            draw_picture(w, INSPECTION_PICTURE_X, INSPECTION_PICTURE_Y, plant::PIC_INSPECTION);
            for (const FormLine& line : INSPECTION_LINES) {
                draw_text(w, line.x, line.y, line.heading, TEXT_COLOUR);
                draw_hline(w, line.blank_x1, line.blank_x2, line.y + 8, TEXT_COLOUR);
            }
            hit_flag = 0;
            return 0;
        case MSG_CLOSE:
            // The edit view's status strip named the unit: it goes with the form.
            inspection_status_clear();
            win_invalidate(edit_view);
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

int placeholder_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW:
            win_set_origin(w, ORIGIN_CONTENT);
            hit_flag = 0;
            draw_text(w, PLACEHOLDER_TEXT_X, PLACEHOLDER_TEXT_Y, PLACEHOLDER_TEXT, TEXT_COLOUR);
            hit_flag = 0;
            return 0;
        default:
            return win_default_handler(w, message, a, b);
    }
}

}  // namespace

Window* inspection_open() {
    Window* w = win_create(BOX_FLAGS, "Inspection", BOX_COLOUR, &inspection_handler, INSPECTION_X,
                           INSPECTION_Y, 160, 160);
    win_set_margins(w, 0, 0, 0, 0);
    win_set_content_size(w, INSPECTION_WIDTH, INSPECTION_HEIGHT);
    win_open(w);
    return w;
}

void placeholder_box() {
    Window* w = win_create(BOX_FLAGS, "", BOX_COLOUR, &placeholder_handler, PLACEHOLDER_X,
                           PLACEHOLDER_Y, 160, 160);
    win_set_margins(w, 0, 0, 0, 0);
    win_set_content_size(w, PLACEHOLDER_WIDTH, PLACEHOLDER_HEIGHT);
    win_centre(w, PLACEHOLDER_WIDTH, PLACEHOLDER_HEIGHT);
    win_run_modal(w);
}

}  // namespace bh
