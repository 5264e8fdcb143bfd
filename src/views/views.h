// The two views of the plant: the edit view (the tiled picture at full size,
// with its tools) and the map view (the whole plant at a quarter of the size),
// and the two small boxes they open (the inspection form and the placeholder).
//
// Both views draw the one tile map of the plant. It is read once at start-up
// and changed afterwards only by the placement tool and the animations, which
// also draw the changed tiles into the map view's off-screen copy (`map_image`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim/model.h"
#include "ui/window.h"
#include "views/plant_layout.h"

namespace bh {

extern Window* edit_view;  // "Barrelhaven Edit"; null before the views exist
extern Window* map_view;   // "Barrelhaven Map"

inline constexpr const char* PLANT_MAP_FILE = "barhav.tbl";
inline constexpr const char* EDIT_TILES_FILE = "barhav16.til";
inline constexpr const char* MAP_TILES_FILE = "barhav4.til";

// The plant's tile map: 100 columns by 80 rows of tile numbers, row by row.
extern std::uint16_t plant_map[plant::MAP_CELLS];

// The outline of the edit view's visible area on the map view, in map-view
// content pixels (a quarter of picture pixels), both ends drawn. Zero while
// the edit view is closed.
struct ViewportRect {
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
extern ViewportRect viewport_rect;
// Draws, or drawn again takes away, the outline `r` of the edit view's
// visible area in the map view (origin mode 2): XOR, 2 pixels, dashed so
// that it never reads as pipes of the plant.
void xor_viewport_frame(Window* w, const ViewportRect& r);
// Set once the map view's content has been copied into map_image; from then
// on the map view repaints by copying.
extern int map_image_valid;
// An accident's message for the edit view's ticker; the ticker takes it at its
// next tick and clears the pointer.
extern const char* ticker_pending;
// Called before the edit view moves its picture's pixels on the screen to
// scroll: what is drawn there but not in the tile map (the vehicles) must come
// off first, or the move would leave a copy of it behind. Null: nothing to do.
extern void (*edit_view_before_move)();

// ---- Start-up and the menus ---------------------------------------------------------

// The plant tiles ("barhav16.til" for the edit view, "barhav4.til" for the map
// view) and the tile map "barhav.tbl" (tile 11 everywhere when the file is
// missing or short); installs locate_unit for the unit creators and the
// repaint of the views when a unit window closes.
void views_load_tiles();
// Reads the tile map; a file that is not exactly 16000 bytes leaves tile 11
// in every cell. Answers whether the file was taken.
bool load_plant_map();
// The same from the file's bytes in memory.
bool plant_map_from_bytes(std::span<const std::uint8_t> raw);
// Finds the unit's picture on the tile map (the first cell, row by row, that
// holds the picture's first tile) and sets its map_rect; a unit whose picture
// is nowhere on the map keeps its map_rect.
void locate_unit(Ref<Unit> unit);

// With `create` the window is made; without, the existing one is moved back
// to its place. Both then set the view's size, margins and scroll and open it.
void edit_view_open(bool create);
void map_view_open(bool create);
// The first call (start-up) makes and opens the edit view and then the map
// view, so that the map view is on top for the first repaint and fills
// map_image; the caller then brings the edit view to the front. Every later
// call (a scenario was loaded) puts the map view and then the edit view back
// in their places, opens them, and brings the edit view to the front.
void views_rebuild();
// The Windows menu: raises a view that is open but not on top, opens a closed one.
void map_view_show();
void edit_view_show();
// Marks both views for a full repaint (a unit window closed).
void views_invalidate();

int edit_view_handler(Window* w, int message, int a, int b);
int map_view_handler(Window* w, int message, int a, int b);

// ---- The edit view's state ----------------------------------------------------------

bool inspection_mode();
// The name of the last unit inspected ("" when none).
const char* inspection_status();
// Empties the status text (an inspection window closed).
void inspection_status_clear();
// Places picture 1..12 with its top-left corner at (x, y) in picture pixels,
// rounded to the nearest tile, on plain ground of one kind; draws it in the
// edit view and into map_image. Answers whether it was placed.
bool place_picture(int picture, int x, int y);

// ---- The map view's state -----------------------------------------------------------

inline constexpr int MAP_BUTTONS = 17;
int map_button_state(int button);
int selected_group();  // 3..16, or -1
// Draws (or, called again, takes away) the XOR outlines of the units that
// carry one of the materials of button `group`, in the map view; a unit whose
// window is open keeps the outline it has for that.
void outline_group(int group);
// Whether a unit carries one of a group button's products.
bool group_has(int group, Ref<Unit> unit);
// The units with a picture and a place on the map, in chain order, whose
// rectangle (picture pixels divided by `scale`) holds the point.
Ref<Unit> unit_at(int x, int y, int scale);
// The unit whose picture lies under screen point (sx, sy) of the edit view or
// the map view (null for another window, or off every picture).
Ref<Unit> plant_unit_under(Window* w, int sx, int sy);

// ---- The small boxes ----------------------------------------------------------------

// A new "Inspection" window (not modal; every call opens another).
Window* inspection_open();
// The modal box "This button is not implemented"; returns when it is closed.
void placeholder_box();

// Forgets both views and every piece of their state (the tile map is kept).
void views_reset();

// ---- The lists of the map view's first three buttons (plant_lists.cpp) ---------------

enum : int { PLANT_LIST_UNITS, PLANT_LIST_TANKS, PLANT_LIST_STREAMS, PLANT_LIST_COUNT };
// One row of a list: the unit its click opens (a stream's: the unit it leaves),
// the texts of its columns, and what each column sorts by (numbers; texts sort
// by their text).
struct PlantListRow {
    Ref<Unit> unit = Ref<Unit>::null();
    std::vector<std::string> cells;
    std::vector<double> keys;
};
// The rows of a list, in the plant's order.
std::vector<PlantListRow> plant_list_rows(int list);
// Sorts rows by a column: numbers largest first, texts from A, a tank's days
// soonest first; `reversed` turns the order round.
void plant_list_sort(std::vector<PlantListRow>& rows, int list, int column, bool reversed);
// The order the lists sort texts in: letters whatever their case (<0, 0, >0).
int text_order(const std::string& a, const std::string& b);
// Opens the list ("Units", "Tanks", "Streams"), or brings it to the front.
void plant_list_open(int list);
// The list's window (null before it was first opened).
Window* plant_list_window(int list);
// The plant changed (a flow step): the open lists repaint their rows.
void plant_lists_changed();
// Forgets the lists' windows and their sorting.
void plant_lists_reset();

}  // namespace bh
