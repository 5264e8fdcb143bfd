// The two views of the plant: the edit view (the tiled picture at full size,
// with its tools) and the map view (the whole plant at a quarter of the size).
#pragma once

#include "ui/window.h"

namespace bh {

extern Window* edit_view;  // "Barrelhaven Edit"; null before the views exist
extern Window* map_view;   // "Barrelhaven Map"

// Start-up: the plant tiles and the tile map.
void views_load_tiles();
// Creates (or creates anew, for the scenario now in the store) the map view,
// then the edit view, and brings the edit view to the front.
void views_rebuild();
// The Windows menu: raises a view that is open but not on top, opens a closed one.
void map_view_show();
void edit_view_show();
// Marks both views for a full repaint (a unit window closed).
void views_invalidate();

}  // namespace bh
