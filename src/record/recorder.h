// Recording the player's input to a file and playing it back.
//
// Every mouse event and key that the program consumes is written with the
// number of timer ticks since the one before; playback feeds the same events
// back into the input ring with the same spacing. Notes placed while recording
// pop up during playback.
#pragma once

#include <cstdint>

#include "ui/events.h"

namespace bh {

// Record tags.
enum : std::uint16_t {
    REC_MOUSE = 0x100,
    REC_MOVE = 0x101,
    REC_KEY = 0x102,
    REC_NOTE = 0x20,
    REC_NOTE_FIXED = 0x10,
    REC_RAW_MOUSE = 1,
    REC_RAW_KEY = 4,
};

inline constexpr int RECORD_NAME_BYTES = 20;  // at most 19 characters
inline constexpr int NOTE_LINES = 10;
inline constexpr int NOTE_LINE_BYTES = 52;    // at most 50 characters

bool is_recording();
bool is_playing();
void start_recording();
void stop_recording();
void record_event(const InputEvent& e);
// With a name (the command line) plays that file; with null asks for one.
void start_playback(const char* name);
void stop_playback();
// 1 when it posted a mouse entry, else 0.
int playback_feed();
void record_note();

// Puts the recorder into control_hooks() (start-up).
void recorder_install();
// Closes any open file, writing what was recorded (every way out calls this).
void recorder_shutdown();
void recorder_reset();  // tests

}  // namespace bh
