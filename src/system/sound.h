// The game's sounds: a beep when a typed value is refused, an alarm when
// something goes wrong in the plant. They go to the machine's sound output
// (a generated tone, no sample files); without one the game is silent.
#pragma once

namespace bh {

// Opens the machine's sound output; answers whether it has one.
bool sound_open();
// Silences and closes it.
void sound_close();

// The Options menu's Sound On and Off: while off, nothing sounds.
void sound_set_on(bool on);
bool sound_is_on();

// One short beep; a refusal sounds two.
void sound_beep();
// The alarm: an accident, a tank running over. Three falling pairs of tones,
// unlike any beep.
void sound_alarm();

// Beep and alarm tones, for tests and hosts that want to tell them apart.
inline constexpr int BEEP_HZ = 880;
inline constexpr int BEEP_MS = 90;
inline constexpr int ALARM_HIGH_HZ = 1175;
inline constexpr int ALARM_LOW_HZ = 784;
inline constexpr int ALARM_TONE_MS = 140;
inline constexpr int ALARM_PAIRS = 3;

// Sound on again (tests).
void sound_reset();

}  // namespace bh
