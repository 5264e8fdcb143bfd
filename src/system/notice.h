// Failures the player must hear of (a recording, an autosave or a history
// that could not be written) are told once on the screen, at the next quiet
// moment: when the main wait has nothing queued, never in the middle of the
// code that failed, which may be deep in a save or a tick.
//
// Each notice has a key naming what failed. A failure told under a key is
// not told again until the key is cleared, which the writer does when the
// same write next succeeds: a full disk is told once, not at every midnight.
#pragma once

#include <string>

namespace bh {

// Queues `text` under `key`. A key already told since it was last cleared
// stays quiet; a key still waiting takes the newer text, in its place.
void notice_post(const std::string& key, const std::string& text);

// The write under `key` worked again: a waiting notice of it is dropped (it
// is no longer true) and the next failure is told.
void notice_clear(const std::string& key);

// Whether a notice waits to be shown.
bool notice_waiting();

// Shows the oldest waiting notice through the shower set below, unless
// notices are held or one is on the screen already (its own wait comes
// here too). The input wait calls it at its quiet moments.
void notice_show_next();

// Who puts a notice on the screen (a message box, filled in at start-up).
// Without one, notices wait.
void notice_set_shower(void (*show)(const std::string& text));

// Whether a notice is on the screen now.
bool notice_showing();

// While held (a dialog that must not be covered is open), nothing is shown;
// holds nest.
void notice_hold();
void notice_release();

// Forgets every notice and hold; the shower stays (tests, start-up).
void notice_reset();

}  // namespace bh
