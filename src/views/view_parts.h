// Pieces the files of the plant views share among themselves.
#pragma once

#include "sim/model.h"
#include "ui/window.h"

namespace bh {

// The 4-pixel XOR frame around a unit's picture: its map_rect divided by
// `scale` (1 in the edit view, 4 in the map view). Units without a place on
// the map have none.
void xor_unit_frame(Window* w, const Unit& unit, int scale);
// The frames of every unit whose window is open.
void xor_open_unit_frames(Window* w, int scale);
// Shows pointer shape 0 (arrow), 1 (hand) or 2 (inspection).
void show_pointer_shape(int shape);

// The thumb position (0..10000) of `first` tiles scrolled out of `total`
// when `visible` tiles show; 0 when everything fits.
int thumb_for(int first, int total, int visible);

void edit_view_forget();
void map_view_forget();

}  // namespace bh
