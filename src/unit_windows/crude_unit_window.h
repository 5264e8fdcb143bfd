// The crude unit's own part of its unit window (row 4 of the unit-type table).
#pragma once

#include "sim/model.h"
#include "ui/window.h"

namespace bh {

// The window routine: HELP, NEXT CRUDE, the next and current crudes' names,
// the cut chart with its draggable boundaries and the cutpoint list.
void crude_unit_window_routine(Window* w, Ref<Unit> u, int x, int y, int mode);
// Puts it in the crude unit's row (before the generic routine fills the rest).
void register_crude_unit_window();

}  // namespace bh
