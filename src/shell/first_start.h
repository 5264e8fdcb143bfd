// The guided first start: the first time the default refinery runs (no saved
// scenario, no recording played), a note beside the Crude Unit says how to
// get crude flowing, pointing at it. A click on the note closes it, and it
// goes by itself once crude flows or another scenario is loaded.
#pragma once

namespace bh {

struct Window;

// Opens the note beside the Crude Unit where a view shows it.
void first_start_note_open();
// The open note, or null.
Window* first_start_note();
// A recording or a playback under way closes the note, so that what is
// recorded never depends on it; so do crude flowing into the Crude Unit and
// another scenario loaded (the main loop calls this every turn).
void first_start_note_check();
// Forgets the note (tests).
void first_start_reset();

}  // namespace bh
