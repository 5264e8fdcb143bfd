// The routines of the animation and event tables, their state, and what they
// share: the drawing frame and the ways to change one cell of the plant.
#pragma once

#include <cstdint>

#include "gfx/draw.h"

namespace bh {

struct Window;

// ---- The tables ---------------------------------------------------------------------

struct AnimEntry {
    void (*step)();
    void (*stop)();  // null: the routine has nothing to take away
};
inline constexpr int ANIM_SLOTS = 6;
extern const AnimEntry anim_table[ANIM_SLOTS];
extern const AnimEntry event_table[1];

// ---- The drawing frame ------------------------------------------------------------------

// Every routine that draws does so inside one of these: both views in origin
// mode 2 (the picture, scrolled), draw mode. The views' origin modes and the
// paint mode are given back at the end. Drawing into a closed view changes
// nothing on the screen; the tile map and map_image still follow.
class AnimFrame {
   public:
    AnimFrame();
    ~AnimFrame();
    AnimFrame(const AnimFrame&) = delete;
    AnimFrame& operator=(const AnimFrame&) = delete;

   private:
    int edit_mode_ = 0, map_mode_ = 0, paint_mode_ = 0, hit_flag_ = 0;
};

// ---- One cell of the plant (column c, row r; cells outside 100 × 80 are skipped) ----

// The tile goes into the tile map, the edit view, map_image and the map view.
void put_cell(int c, int r, unsigned tile);
// The tile goes into the tile map and the edit view only.
void put_edit_cell(int c, int r, unsigned tile);
// Draws the cell again from the tile map, in the edit view / on the map view;
// the caller keeps the outlines whole around it.
void redraw_edit_cell(int c, int r);
void redraw_map_cell(int c, int r);

// Keeps the XOR outlines of the units whose windows are open intact while the
// square [x, x + size]² is drawn over, in the edit view (scale 1: picture
// pixels) or on the map view (scale 4: map pixels).
void touch_unit_outlines(Window* w, int x, int y, int size, int scale);
// Both views around a vehicle's old place (x, y) in picture pixels: the
// 48-pixel square from (x, y) rounded down to whole tiles, and its quarter.
void outline_touch(int x, int y);

// ---- The traveller, the convoy and the flickers (slots 0 to 3) -----------------------

struct TravellerState {
    int active = 1;
    int countdown = 60;
    int step = 0;  // 0: not on the picture; 1..80: path position
};
struct ConvoyState {
    int active = 1;
    int countdown = 20;
    int step = 0;  // 0..28
};
struct FlickerState {
    int active = 1;
    int countdown = 1;
    int phase = 0;  // 0..3
};
TravellerState& traveller_state();
ConvoyState& convoy_state();
FlickerState& flicker_a_state();
FlickerState& flicker_b_state();

void traveller_step();
void traveller_stop();
void convoy_step();
void convoy_stop();
void flicker_a_step();
void flicker_b_step();
void tile_anims_reset();

// ---- The sprite vehicles (slots 4 and 5) ----------------------------------------------

enum : int { SPRITE_CHOP = 0, SPRITE_CHOP4 = 1, SPRITE_TRUCK = 2, SPRITE_FILES = 3 };
extern SpriteHeader sprite_headers[SPRITE_FILES];
// "bhchop.spr", "bhchop4.spr" and "bhtruck.spr"; a missing or empty file leaves
// its header zero and that vehicle moves unseen.
void load_sprites();
// Takes `length` bytes of sprite file `index` (0 to SPRITE_FILES - 1, in the
// order above) in a block from `eamalloc`, which the header then owns.
void install_sprites(int index, std::uint8_t* data, std::uint32_t length);
void sprites_free();

struct HelicopterState {
    int active = 1;
    int countdown = 9;
    int x = 1248, y = 480;  // picture pixels
    int heading = 6;        // 0 north, then clockwise in eighths
    int heading_time = 64;
};
struct TruckState {
    int active = 1;
    int countdown = 9;
    int x = 960, y = 512;
    int heading = 0;  // 0 north, 1 east, 2 south, 3 west
    int next_heading = 0;
    int turn_countdown = 0;
    int turning = 0;
    int last_class = 0;  // junction class of the last junction tile entered
};
HelicopterState& helicopter_state();
TruckState& truck_state();

void helicopter_step();
void helicopter_stop();
void truck_step();
void truck_stop();
// Takes both sprites off the edit view (before it moves its pixels to scroll);
// their next steps draw them again.
void vehicles_off_edit_view();
void vehicles_reset();

// ---- External events (the event table) ---------------------------------------------------

struct EventState {
    int countdown = 60;   // animation steps to the next accident
    int event = 0;        // 0 crude unit fire, 1 tank fire, 2 catalyst release
    int steps_left = 50;  // 50 at rest
    int flame_phase = 0;  // 0..7
    int restore_picture = 1;
    int restore_picture_small = 13;
    int report_open = 0;
};
EventState& event_state();
inline constexpr int ACCIDENT_STEPS = 50;

void event_step();
// `n` event steps at once, as many as `event_step` called n times, without
// the work of the steps in which nothing happens (Max speed, where a timer
// tick runs thousands of simulated steps).
void event_steps(int n);
void event_stop();
// Sets the state as switching events on leaves it (the crude unit fire after
// 60 steps).
void event_start();
// 1 when the report window was opened, 0 when a report is already open.
int report_crude_fire();
int report_tank_fire();
int report_catalyst();
void accidents_reset();

// A challenge's fire (the simulation's unit_fire hook): its report, and
// flames on the unit's picture until it is out, a flame step each animation
// step.
void challenge_fires_install();
void challenge_fires_step();
int challenge_fires_burning();

}  // namespace bh
