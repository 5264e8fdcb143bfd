// Unit windows: one window per unit or tank, with flow bars for its streams,
// its neighbours, its picture and its parameters, drawn and hit-tested by the
// same code.
#pragma once

#include "sim/model.h"
#include "ui/window.h"

namespace bh {

inline constexpr int UNIT_WINDOW_SLOTS = 20;

// Drawing mode bits of unit_window_draw and the unit-type window routines.
enum : int { UW_BARS = 1, UW_GAUGES = 2, UW_FULL = 4 };

// 1 when a window was opened; 0 when the unit's window was already open (it
// is then brought to the front).
int open_unit_window(Ref<Unit> unit);
void close_unit_window(Window* w);
// Before a scenario is saved, loaded or replaced.
void close_all_unit_windows();

}  // namespace bh
