// Unit windows: one window per unit or tank, with flow bars for its streams,
// its neighbours, its picture and its parameters, drawn and hit-tested by the
// same code.
//
// The same file's companions: the tank window's buttons (tank_window.cpp) and
// the self-opening "Tank Status" window (tank_status_window.cpp).
#pragma once

#include <span>

#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "ui/window.h"

namespace bh {

inline constexpr int UNIT_WINDOW_SLOTS = 20;

// Drawing mode bits of unit_window_draw and the unit-type window routines.
enum : int { UW_BARS = REFRESH_BARS, UW_GAUGES = REFRESH_GAUGES, UW_FULL = 4 };

// Colours of the unit windows.
inline constexpr int UW_BACKGROUND = 12;
inline constexpr int UW_WHITE = 15;
inline constexpr int UW_BLACK = 0;
inline constexpr int UW_RED = 4;

// Flags of a unit window: close box, fill, centred title text.
inline constexpr int UNIT_WINDOW_FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;

// Call points from the unit windows to the screens beside them, filled at
// start-up by the layers that have them; a null slot is not called.
struct UnitWindowHooks {
    // A unit window closed: the views that frame open units repaint.
    void (*closed)() = nullptr;
    // The open unit windows were refreshed with a non-zero mode: the "Product
    // Balance" report, when it is open, marks its content for redraw.
    void (*refreshed)() = nullptr;
    // The same moment for the plant's lists (the map view's Units, Tanks and
    // Streams), which repaint their rows.
    void (*lists_refreshed)() = nullptr;
    // Whether the window is one of the plant's views (the edit view, the
    // map), over which the "Tank Status" window may come up.
    bool (*is_plant_view)(const Window* w) = nullptr;
};
UnitWindowHooks& unit_window_hooks();

// Fills the unit windows' slots at start-up: the refresh of the open unit
// windows and the "Tank Status" window (sim_hooks), and the window
// routine of every row of the unit-type table whose window slot is still
// empty (tanks: tank_window_routine; every other row: unit_help_routine), so
// that a unit with a window of its own may register before or after this.
void register_unit_windows();

// 1 when a window was opened; 0 when the unit's window was already open (it
// is then brought to the front).
int open_unit_window(Ref<Unit> unit);
void close_unit_window(Window* w);
// Before a scenario is saved, loaded or replaced.
void close_all_unit_windows();
// The open window of the unit, or null.
Window* unit_window_of(Ref<Unit> unit);
// The unit shown in a unit window (null for another window, or for a unit
// window left over from a scenario that has since been replaced).
Ref<Unit> unit_of_window(const Window* w);
// The first unit of the chain with this name (null when there is none).
Ref<Unit> find_unit_named(const char* name);
// Opens the window of the unit with this name (the --open-unit option); a
// name that no unit has ends the program with a message saying so.
void open_unit_window_named(const char* name);

// The open unit windows that the flow step redraws: the first 20 opened; a
// further window opens but is not refreshed until a place is free again.
struct UnitWindowSlot {
    Window* window = nullptr;  // null: a free place
    Ref<Unit> unit{0};
};
std::span<const UnitWindowSlot, UNIT_WINDOW_SLOTS> unit_window_table();
// Redraws the changing parts of every window in the table (mode: UW_BARS,
// UW_GAUGES) and, when mode is not 0, marks the "Product Balance" report.
void refresh_open_unit_windows(int mode);

// The WindowHandler of every unit window.
int unit_window_handler(Window* w, int message, int a, int b);
// Draws or hit-tests (as paint_mode says) the window's content at (x, y).
void unit_window_draw(Window* w, Ref<Unit> unit, int x, int y, int mode);

// A bar for a value between low and high: filled up to `shown`, a scale of
// `divisions`, the caption (or the shown value with the unit word of `uom`)
// below it, and with `marker` a marker at *value (red when it exceeds the
// shown value). Interactive: *value follows the pointer, and the bar is drawn
// only when that changed it. Answers 1 when it drew (or hit-tested) the bar.
// A bar with no range (high <= low, or not a number) or no width stays empty,
// shows its marker at the left and ignores the pointer.
int bar_control(Window* w, int x, int y, int width, int height, double low, double high,
                double* value, double shown, int divisions, int colour, const char* caption,
                bool interactive, bool marker, int uom);
// Height in pixels of a stream's bar for its capacity (in the material's unit).
int flow_bar_height(double capacity, Ref<Material> material);
struct TankIconSize {
    int width = 0;
    int height = 0;
};
TankIconSize tank_icon_size(double capacity);
// A tank's picture with its bottom at y, filled to its level.
void tank_gauge(Window* w, int x, int bottom, double capacity, double level, int colour);
// A 48 × 28 sunken box with the unit's abbreviation.
void unit_box(Window* w, int x, int y, Ref<Unit> unit);
// The unit of the neighbour box at screen point (sx, sy) of the unit window w,
// as its last drawing put the boxes up; null when none is there.
Ref<Unit> neighbour_box_at(const Window* w, int sx, int sy);
// The tank whose gauge lies at screen point (sx, sy) of the unit window w (a
// neighbour's, or the tank's own in its window), as its last drawing put the
// gauges up; null when none is there.
Ref<Unit> tank_gauge_at(const Window* w, int sx, int sy);
// The stream whose flow bar lies at screen point (sx, sy) of the unit window
// w, with the material it carries; nulls when none is there.
struct StreamBar {
    Ref<Stream> stream = Ref<Stream>::null();
    Ref<Material> material = Ref<Material>::null();
};
StreamBar stream_bar_at(const Window* w, int sx, int sy);
// A button n × 16 pixels wide; 1 when a hit test found it.
int unit_button(Window* w, int x, int y, int n, const char* label, int colour, bool pressed);
// After a change made in a unit's window: the network follows it and the
// whole window is drawn again; the rest of the pass neither draws nor tests.
void unit_window_changed(Window* w, Ref<Unit> unit, int x, int y);
// The window routine of most units: a "HELP" button that shows the unit's
// help topic.
void unit_help_routine(Window* w, Ref<Unit> unit, int x, int y, int mode);

// --- Tanks (tank_window.cpp) ---

// The window routine of tanks: AUTOBUY, BUY, AUTOSELL, SELL and, on tanks
// that offer it, AUTOFLOW.
void tank_window_routine(Window* w, Ref<Unit> tank, int x, int y, int mode);
// An "AUTOFLOW" button; 1 when it was clicked and the unit's autoflow routine
// was called to switch its automatic flow over.
int autoflow_button(Window* w, Ref<Unit> unit, int x, int y);

// --- The "Tank Status" window (tank_status_window.cpp) ---

inline constexpr int TANK_STATUS_FLAGS = WF_FILL | WF_TITLE_TEXT;  // no close box
// The colours of the headings "Emergency" (tanks that ran over) and "Urgent"
// (tanks that ran empty).
inline constexpr int TANK_STATUS_EMERGENCY_COLOUR = 3;
inline constexpr int TANK_STATUS_URGENT_COLOUR = 4;
inline constexpr int TANK_STATUS_WIDTH = 240;
inline constexpr int TANK_STATUS_HEIGHT = 112;

// The window while it is open, else null.
extern Window* tank_status_window;
// Creates the window (or brings it to the front), then updates it.
void tank_status_show();
// Closes the window when the tank status list is empty, else marks it for a
// full repaint.
void tank_status_update();
int tank_status_handler(Window* w, int message, int a, int b);
// The tank whose line lies at screen point (sx, sy) of the Tank Status
// window; null for a heading, another window or no line.
Ref<Unit> tank_status_tank_at(int sx, int sy);
// Forgets the window without touching it (tests, after windows_reset).
void tank_status_window_reset();

// Forgets every unit window without touching the windows (tests, after
// windows_reset).
void unit_windows_reset();

}  // namespace bh
