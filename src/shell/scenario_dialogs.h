// The File menu's scenario dialogs: Save As (name the scenario, edit its
// descriptions, write it to NAME.dat), Load Old (pick a scenario file of the
// current directory and load it) and Scenario (the long description of the
// scenario just loaded, read-only).
#pragma once

#include <string>
#include <vector>

namespace bh {

inline constexpr int SCENARIO_NAME_CHARS = 8;
inline constexpr int SCENARIO_SUMMARY_CHARS = 50;
inline constexpr int SCENARIO_LINES = 10;
inline constexpr int SCENARIO_LINE_BYTES = 51;
inline constexpr int SCENARIO_LINE_CHARS = 50;
inline constexpr int LOAD_OLD_MAX_FILES = 23;
inline constexpr int LOAD_OLD_NAME_CHARS = 11;  // of the file name shown before its description
inline constexpr int LOAD_OLD_TEXT_BYTES = 70;

void save_as_dialog();
// Runs the list; after a scenario with a long description was loaded, the
// Scenario window.
void load_old_dialog();
void scenario_window();

// Before the running scenario is thrown away (Quit, Load New, Load Old):
// under today's rules, when it changed since it was last saved or loaded,
// asks "The refinery has changed since it was saved." with `what_next` on a
// second line and the buttons `go` and "Cancel". True when it may go.
bool may_discard_scenario(const std::string& what_next, const char* go);

// Checks a Save As name: outer spaces trimmed into `trimmed`; false (and a
// message for the player in `problem`) when it holds anything but letters,
// digits, "-" and "_", or is "autosave" in any case (the autosave's own file).
// An empty name is valid here (it means: do not save).
bool scenario_name_ok(const char* name, std::string* trimmed, std::string* problem);

// The file Save As writes for a scenario name: "NAME.dat", or the file of
// that name already there in another case; "barhav.dat" for the name
// "barhav" in any case, so that every name saved is reached by start-up or
// by Load Old.
std::string scenario_file_for_name(const std::string& name);

// The scenario in play: the file it was loaded from or last saved as; ""
// when none was (a new refinery, a challenge, an autosave loaded: Save never
// writes a file the player did not name).
const std::string& scenario_in_play();
// Keeps `file` as the scenario in play, and in the player's settings as the
// one the next start carries on from (settings frozen by a playback keep
// nothing).
void set_scenario_in_play(const std::string& file);
// Forgets the scenario in play, keeping nothing (tests).
void scenario_in_play_reset();
// The file File > Save writes: under today's rules the scenario in play, else
// (and when none is) "barhav.dat".
std::string save_file();
// The name "Saved NAME" gives a file: its name without ".dat".
std::string saved_name(const std::string& file);

// The settings key of the scenario the next start carries on from.
inline constexpr const char* LAST_SCENARIO_SETTING = "scenario.last";
// At start-up, before the desktop: under today's rules loads the scenario
// last saved or loaded when it is not "barhav.dat" and still there, and makes
// it the scenario in play. Answers whether it was loaded; a file that could
// not be loaded is told in `problem` (the scenario start-up loaded stays).
bool continue_last_scenario(std::string* problem);

// One entry of the Load Old list.
struct ScenarioFileEntry {
    std::string file;                     // the file's own name, loaded as it is
    char text[LOAD_OLD_TEXT_BYTES] = {};  // name and short description as listed
};
// The scenario files of the current directory as Load Old lists them: names
// ending in ".dat" (any case) except "barhav.dat", regular files that begin
// with "OBJDAT", in name order, then the autosaves newest first. Under the
// rules before Load Old had pages the list shows the first 23; since, it
// shows them a page at a time (load_old_page_rows), every one reachable.
std::vector<ScenarioFileEntry> scenario_file_list();

// The rows of a Load Old page on this screen (files and the two page rows):
// 23 where the screen holds them, fewer on a 350-row screen.
int load_old_page_rows();

}  // namespace bh
