// The crude unit's part of its unit window: the crude choice, the names of
// the crude chosen for the next purchase and of the crude now charged (each
// opens the assay editor), the cut chart whose six inner boundaries the player
// drags, and the list of the effective cutpoints.
#include "unit_windows/crude_unit_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "unit_windows/crude_assay.h"
#include "gfx/draw.h"
#include "unit_windows/unit_window.h"
#include "system/events.h"
#include "ui/popup.h"
#include "units/unit_io.h"
#include "units/unit_routines.h"

namespace bh {

namespace {

// Buttons and names, content coordinates.
constexpr int NEXT_CRUDE_X = 64, NEXT_CRUDE_UNITS = 6;
constexpr int CRUDE_NAME_X1 = 160, CRUDE_NAME_X2 = 416;
constexpr int NEXT_NAME_Y = 0, CURRENT_NAME_Y = 16;
constexpr int CHOICE_X = 160, CHOICE_Y = 0;
constexpr int CURRENT_LABEL_X = 72, CURRENT_LABEL_Y = 20;

// The cut chart: a column of the eight cuts, 32 pixels each at nominal
// cutpoints; boundary k sits at CHART_TOP + 32 k plus its offset.
constexpr int CHART_X1 = 258, CHART_X2 = 266;
constexpr int CHART_TOP = 44;
constexpr int CUT_HEIGHT = 32;
constexpr int BAND = CUT_OFFSET_MAX + 1;  // a boundary moves within ±(BAND - 1) pixels
constexpr int BAND_COLOUR = 1;
constexpr int BOUNDARY_COLOUR = 15;
constexpr int FIRST_MOVABLE = 2, LAST_MOVABLE = 7;
constexpr int CUTS = 8;

// The cutpoint list.
constexpr int LIST_X = 64, LIST_TITLE_Y = 96, LIST_Y = 112, LIST_STEP = 12;
constexpr int LIST_BOX_X2 = 96, LIST_BOX_Y2 = 184;

int material_colour(const Material* m) {
    return m ? m->colour & 15 : UW_BLACK;
}

int nominal_y(int k) {
    return CHART_TOP + CUT_HEIGHT * k;
}

// Where boundary k is drawn: its nominal place plus its offset.
int boundary_y(Ref<Unit> u, int k) {
    const double v = param_value(u, k);
    const double y = nominal_y(k) + (std::isfinite(v) ? v : 0.0);
    return static_cast<int>(std::trunc(y));
}

// A crude's name as a pressed button in the field (x1, y)-(x2, y + 16);
// answers whether a hit test found the field.
bool crude_name_field(Window* w, int x, int y, const Material* crude) {
    const char* name = crude ? text(crude->name) : "";
    const int units = (static_cast<int>(std::strlen(name)) + 1) / 2 + 1;
    hit_flag = 0;
    draw_fill(w, x + CRUDE_NAME_X1, y, x + CRUDE_NAME_X2, y + 16, UW_BACKGROUND);
    const bool hit = take_hit() != 0;
    return unit_button(w, x + CRUDE_NAME_X1, y, units, name, UW_BLACK, true) || hit;
}

// The boundary under the pointer (2..7), its offset set from the pointer,
// or 0; a press must fall inside the chart and a boundary's band.
int boundary_hit(Window* w, Ref<Unit> u, int x, int y) {
    const WinPoint p = win_pointer_pos(w);
    const int px = p.x - x, py = p.y - y;
    if (!(px > CHART_X1 && px < CHART_X2)) return 0;
    for (int k = FIRST_MOVABLE; k <= LAST_MOVABLE; ++k) {
        if (py > nominal_y(k) - BAND && py < nominal_y(k) + BAND) {
            set_cut_offset(u, k, py - nominal_y(k));
            return k;
        }
    }
    return 0;
}

// While dragging boundary k only the height of the pointer counts, and a
// pointer beyond the band holds the boundary at the band's end: moves arrive
// as the pointer's latest place, so a quick drag past the band must not
// leave the boundary wherever the last sample inside happened to be.
void boundary_follow(Window* w, Ref<Unit> u, int y, int k) {
    const int offset = win_pointer_pos(w).y - y - nominal_y(k);
    set_cut_offset(u, k, offset);
}

// Follows the pointer with boundary k until the button is released (or a
// press without a move arrives), evaluating and redrawing the bars each time.
void drag_boundary(Window* w, Ref<Unit> u, int x, int y, int k) {
    for (;;) {
        network_evaluate();
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        unit_window_draw(w, u, x, y, UW_BARS);
        int kind = 0;
        do kind = wait_event(EV_MOUSE);
        while (kind != EV_MOUSE);
        if ((mouse_events & MC_LEFT_RELEASED) || !(mouse_events & MC_MOVED)) break;
        paint_mode = PAINT_HIT_TEST;
        boundary_follow(w, u, y, k);
    }
}

void draw_cut_chart(Window* w, Ref<Unit> u, int x, int y) {
    int top = y + CHART_TOP;
    for (int k = 1; k <= CUTS; ++k) {
        const int bottom = y + boundary_y(u, k);
        draw_fill(w, x + CHART_X1, top, x + CHART_X2, bottom, material_colour(port_material(u, k)));
        top = bottom;
    }
    for (int k = FIRST_MOVABLE; k <= LAST_MOVABLE; ++k) {
        draw_frame(w, x + CHART_X1, y + nominal_y(k) - BAND, x + CHART_X2, y + nominal_y(k) + BAND,
                   BAND_COLOUR);
        draw_hline(w, x + CHART_X1, x + CHART_X2, y + boundary_y(u, k), BOUNDARY_COLOUR);
    }
}

void draw_cutpoint_list(Window* w, Ref<Unit> u, int x, int y) {
    draw_text(w, x + LIST_X, y + LIST_TITLE_Y, "Cutpoints", UW_BLACK);
    draw_fill(w, x + LIST_X, y + LIST_Y, x + LIST_BOX_X2, y + LIST_BOX_Y2, UW_BACKGROUND);
    for (int k = FIRST_MOVABLE; k <= LAST_MOVABLE; ++k) {
        const UnitParameter* p = unit_param(u, k);
        const double t = p ? p->high : 0.0;
        const Material* m = port_material(u, k);
        char line[48];
        std::snprintf(line, sizeof line, "%4d %s",
                      std::isfinite(t) && std::fabs(t) < 1e9 ? static_cast<int>(t) : 0,
                      m ? text(m->name) : "");
        draw_text(w, x + LIST_X, y + LIST_Y + LIST_STEP * (k - FIRST_MOVABLE), line,
                  material_colour(m));
    }
}

}  // namespace

void crude_unit_window_routine(Window* w, Ref<Unit> u, int x, int y, int mode) {
    const RefineryRecord* root = the_refinery();
    if (!w || !get(u) || !root) return;

    if (mode & UW_FULL) {
        unit_help_routine(w, u, x, y, mode);
        if (unit_button(w, x + NEXT_CRUDE_X, y, NEXT_CRUDE_UNITS, "NEXT CRUDE", UW_BLACK, false)) {
            crude_choice(w, x + CHOICE_X, y + CHOICE_Y, 0);
            restore_all_areas();
            unit_window_changed(w, u, x, y);
            return;
        }
        if (crude_name_field(w, x, y + NEXT_NAME_Y, get(root->next_crude))) {
            open_crude_assay(root->next_crude);
            unit_window_changed(w, u, x, y);
            return;
        }
        draw_text(w, x + CURRENT_LABEL_X, y + CURRENT_LABEL_Y, "CURRENT->", UW_BLACK);
    }

    if (mode & UW_GAUGES) {
        if (crude_name_field(w, x, y + CURRENT_NAME_Y, get(root->crude))) {
            open_crude_assay(root->crude);
            unit_window_changed(w, u, x, y);
            return;
        }
    }

    if (mode & UW_BARS) {
        draw_cut_chart(w, u, x, y);
        if (paint_mode & PAINT_HIT_TEST) {
            if (const int k = boundary_hit(w, u, x, y)) {
                drag_boundary(w, u, x, y, k);
                unit_window_changed(w, u, x, y);
                return;
            }
        }
        draw_cutpoint_list(w, u, x, y);
        hit_flag = 0;
    }
}

void register_crude_unit_window() {
    unit_types()[static_cast<std::size_t>(UT_CRUDE_UNIT)].window = &crude_unit_window_routine;
}

}  // namespace bh
