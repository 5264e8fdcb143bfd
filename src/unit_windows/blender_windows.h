// The blenders' parts of their unit windows: the automatic flow switch of
// the jet, diesel and fuel oil blenders, and the gasoline blender's recipe
// and grade controls.
#pragma once

#include "sim/model.h"
#include "ui/window.h"

namespace bh {

// Window routines of the unit-type rows 3, 12, 13 and 14.
void gasoline_blender_window(Window* w, Ref<Unit> unit, int x, int y, int mode);
void simple_blender_window(Window* w, Ref<Unit> unit, int x, int y, int mode);

// Fills the window slots of the four blenders' rows.
void register_blender_windows();

// Where the gasoline blender's recipe pop-up of `items` rows stands on the
// screen (x, y) when the window asks for it at `below` (under its RECIPE
// button, whose right edge is at `beside_x`): there when it fits; else
// beside the button, moved up so that its last row stays on the screen
// (never above the menu bar). Beside rather than over the button, so that
// the release of a quick click on the button still falls outside the list.
struct PopupPlace {
    int x = 0, y = 0;
};
PopupPlace recipe_popup_place(PopupPlace below, int beside_x, int items);

}  // namespace bh
