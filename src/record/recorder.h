// Recording the player's input to a file and playing it back.
//
// Every mouse event and key that the program consumes is written with the
// number of timer ticks since the one before; playback feeds the same events
// back into the input ring with the same spacing. Notes placed while recording
// pop up during playback.
//
// Recording and playback are independent: each has its own file and its own
// count of ticks, so a recording can be made while another one plays.
#pragma once

#include <cstdint>

#include "system/events.h"

namespace bh {

struct Window;

// Record tags. Every word of a recording is 16-bit little-endian.
enum : std::uint16_t {
    REC_MOUSE = 0x100,      // what, state, x, y, delay
    REC_MOVE = 0x101,       // x, y, delay (what 1, state 0)
    REC_KEY = 0x102,        // key code, count, delay
    REC_NOTE = 0x20,        // x, y, length, 0, 0, delay, 0, then length bytes of text
    REC_NOTE_FIXED = 0x10,  // x, y, 0, 0, 0, delay, 0, 520 bytes of text, 12 skipped
    REC_RAW_MOUSE = 1,      // words 1 to 7 of a mouse entry, the delay in word 6
    REC_RAW_KEY = 4,        // words 1 to 7 of a key entry, the delay in word 6
};

// Whole record sizes in bytes, tag included (a REC_NOTE adds its text).
inline constexpr int REC_MOUSE_BYTES = 12;
inline constexpr int REC_MOVE_BYTES = 8;
inline constexpr int REC_KEY_BYTES = 8;
inline constexpr int REC_NOTE_HEADER_BYTES = 16;
inline constexpr int REC_NOTE_FIXED_BYTES = 548;
inline constexpr int REC_RAW_BYTES = 16;

inline constexpr int RECORD_NAME_BYTES = 20;  // at most 19 characters
inline constexpr int NOTE_LINES = 10;
inline constexpr int NOTE_LINE_BYTES = 52;  // at most 50 characters
inline constexpr int NOTE_LINE_CHARS = 50;
inline constexpr int MAX_DELAY = 65535;  // delays are one 16-bit word
// A note shown during playback closes by itself after this many ticks (about
// thirty seconds).
inline constexpr int NOTE_SHOW_TICKS = 546;

// Whether a recording or a playback is under way (a note being typed or shown
// included): what the menu bar's status box shows.
bool is_recording();
bool is_playing();

// Ctrl-R: asks for a file name ("Recording Filename:"), confirms before
// overwriting, and starts recording.
void start_recording();
// Closes the recording; one that captured nothing leaves no file.
void stop_recording();
// Writes one consumed entry (called by wait_event while recording).
void record_event(const InputEvent& e);
// With a name (the command line) plays that file; with null asks for one.
// Answers whether playback started.
bool start_playback(const char* name);
void stop_playback();
// Stages the next recorded entry and posts it when its time has come; 1 when
// it posted a mouse entry, else 0.
int playback_feed();
// Ctrl-N while recording: type a note and place it on the screen.
void record_note();

// The window that shows notes during playback (null when none plays).
Window* playback_note_window();

// Puts the recorder and the operator log into control_hooks(), and the
// recorder's close into shutdown_hooks() (start-up).
void recorder_install();
// Closes any open file, keeping what was recorded (every way out calls this).
void recorder_shutdown();
void recorder_reset();  // tests

}  // namespace bh
