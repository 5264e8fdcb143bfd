// The crude choice (which crude the next purchase brings) and the "Crude
// Assay" editor (a crude's name, gravity, sulfur and cuts).
#pragma once

#include "sim/model.h"
#include "ui/window.h"

namespace bh {

// Flag of crude_choice: the chosen crude also opens in the assay editor.
inline constexpr int CRUDE_CHOICE_OPENS_ASSAY = 2;

// " Light ", " Medium ", " Heavy " (the first three of `crudes`) and
// " Custom " (the rest, and "new crude") at (x, y) in w. The chosen crude
// becomes `next_crude`; with `flags` non-zero, or for a new crude, it then
// opens in the assay editor.
void crude_choice(Window* w, int x, int y, int flags);

// Custom crudes the custom list shows at once beside "new crude"; more are
// shown a page at a time.
inline constexpr int CUSTOM_CRUDES_SHOWN = 19;
// "new crude" is offered while `crudes` holds fewer crudes than this (as many
// as the feedstock screen can list) and the store has room for one more.
inline constexpr int NEW_CRUDE_LIMIT = 14;
bool can_make_new_crude();
// Appends a crude named "new name" to `crudes`, with the cut materials of
// `next_crude`'s assay and the standard fractions. Null, changing nothing,
// when can_make_new_crude() says no.
Ref<Material> crude_new();

// Runs the "Crude Assay" editor on the crude, modally. Esc puts back
// everything as it was when the editor opened; the close box keeps every
// edit.
void open_crude_assay(Ref<Material> crude);
int crude_assay_handler(Window* w, int message, int a, int b);

// Cuts the editor handles at most (what the shared field table leaves).
inline constexpr int ASSAY_MAX_CUTS = 32;

// Fills the Operating Plan menu's "Crude Selection" slot.
void register_crude_windows();

}  // namespace bh
