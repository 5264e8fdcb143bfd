// "Barrelhaven Map": the whole plant at a quarter of the size, with the
// outline of what the edit view shows (which the player drags to scroll it),
// outlines around units, and a column of 17 buttons.
//
// Drawing 8000 small tiles is slow, so the view draws them once, while it is
// the top window, keeps a copy of its content in the off-screen map_image and
// repaints from that copy afterwards.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/clip_list.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "unit_windows/unit_window.h"
#include "ui/controls.h"
#include "system/events.h"
#include "views/view_parts.h"
#include "views/tile_map.h"
#include "views/views.h"
#include "system/keys.h"
#include "system/rules.h"

namespace bh {

Window* map_view = nullptr;
ViewportRect viewport_rect;
int map_image_valid = 0;

namespace {

using plant::MAP_COLUMNS;
using plant::MAP_ROWS;
using plant::SMALL_TILE_SIZE;

constexpr int MAP_FLAGS = WF_CLOSE_BOX | WF_TITLE_BAR | WF_FILL | WF_TITLE_TEXT;  // 0x321
static_assert(MAP_FLAGS == 0x321);
constexpr const char* MAP_TITLE = "Barrelhaven Map";
constexpr int MAP_COLOUR = 9;
constexpr int MAP_X = 16, MAP_Y = 32;
constexpr int MARGIN_LEFT = 80, MARGIN_TOP = 16, MARGIN_RIGHT = 16, MARGIN_BOTTOM = 16;
constexpr int CONTENT_WIDTH = MAP_IMAGE_WIDTH, CONTENT_HEIGHT = MAP_IMAGE_HEIGHT;  // 400 × 320
constexpr int MARGIN_COLOUR = 12;
constexpr int LINE_COLOUR = 0;
constexpr int LIGHT_COLOUR = 15;
constexpr int SCALE = 4;  // picture pixels per map pixel

struct Button {
    int y;
    const char* materials[4];
};

// Button i shows picture 40 + i (pressed 78 + i) at (0, y).
constexpr Button BUTTONS[MAP_BUTTONS] = {
    {16, {}},
    {32, {}},
    {48, {}},
    {80, {"C2-gas"}},
    {96, {"C3-C4"}},
    {112, {"HC lt gaso", "LSR gaso", "FCC lt gaso"}},
    {128, {"HC hvy gaso", "HSR gaso", "FCC hvy gaso"}},
    {144, {"jet", "HC jet", "SR jet", "jet A"}},
    {160, {"diesel", "HC diesel", "SR diesel"}},
    {176, {"LGO"}},
    {192, {"HCO"}},
    {208, {"alkylate"}},
    {224, {"reformate"}},
    {240, {"residuum"}},
    {256, {"H2"}},
    {272, {"iC4"}},
    {288, {"sulfur"}},
};
constexpr int PLACEHOLDER_BUTTONS = 3;  // buttons 0 to 2

struct MapState {
    std::uint8_t button_state[MAP_BUTTONS] = {};
    int selected_group = -1;
};
MapState st;

int button_picture(int i) { return plant::PIC_MAP_BUTTON_FIRST + i; }
int button_pressed_picture(int i) { return plant::PIC_MAP_BUTTON_PRESSED_FIRST + i; }

// Dashed, so that it never reads as two more pipes of the plant: 4 pixels
// drawn, 2 left, along each of its 2-pixel sides. XOR both times, so a
// second call takes away exactly what the first drew.
void xor_dashed_hline(Window* w, int x1, int x2, int y) {
    for (int x = x1; x <= x2; x += 6) draw_hline_xor(w, x, std::min(x + 3, x2), y, 15);
}
void xor_dashed_vline(Window* w, int x, int y1, int y2) {
    for (int y = y1; y <= y2; y += 6) draw_vline_xor(w, x, y, std::min(y + 3, y2), 15);
}

}  // namespace

void xor_viewport_frame(Window* w, const ViewportRect& r) {
    for (int i = 0; i < 2; ++i) {
        xor_dashed_hline(w, r.x1 + i, r.x2 - i, r.y1 + i);
        xor_dashed_hline(w, r.x1 + i, r.x2 - i, r.y2 - i);
        // The sides leave out the rows the top and bottom drew.
        xor_dashed_vline(w, r.x1 + i, r.y1 + 2, r.y2 - 2);
        xor_dashed_vline(w, r.x2 - i, r.y1 + 2, r.y2 - 2);
    }
}

namespace {

void xor_viewport(Window* w) { xor_viewport_frame(w, viewport_rect); }

// Recomputes the outline of the edit view's visible area and draws it (origin
// mode 2). Nothing is drawn while the edit view is closed.
void draw_viewport(Window* w) {
    if (!win_is_open(edit_view)) return;
    const int sx = edit_view->scroll[2][0], sy = edit_view->scroll[2][1];
    const WinSize c = win_content_size(edit_view);
    const int mx = w->scroll[2][0], my = w->scroll[2][1];
    viewport_rect.x1 = static_cast<std::int16_t>(sx / SCALE + mx);
    viewport_rect.y1 = static_cast<std::int16_t>(sy / SCALE + my);
    viewport_rect.x2 = static_cast<std::int16_t>(viewport_rect.x1 + c.width / SCALE);
    viewport_rect.y2 = static_cast<std::int16_t>(viewport_rect.y1 + c.height / SCALE);
    xor_viewport(w);
}

bool in_viewport(int x, int y) {
    return viewport_rect.x2 > viewport_rect.x1 && x >= viewport_rect.x1 &&
           x <= viewport_rect.x2 && y >= viewport_rect.y1 && y <= viewport_rect.y2;
}

// Dragging the viewport outline scrolls the edit view in whole tiles.
void drag_viewport(Window* w) {
    const int vw = viewport_rect.x2 - viewport_rect.x1;
    const int vh = viewport_rect.y2 - viewport_rect.y1;
    // The pointer's middle, 8 pixels into the 16 × 16 pointer.
    WinPoint p = win_pointer_pos(w);
    int px = (p.x + 8) & ~3, py = (p.y + 8) & ~3;
    const WinSize c = win_content_size(w);
    const int max_x = w->scroll[2][0] + c.width, max_y = w->scroll[2][1] + c.height;
    win_confine_pointer(w, vw / 2 - 8, vh / 2 - 8, max_x - vw / 2 - 8, max_y - vh / 2 - 8);
    show_pointer_shape(1);
    for (;;) {
        win_set_origin(edit_view, ORIGIN_CONTENT);
        win_set_origin(w, ORIGIN_CONTENT);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        const int kind = wait_event(EV_MOUSE);
        if (kind != EV_MOUSE && kind != EV_DOUBLE) continue;
        if (mouse_events & MC_LEFT_RELEASED) break;
        if (!(mouse_events & MC_MOVED)) continue;
        win_set_origin(w, ORIGIN_CONTENT);
        p = win_pointer_pos(w);
        // Played-back moves are not held by the pointer's range: the outline
        // stays on the map all the same.
        const int nx = std::clamp(p.x + 8, vw / 2, std::max(vw / 2, max_x - vw / 2)) & ~3;
        const int ny = std::clamp(p.y + 8, vh / 2, std::max(vh / 2, max_y - vh / 2)) & ~3;
        if (nx == px && ny == py) continue;
        px = nx;
        py = ny;
        xor_viewport(w);
        viewport_rect.x1 = static_cast<std::int16_t>(std::max(px - vw / 2, 0));
        viewport_rect.y1 = static_cast<std::int16_t>(std::max(py - vh / 2, 0));
        viewport_rect.x2 = static_cast<std::int16_t>(viewport_rect.x1 + vw);
        viewport_rect.y2 = static_cast<std::int16_t>(viewport_rect.y1 + vh);
        xor_viewport(w);
        const int col = ((viewport_rect.x1 + 3) & ~3) / 4;
        const int row = ((viewport_rect.y1 + 3) & ~3) / 4;
        const int sx = col * plant::TILE_SIZE, sy = row * plant::TILE_SIZE;
        if (sx != edit_view->scroll[2][0] || sy != edit_view->scroll[2][1]) {
            win_set_origin(edit_view, ORIGIN_CONTENT);
            win_set_scroll(edit_view, sx, sy);
            win_set_scrollbar(edit_view, true, thumb_for(col, MAP_COLUMNS, vw / 4), true);
            win_set_scrollbar(edit_view, false, thumb_for(row, MAP_ROWS, vh / 4), true);
            win_set_origin(edit_view, ORIGIN_CONTENT);
            paint_mode = PAINT_DRAW;
            hit_flag = 0;
            win_redraw_content(edit_view);
        }
    }
    release_pointer();
    show_pointer_shape(0);
    win_set_origin(w, ORIGIN_CONTENT);
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    xor_viewport(w);
    win_invalidate_content(w);
}

// Copies the content from map_image, one visible rectangle at a time.
void copy_from_map_image(Window* w) {
    const int left = w->x1 + border_left(*w) + w->margin_left;
    const int top = w->y1 + border_top(*w) + w->margin_top;
    const int right = w->x2 - border_right(*w) - w->margin_right;
    const int bottom = w->y2 - border_bottom(*w) - w->margin_bottom;
    for (const ClipRect* r = w->clip_list; r; r = r->next) {
        const int x1 = std::max<int>(r->x1, left), y1 = std::max<int>(r->y1, top);
        const int x2 = std::min<int>(r->x2, right), y2 = std::min<int>(r->y2, bottom);
        if (x1 >= x2 || y1 >= y2) continue;
        const int row = y1 - top, column = x1 - left;
        vram_copy(MAP_IMAGE_ROW_BYTES * row + column / 8, x1, y1, x2 - x1, y2 - y1,
                  MAP_IMAGE_WIDTH, 0);
    }
}

void draw_small_tiles(Window* w) {
    draw_tile_map(w, plant_map, picture_tiles4, SMALL_TILE_SIZE, MAP_COLUMNS, MAP_ROWS);
}

// Contents (origin mode 2).
void contents(Window* w) {
    win_set_origin(w, ORIGIN_CONTENT);
    const bool drawing = paint_mode == PAINT_DRAW;
    hit_flag = 0;
    if (drawing) {
        if (map_image_valid) {
            copy_from_map_image(w);
        } else {
            draw_small_tiles(w);
            // Only a picture drawn whole can be kept: the map view on top
            // and its content wholly on the screen.
            if (win_top() == w && w->clip_x2 <= screen_width && w->clip_y2 <= screen_height) {
                vram_copy(0, w->clip_x1, w->clip_y1, CONTENT_WIDTH, CONTENT_HEIGHT,
                          MAP_IMAGE_WIDTH, 1);
                map_image_valid = 1;
            }
        }
        if (st.selected_group >= 0) outline_group(st.selected_group);
    } else {
        draw_small_tiles(w);
    }
    draw_viewport(w);
    if (take_hit()) {
        const WinPoint p = win_pointer_pos(w);
        if (win_is_open(edit_view) && in_viewport(p.x, p.y)) {
            drag_viewport(w);
            draw_viewport(w);
            paint_mode = PAINT_HIT_TEST;
            hit_flag = 0;
            return;
        }
        const Ref<Unit> unit = unit_at(p.x, p.y, SCALE);
        if (unit && open_unit_window(unit) == 1) {
            win_set_origin(w, ORIGIN_CONTENT);
            paint_mode = PAINT_DRAW;
            hit_flag = 0;
            // A unit of the outlined group stands outlined already.
            if (!group_has(st.selected_group, unit)) xor_unit_frame(w, *get(unit), SCALE);
        }
        return;
    }
    // Only a drawing pass puts the frames of open units on the fresh picture;
    // a click that met nothing leaves the frames shown as they are.
    if (drawing) xor_open_unit_frames(w, SCALE);
}

void draw_button_up(Window* w, int i) {
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    draw_picture(w, 0, BUTTONS[i].y, button_picture(i));
}

void click_button(Window* w, int i) {
    st.button_state[i] = st.button_state[i] ? 0 : 1;
    if (st.button_state[i] && i >= PLACEHOLDER_BUTTONS) {
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        if (st.selected_group >= 0 && st.selected_group != i) {
            const int old = st.selected_group;
            st.button_state[old] = 0;
            draw_button_up(w, old);
            outline_group(old);
        }
        st.selected_group = i;
    } else if (st.button_state[i]) {
        if (rule_on(RULE_MAP_LISTS)) plant_list_open(i);
        else placeholder_box();
        st.button_state[i] = 0;
        win_set_origin(w, ORIGIN_BORDERS);
        draw_button_up(w, i);
        // The pointer now lies where the box was closed: nothing below may
        // take that for a click on the map.
        paint_mode = PAINT_NONE;
        hit_flag = 0;
    } else {
        st.selected_group = -1;
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        outline_group(i);
    }
}

// Margins, lines and buttons (origin mode 1).
void frame_parts(Window* w) {
    win_set_origin(w, ORIGIN_BORDERS);
    const WinSize s = win_inner_size(w);
    const int left = w->margin_left, top = w->margin_top;
    const int right = w->margin_right, bottom = w->margin_bottom;
    draw_fill(w, s.width - right, 16, s.width, s.height, MARGIN_COLOUR);
    draw_fill(w, 0, 0, s.width, top, MARGIN_COLOUR);
    draw_fill(w, 0, 16, left, s.height, MARGIN_COLOUR);
    draw_fill(w, 0, s.height - bottom, s.width, s.height, MARGIN_COLOUR);
    draw_hline(w, 0, s.width, top - 1, LINE_COLOUR);
    draw_hline(w, 0, s.width, s.height - bottom, LINE_COLOUR);
    bool clicked = false;
    for (int i = 0; i < MAP_BUTTONS && !clicked; ++i) {
        clicked = draw_picture_button(w, 0, BUTTONS[i].y, button_picture(i),
                                      button_pressed_picture(i), st.button_state[i] != 0);
        if (clicked) click_button(w, i);
    }
    win_set_origin(w, ORIGIN_BORDERS);
    const int saved_mode = paint_mode;
    paint_mode = PAINT_DRAW;
    draw_vline(w, left - 1, top, s.height - bottom, LINE_COLOUR);
    // A button drawn in its other look covered the light edge of the frame.
    if (clicked) draw_vline(w, 0, 0, s.height - 1, LIGHT_COLOUR);
    paint_mode = saved_mode;
    hit_flag = 0;
}

}  // namespace

void outline_group(int group) {
    if (!map_view || group < PLACEHOLDER_BUTTONS || group >= MAP_BUTTONS || !the_refinery())
        return;
    const int saved_mode = map_view->origin_mode;
    win_set_origin(map_view, ORIGIN_CONTENT);
    std::vector<std::uint32_t> done;
    for (const char* name : BUTTONS[group].materials) {
        if (!name) continue;
        for (Ref<Unit> r = the_refinery()->units; r; r = get(r)->next) {
            if (std::find(done.begin(), done.end(), r.off) != done.end()) continue;
            for (const Port& port : unit_ports(r)) {
                const Material* m = get(port.material);
                if (!m || std::strcmp(text(m->name), name) != 0) continue;
                done.push_back(r.off);
                // A unit with its window open has its outline already: a
                // second XOR frame over it would take both away.
                if (get(r)->window_open != 1) xor_unit_frame(map_view, *get(r), SCALE);
                break;
            }
        }
    }
    win_set_origin(map_view, saved_mode);
}

bool group_has(int group, Ref<Unit> unit) {
    if (group < PLACEHOLDER_BUTTONS || group >= MAP_BUTTONS || !unit) return false;
    for (const char* name : BUTTONS[group].materials) {
        if (!name) continue;
        for (const Port& port : unit_ports(unit)) {
            const Material* m = get(port.material);
            if (m && std::strcmp(text(m->name), name) == 0) return true;
        }
    }
    return false;
}

int map_view_handler(Window* w, int message, int a, int b) {
    win_set_origin(w, ORIGIN_BORDERS);
    switch (message) {
        case MSG_CLOSE:
            win_close(w);
            return 0;
        case MSG_DRAW:
        case MSG_CLICK:
            frame_parts(w);
            contents(w);
            return 0;
        case MSG_REDRAW:
            contents(w);
            return 0;
        case MSG_ACTIVATE:
            set_event_mask(EV_MOUSE | EV_KEY);
            return 0;
        case MSG_KEY:
            // Neither closed nor zoomed from the keyboard.
            if (key_code == KEY_ESC || key_code == KEY_F10) return 0;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

void map_view_open(bool create) {
    if (create || !map_view) {
        map_view = win_create(MAP_FLAGS, MAP_TITLE, MAP_COLOUR, &map_view_handler, MAP_X, MAP_Y,
                              160, 160);
    } else {
        win_move(map_view, MAP_X, MAP_Y);
    }
    win_set_margins(map_view, MARGIN_LEFT, MARGIN_TOP, MARGIN_RIGHT, MARGIN_BOTTOM);
    win_set_content_size(map_view, CONTENT_WIDTH, CONTENT_HEIGHT);
    viewport_rect = ViewportRect{};
    win_open(map_view);
}

int map_button_state(int button) {
    return button >= 0 && button < MAP_BUTTONS ? st.button_state[button] : 0;
}

int selected_group() { return st.selected_group; }

void map_view_forget() {
    st = MapState{};
    map_image_valid = 0;
    viewport_rect = ViewportRect{};
}

}  // namespace bh
