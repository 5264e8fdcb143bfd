// The animations that work by replacing tiles of the plant picture: the
// traveller down the left edge, the convoy along its track, and two sets of
// flickering spots. What they write stays in the tile map, so every later
// repaint of either view shows their present state.
#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "views/plant_layout.h"

namespace bh {

namespace {

using plant::TILE_SIZE;

TravellerState traveller;
ConvoyState convoy;
FlickerState flicker_a;
FlickerState flicker_b;

// Counts a routine's countdown down; true when it ran out.
bool due(int& countdown) {
    return --countdown == 0;
}

// ---- The traveller ----

constexpr int TRAVELLER_REST = 60;  // steps off the picture before it starts again
constexpr int TRAVELLER_PACE = 3;   // steps per position
constexpr int TRAVELLER_HALT_AT = 41;

// Each cell of the traveller's footprint at path position `position` (1..80),
// row by row, left to right, with the tile of the traveller's picture there.
template <typename Op>
void traveller_cells(int position, Op op) {
    const plant::Point at = plant::traveller_path[position - 1];
    unsigned tile = plant::TILE_TRAVELLER_FIRST;
    for (int i = 0; i < plant::TRAVELLER_ROWS; ++i)
        for (int j = 0; j < plant::TRAVELLER_COLUMNS; ++j, ++tile)
            op(at.x / TILE_SIZE + j, at.y / TILE_SIZE + i, tile);
}

// Only the rows inside the map are drawn and erased: near the bottom edge the
// traveller leaves the picture row by row.
void erase_traveller(int position) {
    traveller_cells(position, [](int c, int r, unsigned) {
        if (r < plant::MAP_ROWS) put_cell(c, r, plant::TILE_WATER);
    });
}

// ---- The convoy ----

constexpr int CONVOY_REST = 20;
constexpr int CONVOY_PACE = 2;

// Each cell of picture `picture` with its top-left corner at `at`, row by row.
template <typename Op>
void picture_cells(plant::Point at, int picture, Op op) {
    const plant::PictureEntry& e = plant::picture_table[picture];
    unsigned tile = e.first_tile;
    for (int i = 0; i < e.height / e.size; ++i)
        for (int j = 0; j < e.width / e.size; ++j, ++tile)
            op(at.x / TILE_SIZE + j, at.y / TILE_SIZE + i, tile);
}

unsigned convoy_restore_tile(int n) {
    return plant::picture_table[plant::convoy_restore_picture(n)].first_tile;
}

void erase_convoy(int n) {
    const unsigned restore = convoy_restore_tile(n);
    auto put = [restore](int c, int r, unsigned) { put_cell(c, r, restore); };
    picture_cells(plant::convoy_a_position(n), plant::convoy_a_picture(n), put);
    picture_cells(plant::convoy_b_position(n), plant::convoy_b_picture(n), put);
}

}  // namespace

TravellerState& traveller_state() {
    return traveller;
}
ConvoyState& convoy_state() {
    return convoy;
}
FlickerState& flicker_a_state() {
    return flicker_a;
}
FlickerState& flicker_b_state() {
    return flicker_b;
}

void traveller_step() {
    if (!traveller.active || !due(traveller.countdown)) return;
    AnimFrame frame;
    if (traveller.step > 0) erase_traveller(traveller.step);
    if (traveller.step == plant::TRAVELLER_PATH_LENGTH) {
        anim_changed = 1;
        traveller.step = 0;
        traveller.countdown = TRAVELLER_REST;
        return;
    }
    traveller.countdown = TRAVELLER_PACE;
    traveller_cells(traveller.step + 1, [](int c, int r, unsigned tile) {
        if (r < plant::MAP_ROWS) put_cell(c, r, tile);
    });
    if (++traveller.step == TRAVELLER_HALT_AT) traveller.countdown = TRAVELLER_REST;
    anim_changed = 1;
}

void traveller_stop() {
    AnimFrame frame;
    if (traveller.step > 0) erase_traveller(traveller.step);
    traveller.step = 0;
    traveller.countdown = TRAVELLER_REST;
    anim_changed = 1;
}

void convoy_step() {
    if (!convoy.active || !due(convoy.countdown)) return;
    AnimFrame frame;
    if (convoy.step > 0) erase_convoy(convoy.step);
    if (convoy.step == plant::CONVOY_STEPS) {
        convoy.step = 0;
        convoy.countdown = CONVOY_REST;
        anim_changed = 1;
        return;
    }
    convoy.countdown = CONVOY_PACE;
    const int n = convoy.step + 1;
    auto put = [](int c, int r, unsigned tile) { put_cell(c, r, tile); };
    picture_cells(plant::convoy_a_position(n), plant::convoy_a_picture(n), put);
    picture_cells(plant::convoy_b_position(n), plant::convoy_b_picture(n), put);
    if (++convoy.step == plant::CONVOY_STEPS) convoy.countdown = CONVOY_REST;
    anim_changed = 1;
}

// Car A runs ahead of car B over cells that B then passes with the right
// track pieces; putting back the track along all of B's positions leaves the
// picture as it was, wherever the cars stood.
void convoy_stop() {
    AnimFrame frame;
    if (convoy.step > 0)
        for (int n = 1; n <= plant::CONVOY_RESTORE_ENTRIES; ++n) {
            const plant::Point at = plant::convoy_b_position(n);
            put_cell(at.x / TILE_SIZE, at.y / TILE_SIZE, convoy_restore_tile(n));
        }
    convoy.step = 0;
    convoy.countdown = CONVOY_REST;
    anim_changed = 1;
}

void flicker_a_step() {
    if (!flicker_a.active || !due(flicker_a.countdown)) return;
    flicker_a.countdown = 1;
    AnimFrame frame;
    flicker_a.phase = (flicker_a.phase + 1) % plant::FLICKER_FRAMES;
    for (int i = 0; i < 2; ++i) {
        const plant::Point at = plant::flicker_a_cells[i];
        put_edit_cell(at.x / TILE_SIZE, at.y / TILE_SIZE,
                      static_cast<unsigned>(plant::TILE_FLICKER_A_FIRST +
                                            (i + flicker_a.phase) % plant::FLICKER_FRAMES));
    }
}

void flicker_b_step() {
    if (!flicker_b.active || !due(flicker_b.countdown)) return;
    flicker_b.countdown = 1;
    AnimFrame frame;
    flicker_b.phase = (flicker_b.phase + 1) % plant::FLICKER_FRAMES;
    for (const plant::FlickerGroup& g : plant::flicker_b_groups)
        for (int j = 0; j < g.width; ++j)
            put_edit_cell(g.at.x / TILE_SIZE + j, g.at.y / TILE_SIZE,
                          static_cast<unsigned>(g.first_tile + g.width * flicker_b.phase + j));
}

void tile_anims_reset() {
    traveller = TravellerState{};
    convoy = ConvoyState{};
    flicker_a = FlickerState{};
    flicker_b = FlickerState{};
}

}  // namespace bh
