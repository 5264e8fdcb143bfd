// What the two plant views share: the tile map and its loading, finding a
// unit's picture on it, and opening, raising and rebuilding the views.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "gfx/assets.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "unit_windows/unit_window.h"
#include "ui/controls.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/events.h"
#include "views/view_parts.h"
#include "views/views.h"

namespace bh {

// Cells are stored row by row, so column x of row y sits at index y * MAP_COLUMNS + x; locate_unit
// turns an index back into a place with that rule.
std::uint16_t plant_map[plant::MAP_CELLS];

namespace {

// The plain ground the picture shows where there is no tile map.
constexpr std::uint16_t NO_MAP_TILE = plant::TILE_PLAIN_GROUND;

// Frees the old tiles before loading, so a repeated call does not leak them; a set with null data
// has nothing to free. The const_cast is needed because the set holds its data through a pointer
// to const.
void replace_tile_set(TileSet& set, const char* name, std::uint32_t tile_bytes) {
    if (set.data) far_free(const_cast<std::uint8_t*>(set.data));
    set = load_tile_set(name, tile_bytes);
}

}  // namespace

bool load_plant_map() {
    constexpr std::int32_t bytes = plant::MAP_CELLS * 2;
    std::array<std::uint8_t, bytes> raw{};
    const std::int32_t got = read_file(PLANT_MAP_FILE, raw.data(), bytes, false);
    // A negative count from read_file becomes 0, and the span covers just the bytes read, so a
    // short read fails the size check instead of passing the buffer's zeros off as tiles.
    if (!plant_map_from_bytes({raw.data(), static_cast<std::size_t>(std::max(got, 0))})) {
        tell_data_file_problem(PLANT_MAP_FILE, bytes);
        return false;
    }
    return true;
}

bool plant_map_from_bytes(std::span<const std::uint8_t> raw) {
    // Too few bytes fill the whole map with plain ground, never part of it; of a longer span only
    // the first MAP_CELLS * 2 bytes are used. Bytes 0x34, 0x12 become tile 0x1234.
    if (raw.size() < std::size_t{plant::MAP_CELLS} * 2) {
        std::fill(std::begin(plant_map), std::end(plant_map), NO_MAP_TILE);
        return false;
    }
    // The file is little-endian, whatever the machine.
    for (int i = 0; i < plant::MAP_CELLS; ++i)
        plant_map[i] = static_cast<std::uint16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
    return true;
}

void views_load_tiles() {
    replace_tile_set(picture_tiles4, MAP_TILES_FILE, SMALL_TILE_BYTES);
    replace_tile_set(picture_tiles16, EDIT_TILES_FILE, LARGE_TILE_BYTES);
    load_plant_map();
    // Each tile file must hold every tile the plant's map names.
    unsigned highest = 0;
    // Tiles lie in number order, so a set that holds the highest number used holds the lower ones
    // too.
    for (std::uint16_t t : plant_map) highest = std::max<unsigned>(highest, t);
    const std::pair<const TileSet*, const char*> sets[] = {{&picture_tiles4, MAP_TILES_FILE},
                                                          {&picture_tiles16, EDIT_TILES_FILE}};
    // Bytes per tile, in the same order as sets[]. If the highest tile is 299, the second file
    // needs 300 * 128 = 38400 bytes.
    const unsigned tile_bytes[] = {8, 128};
    for (int i = 0; i < 2; ++i) {
        const auto& [set, name] = sets[i];
        if (!set->data)
            tell_data_file_problem(name);
        else if (!set->tile(highest, tile_bytes[i]))
            tell_data_file_problem(name, std::int64_t{highest + 1} * tile_bytes[i]);
    }
    // Installed after the map is loaded, since locate_unit searches it.
    sim_hooks().locate_unit = &locate_unit;
    unit_window_hooks().closed = &views_invalidate;
    unit_window_hooks().lists_refreshed = &plant_lists_changed;
    // The null test comes first because both view pointers may be null themselves, and a null
    // window would then match.
    unit_window_hooks().is_plant_view = [](const Window* w) {
        return w && (w == edit_view || w == map_view);
    };
}

void locate_unit(Ref<Unit> unit) {
    Unit* u = get(unit);
    // Picture 0 means no picture, and the upper bound keeps the index inside picture_table.
    if (!u || u->picture < 1 || u->picture >= plant::PICTURE_COUNT) return;
    const plant::PictureEntry& e = plant::picture_table[u->picture];
    const auto* cell = std::find(std::begin(plant_map), std::end(plant_map), e.first_tile);
    if (cell == std::end(plant_map)) return;
    const int index = static_cast<int>(cell - std::begin(plant_map));
    // With 100 columns, index 250 is column 50 of row 2, so x is 50 and y is 2 tile sizes.
    const int x = index % plant::MAP_COLUMNS * plant::TILE_SIZE;
    const int y = index / plant::MAP_COLUMNS * plant::TILE_SIZE;
    const std::int16_t rect[4] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                  static_cast<std::int16_t>(x + e.width),
                                  static_cast<std::int16_t>(y + e.height)};
    std::copy(std::begin(rect), std::end(rect), u->map_rect);
}

Ref<Unit> plant_unit_under(Window* w, int sx, int sy) {
    if (!w || (w != edit_view && w != map_view)) return Ref<Unit>::null();
    const int saved_mode = w->origin_mode;
    // The origin and clip fields read below must be those of the content area; the caller's mode
    // is put back before returning.
    win_set_origin(w, ORIGIN_CONTENT);
    Ref<Unit> unit = Ref<Unit>::null();
    if (sx >= w->clip_x1 && sx < w->clip_x2 && sy >= w->clip_y1 && sy < w->clip_y2)
        unit = unit_at(sx - w->origin_x, sy - w->origin_y, w == map_view ? 4 : 1);
    win_set_origin(w, saved_mode);
    return unit;
}

Ref<Unit> unit_at(int x, int y, int scale) {
    for (Ref<Unit> r = the_refinery() ? the_refinery()->units : Ref<Unit>::null(); r;
         r = get(r)->next) {
        const Unit* u = get(r);
        if (u->picture == 0) continue;
        const int x1 = u->map_rect[0] / scale, y1 = u->map_rect[1] / scale;
        const int x2 = u->map_rect[2] / scale, y2 = u->map_rect[3] / scale;
        // A unit whose picture was never found on the map has no rectangle
        // and cannot be clicked, not even at the map's corner.
        if (x2 <= x1 || y2 <= y1) continue;
        // Both edges count as inside, so where rectangles touch or overlap the first unit in the
        // chain wins.
        if (x >= x1 && x <= x2 && y >= y1 && y <= y2) return r;
    }
    return Ref<Unit>::null();
}

// XOR drawing means a second call with the same rectangle and scale takes the frame away, so calls
// must pair up. The division matches unit_at, which keeps frame and click area together.
void xor_unit_frame(Window* w, const Unit& unit, int scale) {
    if (unit.picture == 0) return;
    const int x1 = unit.map_rect[0] / scale, y1 = unit.map_rect[1] / scale;
    const int x2 = unit.map_rect[2] / scale, y2 = unit.map_rect[3] / scale;
    if (x2 <= x1 || y2 <= y1) return;
    draw_xor_frame(w, x1, y1, x2, y2, 4);
}

void xor_open_unit_frames(Window* w, int scale) {
    for (Ref<Unit> r = the_refinery() ? the_refinery()->units : Ref<Unit>::null(); r;
         r = get(r)->next)
        if (get(r)->window_open == 1) xor_unit_frame(w, *get(r), scale);
}

void show_pointer_shape(int shape) {
    // Out-of-range shapes are clamped to the nearest valid one. The pointer is hidden while
    // cursor_shape changes, so the old shape is removed before the new one is drawn.
    const CursorShape* s = &cursor_shapes[std::clamp(shape, 0, 2)];
    if (s == cursor_shape) return;
    cursor_hide();
    cursor_shape = s;
    cursor_show();
}

int thumb_for(int first, int total, int visible) {
    // The number of scroll steps. Zero or less means everything fits, and returning early also
    // avoids dividing by zero. With 100 in total, 40 visible and first at 30, the result is 30 *
    // 10000 / 60 = 5000; scrolling past the span is capped at 10000.
    const std::int32_t span = total - visible;
    if (span <= 0 || first <= 0) return 0;
    return static_cast<int>(std::min<std::int32_t>(std::int32_t{first} * 10000 / span, 10000));
}

void views_rebuild() {
    // If either view is missing, both are created.
    if (!edit_view || !map_view) {
        edit_view_open(true);
        map_view_open(true);
        return;
    }
    map_view_open(false);
    edit_view_open(false);
    win_to_front(edit_view);
}

namespace {
void show(Window* w) {
    if (!w) return;
    if (!win_is_open(w))
        win_open(w);
    else if (win_top() != w)
        win_to_front(w);
}
}  // namespace

void map_view_show() { show(map_view); }
void edit_view_show() {
    show(edit_view);
    win_invalidate_content(map_view);  // its outline of the edit view comes back
}

// Clearing both pointers makes the next views_rebuild create the views again rather than
// reposition them.
void views_reset() {
    plant_lists_reset();
    edit_view_forget();
    map_view_forget();
    edit_view = nullptr;
    map_view = nullptr;
}

void views_invalidate() {
    win_invalidate(edit_view);
    win_invalidate(map_view);
}

}  // namespace bh
