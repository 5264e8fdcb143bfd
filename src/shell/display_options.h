// The window's size and full screen: chosen in Options > Display, remembered
// in the player's settings, and never larger than the screen holds (a window
// whose menu bar stands off the screen cannot be played).
#pragma once

#include <string>

namespace bh {

// The settings' keys.
inline constexpr const char* SCALE_SETTING = "display.scale";
inline constexpr const char* FULLSCREEN_SETTING = "display.fullscreen";

// The largest whole scale of the 640 × 480 picture the screen holds.
int display_max_scale();

// At start-up, after the settings are read: a scale given on the command
// line (0: none) is used for this run, cut to what the screen holds with a
// line on standard error; else the remembered scale (cut silently: the
// screen may be smaller than the one it was chosen on); else the largest.
// Full screen when the command line or the settings ask for it.
void display_start(int command_line_scale, bool command_line_fullscreen);

// Why a scale asked for is cut ("" when it fits): the line standard error gets.
std::string display_scale_cut(int asked, int largest);

// The player's choices: a scale leaves full screen. Both are remembered
// (the settings take nothing while a recording plays back, and a playback
// leaves the player's window as it is).
void display_choose_scale(int scale);
void display_choose_fullscreen(bool on);

}  // namespace bh
