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
#include <string>

#include "record/record_reader.h"
#include "system/events.h"

namespace bh {

struct Window;

inline constexpr int RECORD_NAME_BYTES = 20;  // at most 19 characters
inline constexpr int MAX_DELAY = 65535;  // delays are one 16-bit word
// A note shown during playback closes by itself after this many ticks (about
// thirty seconds).
inline constexpr int NOTE_SHOW_TICKS = 546;

// Whether a recording or a playback is under way (a note being typed or shown
// included): what the menu bar's status box shows.
bool is_recording();
bool is_playing();

inline constexpr const char* RECORDING_EXTENSION = ".rec";
inline constexpr const char* BAD_RECORDING_NAME =
    "A recording name may hold only letters, digits, - and _.";
inline constexpr const char* LONG_RECORDING_NAME =
    "A recording name may have at most 15 characters.";

// The file a typed recording name stands for: the name with ".rec" (typed or
// not), in the current folder. False, with the player's message in `problem`,
// for anything but a plain name (no folder, no other extension, no game file).
bool recording_file_name(const std::string& typed, std::string* file, std::string* problem);

// Ctrl-R: asks for a file name ("Recording Filename:"), refuses with a message
// what is no plain name, confirms before overwriting, and starts recording.
void start_recording();
// Closes the recording; one that captured nothing leaves no file.
void stop_recording();
// Writes one consumed entry (called by wait_event while recording).
void record_event(const InputEvent& e);
// With a name (the command line) plays that file; with null asks for one.
// Answers whether playback started.
bool start_playback(const char* name);
// The input rules version a recording begins under (its first record's, the
// first rules when it names none or cannot be read): a playback from the
// start opens the plant views as they opened when it was made.
int recording_opening_rules(const char* name);
void stop_playback();
// Stages the next recorded entry and posts it when its time has come; 1 when
// it posted a mouse entry, else 0.
int playback_feed();
// Ctrl-N while recording: type a note and place it on the screen.
void record_note();

// Whether a playback has stopped advancing: nothing was fed for
// PLAYBACK_STALL_TICKS ticks although no record waits for its time (a wait
// that never lets playback feed). The way out tells it on standard error, and
// playback_stalled_at_exit() says so afterwards (fuzz targets, soak runs).
inline constexpr int PLAYBACK_STALL_TICKS = 364;
bool playback_stalled();
bool playback_stalled_at_exit();

// The window that shows notes during playback (null when none plays).
Window* playback_note_window();

// Puts the recorder and the operator log into control_hooks(), and the
// recorder's close into shutdown_hooks() (start-up).
void recorder_install();
// Closes any open file, keeping what was recorded (every way out calls this).
void recorder_shutdown();
void recorder_reset();  // tests

}  // namespace bh
