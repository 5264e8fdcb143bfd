// The two sprite vehicles: a helicopter that wanders over the whole site (in
// the edit view and, smaller, on the map view) and a truck that drives the
// roads of the edit view, choosing its way at every junction.
//
// Neither writes into the tile map or map_image: each step draws the cells
// under the old place again from the tile map and the sprite at the new
// place, so any repaint of a view hides them until their next step.
#include <algorithm>
#include <cstring>

#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "gfx/assets.h"
#include "base/random.h"
#include "ui/window.h"
#include "views/views.h"

namespace bh {

SpriteHeader sprite_headers[SPRITE_FILES];

namespace {

using plant::MAP_COLUMNS;
using plant::MAP_ROWS;
using plant::PICTURE_HEIGHT;
using plant::PICTURE_WIDTH;
using plant::TILE_SIZE;

constexpr const plant::SpriteFormat* SPRITE_FORMATS[SPRITE_FILES] = {
    &plant::SPRITE_HELICOPTER, &plant::SPRITE_HELICOPTER_SMALL, &plant::SPRITE_TRUCK};
// More than any of the three files needs: a stray huge file is not read whole.
constexpr std::int32_t SPRITE_FILE_LIMIT = 65536;

HelicopterState helicopter;
TruckState truck;

// A draw of the standard generator scaled to 0..n-1 in 32-bit arithmetic.
int random_below(int n) {
    return static_cast<int>(std::int32_t{random15()} * n / 32768);
}

const std::uint8_t* sprite_frame(int sprite, int frame) {
    const SpriteHeader& h = sprite_headers[sprite];
    if (!h.data) return nullptr;
    return h.data + static_cast<std::size_t>(frame) * 4 * h.height * h.width;
}

// ---- The helicopter ----

constexpr int CHOP_MOVE[8][2] = {{0, -4}, {4, -4}, {4, 0},  {4, 4},
                                 {0, 4},  {-4, 4}, {-4, 0}, {-4, -4}};
constexpr int CHOP_CELLS = 3;  // the cells a 32-pixel sprite can cover

// The 3 × 3 cells from (x, y) rounded down to whole tiles, in the edit view.
void redraw_chop_edit(int x, int y) {
    const int c0 = x / TILE_SIZE, r0 = y / TILE_SIZE;
    for (int i = 0; i < CHOP_CELLS; ++i)
        for (int j = 0; j < CHOP_CELLS; ++j) redraw_edit_cell(c0 + j, r0 + i);
}

// ---- The truck ----

constexpr int TRUCK_MOVE[4][2] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};
constexpr int TRUCK_CELLS = 2;
constexpr int TRUCK_REST = 60;  // steps before a truck that left the roads starts again

void redraw_truck_cells(int x, int y) {
    const int cx = x & ~(TILE_SIZE - 1), cy = y & ~(TILE_SIZE - 1);
    const int size = TRUCK_CELLS * TILE_SIZE;
    touch_unit_outlines(edit_view, cx, cy, size, 1);
    for (int i = 0; i < TRUCK_CELLS; ++i)
        for (int j = 0; j < TRUCK_CELLS; ++j)
            redraw_edit_cell(cx / TILE_SIZE + j, cy / TILE_SIZE + i);
    touch_unit_outlines(edit_view, cx, cy, size, 1);
}

int tile_at(int x, int y) {
    return plant_map[y / TILE_SIZE * MAP_COLUMNS + x / TILE_SIZE];
}

int choose_heading(std::uint8_t choice) {
    if (!(choice & 0xF0)) return choice & 3;
    int offered[4];
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (choice & (0x10 << i)) offered[n++] = i;
    return offered[random_below(n)];
}

}  // namespace

void load_sprites() {
    for (int i = 0; i < SPRITE_FILES; ++i) {
        SpriteHeader& h = sprite_headers[i];
        if (h.data) far_free(const_cast<std::uint8_t*>(h.data));
        h = SpriteHeader{};
        h.last_mask = 0;
        h.flag = 0;
        const plant::SpriteFormat& f = *SPRITE_FORMATS[i];
        const std::int32_t length = std::min(file_length(f.file), SPRITE_FILE_LIMIT);
        if (length <= 0) {
            tell_data_file_problem(f.file);
            continue;
        }
        auto* data = static_cast<std::uint8_t*>(eamalloc(static_cast<std::uint32_t>(length)));
        read_file(f.file, data, length, true);
        install_sprites(i, data, static_cast<std::uint32_t>(length));
    }
}

void install_sprites(int index, std::uint8_t* data, std::uint32_t length) {
    SpriteHeader& h = sprite_headers[index];
    if (h.data) far_free(const_cast<std::uint8_t*>(h.data));
    const plant::SpriteFormat& f = *SPRITE_FORMATS[index];
    h = SpriteHeader{};
    h.height = static_cast<std::uint16_t>(f.height);
    h.width = static_cast<std::uint16_t>(f.width);
    h.mask_offset = static_cast<std::uint16_t>(f.mask_offset);
    h.last_mask = 0xFF;
    h.flag = 1;
    h.data = data;
    h.size = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(SPRITE_FILE_LIMIT));
}

void sprites_free() {
    for (SpriteHeader& h : sprite_headers) {
        if (h.data) far_free(const_cast<std::uint8_t*>(h.data));
        h = SpriteHeader{};
    }
}

HelicopterState& helicopter_state() {
    return helicopter;
}
TruckState& truck_state() {
    return truck;
}

void helicopter_step() {
    HelicopterState& s = helicopter;
    if (!s.active || --s.countdown != 0) return;
    s.countdown = 1;
    const int ox = s.x, oy = s.y;
    if (--s.heading_time == 0) {
        s.heading = (s.heading + random_below(3) - 1 + 8) % 8;
        s.heading_time = 8 + random_below(32);
    }
    s.x += CHOP_MOVE[s.heading][0];
    s.y += CHOP_MOVE[s.heading][1];
    if (s.x > PICTURE_WIDTH) s.x = 0;
    if (s.x < 0) s.x = PICTURE_WIDTH;
    if (s.y > PICTURE_HEIGHT) s.y = 0;
    if (s.y < 0) s.y = PICTURE_HEIGHT;

    AnimFrame frame;
    // The old place, from the tile map, with the outlines kept whole.
    const int mx = (ox / 4) & ~3, my = (oy / 4) & ~3;
    constexpr int small_size = CHOP_CELLS * plant::SMALL_TILE_SIZE;
    outline_touch(ox, oy);
    viewport_outline_touch(mx, my, small_size);
    redraw_chop_edit(ox, oy);
    for (int i = 0; i < CHOP_CELLS; ++i)
        for (int j = 0; j < CHOP_CELLS; ++j)
            redraw_map_cell(ox / TILE_SIZE + j, oy / TILE_SIZE + i);
    viewport_outline_touch(mx, my, small_size);
    outline_touch(ox, oy);

    if (const std::uint8_t* f = sprite_frame(SPRITE_CHOP, s.heading))
        draw_sprite(edit_view, s.x, s.y, &sprite_headers[SPRITE_CHOP], f);
    if (const std::uint8_t* f = sprite_frame(SPRITE_CHOP4, 0))
        draw_sprite(map_view, s.x / 4, s.y / 4, &sprite_headers[SPRITE_CHOP4], f);
}

void helicopter_stop() {
    if (!helicopter.active) return;
    AnimFrame frame;
    const int x = helicopter.x & ~(TILE_SIZE - 1), y = helicopter.y & ~(TILE_SIZE - 1);
    touch_unit_outlines(edit_view, x, y, CHOP_CELLS * TILE_SIZE, 1);
    redraw_chop_edit(helicopter.x, helicopter.y);
    touch_unit_outlines(edit_view, x, y, CHOP_CELLS * TILE_SIZE, 1);
    // The map view's repaint from map_image takes its small sprite away.
    win_invalidate_content(map_view);
}

void truck_step() {
    TruckState& s = truck;
    if (!s.active || --s.countdown != 0) return;
    s.countdown = 1;
    const int ox = s.x, oy = s.y;

    s.x += TRUCK_MOVE[s.heading][0];
    s.y += TRUCK_MOVE[s.heading][1];
    const int ax = s.x + (s.heading == plant::EAST ? TILE_SIZE - 1 : 0);
    const int ay = s.y + (s.heading == plant::SOUTH ? TILE_SIZE - 1 : 0);
    if (ax < 0 || ax >= PICTURE_WIDTH || ay < 0 || ay >= PICTURE_HEIGHT ||
        tile_at(ax, ay) == plant::TILE_PLAIN_GROUND) {
        // Off the roads: the truck leaves the scene and comes back later.
        s.x = plant::TRUCK_START.x;
        s.y = plant::TRUCK_START.y;
        s.heading = plant::TRUCK_START_HEADING;
        s.countdown = TRUCK_REST;
        s.turning = 0;
    } else {
        const int tile = tile_at(ax, ay);
        const int k = tile - plant::TILE_JUNCTION_FIRST;
        if (tile >= plant::TILE_JUNCTION_FIRST && tile <= plant::TILE_JUNCTION_LAST &&
            k != s.last_class) {
            const plant::JunctionEntry& e = plant::junction_table[k];
            s.next_heading = choose_heading(e.choice[s.heading]);
            s.turn_countdown = e.delay[s.heading][s.next_heading];
            s.last_class = k;
            s.turning = 1;
        }
    }
    // A delay of 0 turns at once, like a delay of 1.
    if (s.turning && (s.turn_countdown <= 1 || --s.turn_countdown == 0)) {
        s.turn_countdown = 0;
        if (s.heading == plant::SOUTH && s.next_heading != plant::SOUTH) s.y += TILE_SIZE - 1;
        if (s.heading == plant::EAST && s.next_heading != plant::EAST) s.x += TILE_SIZE - 1;
        s.heading = s.next_heading;
        s.turning = 0;
    }

    AnimFrame frame;
    redraw_truck_cells(ox, oy);
    if (s.countdown != 1) return;
    // Kept aligned across its way, or the truck would drift off the roads.
    if (s.heading == plant::NORTH || s.heading == plant::SOUTH)
        s.x &= ~(TILE_SIZE - 1);
    else
        s.y &= ~(TILE_SIZE - 1);
    if (const std::uint8_t* f = sprite_frame(SPRITE_TRUCK, s.heading))
        draw_sprite(edit_view, s.x, s.y, &sprite_headers[SPRITE_TRUCK], f);
}

void vehicles_off_edit_view() {
    AnimFrame frame;
    const int hx = helicopter.x & ~(TILE_SIZE - 1), hy = helicopter.y & ~(TILE_SIZE - 1);
    touch_unit_outlines(edit_view, hx, hy, CHOP_CELLS * TILE_SIZE, 1);
    redraw_chop_edit(helicopter.x, helicopter.y);
    touch_unit_outlines(edit_view, hx, hy, CHOP_CELLS * TILE_SIZE, 1);
    redraw_truck_cells(truck.x, truck.y);
}

void truck_stop() {
    if (!truck.active) return;
    AnimFrame frame;
    redraw_truck_cells(truck.x, truck.y);
}

void vehicles_reset() {
    helicopter = HelicopterState{};
    truck = TruckState{};
}

}  // namespace bh
