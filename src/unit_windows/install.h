// The unit windows' part of start-up: each unit type's window routine into
// the unit-type table, and the windows the menus open from here (the crude
// choice, the blenders' recipes) into the menu hooks.
#pragma once

namespace bh {

void unit_windows_install();

}  // namespace bh
