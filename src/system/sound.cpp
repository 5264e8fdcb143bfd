/*
 * Passes tones to the host; without one, every call does nothing and sound_open answers false.
 */
#include "system/sound.h"

#include "host/host.h"

namespace bh {

namespace {
// Gates the beep and alarm only; opening or closing the output leaves it unchanged.
bool g_on = true;
}  // namespace

bool sound_open() { return has_host() && host().sound_open(); }

void sound_close() {
    if (has_host()) host().sound_close();
}

void sound_set_on(bool on) { g_on = on; }
bool sound_is_on() { return g_on; }

void sound_beep() {
    if (g_on && has_host()) host().beep(BEEP_HZ, BEEP_MS);
}

void sound_alarm() {
    if (!g_on || !has_host()) return;
    for (int i = 0; i < ALARM_PAIRS; ++i) {
        host().beep(ALARM_HIGH_HZ, ALARM_TONE_MS);
        host().beep(ALARM_LOW_HZ, ALARM_TONE_MS);
    }
}

void sound_reset() { g_on = true; }

}  // namespace bh
