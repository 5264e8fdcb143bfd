// The three planning screens of the Refinery menu: "Sales Forecast",
// "Feedstock/Supply Availabilities & Costs" and "Product Specifications".
//
// Each is a modal window of labels around value fields that edit the
// refinery record and its materials in place: a value is stored the moment it
// is typed, and Esc or the close box simply close the screen.
#pragma once

#include "ui/window.h"

namespace bh {

// The feedstock screen has room in the shared field table (two fields a
// crude and seven more) for this many crude rows at once; when the crudes
// are more than its rows (or than the screen below the menu bar holds), the
// rows scroll through all of them under the window's scroll bar, and the Up
// and Down keys scroll them from the first and last row.
inline constexpr int FEEDSTOCK_MAX_CRUDES = 14;

// Each fills the shared field table, opens its window centred and runs it
// until it is closed.
void sales_forecast_open();
void feedstock_supply_open();
void product_specifications_open();

// The handler every planning screen shares.
int planning_handler(Window* w, int message, int a, int b);

// Fills the Refinery menu's slots of the three screens.
void register_planning_screens();

}  // namespace bh
