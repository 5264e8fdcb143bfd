// Whether the running scenario holds work that no file holds: what the File
// menu asks about before it throws the scenario away.
#pragma once

namespace bh {

// True when anything a save would write (the store's bytes) differs from the
// scenario as it was last saved, loaded or made afresh, or when the clock has
// moved on since (simulated time changes the refinery even where the store
// shows nothing of it yet).
bool scenario_changed();
// The running scenario, as it stands, is the one in a file: the player saved
// or loaded it, or it was just made. Only those call this; a write the
// player did not ask for (a copy kept aside) leaves the question as it was.
void scenario_mark_saved();
// Forgets the mark: everything counts as changed (tests).
void scenario_changes_reset();

}  // namespace bh
