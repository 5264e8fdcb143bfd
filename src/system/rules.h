// The rules the player's input follows. The game keeps its first rules where
// they are the game and follows today's habits where they were the machine's
// limits. Every habit that differs from the first rules is one named rule
// below, with the rules version that brought it; the code asks for the rule
// by name where the behaviour lives (`rule_on(RULE_MAX_SPEED)`).
//
// A recording says which rules version it was made under, and plays back
// under that version, so its clicks and keys still pick what they picked: a
// recording made before a habit existed never sees it. The list is append
// only. A rule is never removed, renumbered or moved to another version; a
// new habit is a new row at the end with a new version, RULES_NEWEST moves
// up to it, and a recording made under it proves it.
#pragma once

#include <string>

namespace bh {

enum Rule : int {
    // A quick click on a menu title or a list's button leaves the list open
    // for a click on an entry (press, drag and release still works).
    RULE_CLICK_OPENS_LISTS,
    // A number field is entered with its value selected: the first character
    // typed takes its place, an editing key keeps it.
    RULE_NUMBER_FIELD_SELECTED,
    // Enter closes a message, as its one button does.
    RULE_ENTER_CLOSES_MESSAGE,
    // Save As has Save and Cancel buttons.
    RULE_SAVE_AS_BUTTONS,
    // Esc and the close box leave Save As without writing.
    RULE_SAVE_AS_CLOSE_CANCELS,
    // Quit, Load New and Load Old ask before changed work is thrown away.
    RULE_ASK_BEFORE_DISCARD,
    // The speed list offers Max (Pause moves down a row).
    RULE_MAX_SPEED,
    // The Options menu lists Autosave.
    RULE_AUTOSAVE_ENTRY,
    // The Reports list offers Trends after the reports.
    RULE_TRENDS_ENTRY,
    // The Operating Plan menu offers Advisor.
    RULE_ADVISOR_ENTRY,
    // The Advisor plans the crude unit's cut points (APPLY sets them), the
    // crude in the tank and both markets, and its window shows the market
    // and the figures behind the plan.
    RULE_ADVISOR_PLANS_CUTS,
    // The edit view opens on the Crude Unit, where a new player begins (a
    // recording's map clicks depend on where the view starts).
    RULE_VIEW_OPENS_ON_CRUDE_UNIT,
    // One click closes a recording's note while it plays back.
    RULE_CLICK_CLOSES_NOTE,
    // A question's buttons answer to their first letters (L for "Load New").
    RULE_QUESTION_LETTERS,
    // Load New starts the new refinery on 1 January 1992.
    RULE_LOAD_NEW_FIRST_DAY,
    // Picking a speed while paused also resumes.
    RULE_SPEED_RESUMES,
    // A recording name that cannot be used is told on the screen (too long,
    // no such recording); Ctrl-P finds a recording named without ".rec".
    RULE_TELL_RECORDING_NAMES,
    // External events come at Max speed too, as often a simulated day as at
    // the other speeds (the accident reports open while it runs).
    RULE_EVENTS_AT_MAX,
    // A dragged flow bar's result depends only on where it is let go, not on
    // how many pointer moves the machine delivered on the way.
    RULE_BAR_WHERE_RELEASED,
    // The Trends window keeps every legend entry in reach: its rows close up
    // in a short window, which is never made shorter than they need.
    RULE_TRENDS_LEGEND_FITS,
    // Load Old shows its list a page at a time, with rows for the pages
    // before and after, when more files are there than one page holds.
    RULE_LOAD_OLD_PAGES,
    // The File menu offers Challenges after Load New (the entries below it
    // move down a row).
    RULE_CHALLENGES_ENTRY,
    // The map view's Units, Tanks and Streams buttons open sortable lists of
    // the plant's units, tanks and streams.
    RULE_MAP_LISTS,
    // The menu bar's status box shows the refinery's cash and the day's
    // profit while it is not showing a recording or a playback.
    RULE_MONEY_IN_SIGHT,
    // A still pointer on a unit window's neighbour box, or on a unit's
    // picture in the edit view or the map, names the unit.
    RULE_TOOLTIPS,
    // With a menu open, the pointer brought onto another title of the menu
    // bar (or a press there) opens that menu in its place; Left and Right
    // open the menu beside it, wrapping.
    RULE_MENUS_SLIDE,
    // Up and Down in a list pass over its greyed entries.
    RULE_ARROWS_SKIP_GREYED,
    // Enter answers a two-button question with its second button, the one
    // that throws nothing away ("Cancel", "No"), drawn in a heavier frame.
    RULE_QUESTION_DEFAULT,
    // A value a field refuses says why, in a line under the field, beside
    // the beep; a decimal point in a whole-number field is refused so.
    RULE_REFUSALS_SAY_WHY,
    // A text field entered from the keys has its text selected: the first
    // character typed takes its place, an editing key keeps it.
    RULE_TEXT_FIELD_SELECTED,
    // Save says "Saved NAME" in the menu bar's status box.
    RULE_SAVE_SAYS_SAVED,
    // Save writes the scenario in play (the one loaded or last saved as),
    // and the next start carries on from the scenario last saved or loaded.
    RULE_SAVE_SCENARIO_IN_PLAY,
    // A double-click on a flow bar opens a number field with its rate: Enter
    // sets the typed rate as a drag to it would, Esc leaves it as it was.
    RULE_TYPED_RATES,
    // Accident reports and tank alarms go into a dated news list (Windows >
    // News, and a mark on the menu bar while one is unread).
    RULE_NEWS_LOG,
    // At Ultra and Max an accident report waits in the news list instead of
    // opening over the player's work (unless the player asks for them).
    RULE_QUIET_REPORTS,
    // Tank Status comes up behind the window being worked, not over it.
    RULE_TANK_STATUS_BEHIND,
    // A click on the menu bar's money opens "Money": the cash, and the profit
    // of the day, the month and the year.
    RULE_MONEY_WINDOW,
    // The Trends legend has a last entry, "Cash".
    RULE_TRENDS_CASH,
    // A click on the Trends plot reads out the date and each shown line's
    // value under it.
    RULE_TRENDS_READOUT,
    // The Trends plot stands in panes, one for each unit of measure shown,
    // each with its own value axis.
    RULE_TRENDS_AXES,
    // The Trends window opens with the span and the lines last chosen, from
    // the player's settings.
    RULE_TRENDS_REMEMBERED,
    // The speed list offers to pause by itself at the end of the day, the
    // month or the year (rows after Max; Pause moves down three rows).
    RULE_PAUSE_AT_DATE,
    // The Options menu lists Display: the window's scale and full screen.
    RULE_DISPLAY_ENTRY,
    // A still pointer names more: the menu bar's clock (the full date and the
    // speed), a tank's gauge in a unit window and its line in Tank Status
    // (the tank's name and level), a stream's flow bar (its material, ends
    // and flow), and units in windows below the top one.
    RULE_MORE_TOOLTIPS,
    // On a screen too short for it (640 x 350), Save As closes up its parts
    // so that its Save and Cancel buttons are on the screen.
    RULE_SAVE_AS_FITS,
    RULE_COUNT
};

struct RuleRow {
    Rule rule;
    int version;       // the rules version that brought it
    const char* name;  // for messages and the trace log
};

// Version 0 is the first rules: no named rule is on.
inline constexpr int RULES_FIRST = 0;
inline constexpr int RULES_NEWEST = 11;

// In the enum's order, one row a rule.
inline constexpr RuleRow RULE_ROWS[RULE_COUNT] = {
    {RULE_CLICK_OPENS_LISTS, 1, "a click opens a list"},
    {RULE_NUMBER_FIELD_SELECTED, 1, "number fields select their value"},
    {RULE_ENTER_CLOSES_MESSAGE, 1, "Enter closes a message"},
    {RULE_SAVE_AS_BUTTONS, 1, "Save As has Save and Cancel"},
    {RULE_SAVE_AS_CLOSE_CANCELS, 1, "Esc leaves Save As without writing"},
    {RULE_ASK_BEFORE_DISCARD, 1, "a question before work is thrown away"},
    {RULE_MAX_SPEED, 1, "the speed Max"},
    {RULE_AUTOSAVE_ENTRY, 1, "Options > Autosave"},
    {RULE_TRENDS_ENTRY, 1, "Reports > Trends"},
    {RULE_ADVISOR_ENTRY, 1, "Operating Plan > Advisor"},
    {RULE_ADVISOR_PLANS_CUTS, 2, "the Advisor plans cut points and both markets"},
    {RULE_VIEW_OPENS_ON_CRUDE_UNIT, 3, "the edit view opens on the Crude Unit"},
    {RULE_CLICK_CLOSES_NOTE, 3, "a click closes a played note"},
    {RULE_QUESTION_LETTERS, 3, "a question's buttons answer to their first letter"},
    {RULE_LOAD_NEW_FIRST_DAY, 3, "Load New starts on 1 January 1992"},
    {RULE_SPEED_RESUMES, 3, "picking a speed resumes"},
    {RULE_TELL_RECORDING_NAMES, 3, "recording names are told and found"},
    {RULE_EVENTS_AT_MAX, 3, "accidents at Max speed"},
    {RULE_BAR_WHERE_RELEASED, 3, "a flow bar's drag ends where it is let go"},
    {RULE_TRENDS_LEGEND_FITS, 3, "every Trends legend entry in reach"},
    {RULE_LOAD_OLD_PAGES, 4, "Load Old in pages"},
    {RULE_CHALLENGES_ENTRY, 5, "File > Challenges"},
    {RULE_MAP_LISTS, 6, "the map's Units, Tanks and Streams lists"},
    {RULE_MONEY_IN_SIGHT, 6, "cash and the day's profit on the menu bar"},
    {RULE_TOOLTIPS, 6, "names under a still pointer"},
    {RULE_MENUS_SLIDE, 7, "menus open on a slide and on Left and Right"},
    {RULE_ARROWS_SKIP_GREYED, 7, "the arrows skip greyed entries"},
    {RULE_QUESTION_DEFAULT, 7, "Enter answers a question's safe button"},
    {RULE_REFUSALS_SAY_WHY, 7, "a refused value says why"},
    {RULE_TEXT_FIELD_SELECTED, 7, "text fields select their text"},
    {RULE_SAVE_SAYS_SAVED, 7, "Save says Saved NAME"},
    {RULE_SAVE_SCENARIO_IN_PLAY, 7, "Save writes the scenario in play"},
    {RULE_TYPED_RATES, 8, "a flow bar's rate typed"},
    {RULE_NEWS_LOG, 8, "the news list of accidents and tank alarms"},
    {RULE_QUIET_REPORTS, 8, "accident reports wait at Ultra and Max"},
    {RULE_TANK_STATUS_BEHIND, 8, "Tank Status behind the window being worked"},
    {RULE_MONEY_WINDOW, 9, "the money line opens Money"},
    {RULE_TRENDS_CASH, 9, "the cash as a Trends line"},
    {RULE_TRENDS_READOUT, 9, "a click on Trends reads its values"},
    {RULE_TRENDS_AXES, 9, "Trends has an axis per unit"},
    {RULE_TRENDS_REMEMBERED, 9, "Trends remembers its span and lines"},
    {RULE_PAUSE_AT_DATE, 10, "pause at the end of a day, month or year"},
    {RULE_DISPLAY_ENTRY, 10, "Options > Display"},
    {RULE_MORE_TOOLTIPS, 10, "names of the clock, the tanks and lower windows"},
    {RULE_SAVE_AS_FITS, 11, "Save As fits a 640 x 350 screen"},
};

// Whether the rule is on under the rules version in force.
bool rule_on(Rule rule);

// The rules version in force: RULES_NEWEST unless a playback set another.
int rules_version();

// Puts `version` in force. A version newer than this program knows is
// refused (false, with a message for the player in `problem`) and the rules
// in force stay as they were: its habits cannot be guessed.
bool set_rules_version(int version, std::string* problem = nullptr);

// The newest rules again (start-up, the end of a playback, tests).
void rules_reset();

// A playback that ends puts the newest rules back in force, but what it left
// on the screen keeps the look of the rules it ran under, so that its last
// picture is what it was when it was made. The recorder notes that version
// (-1: no playback has ended). rule_drawn(rule) answers whether what the
// rule brought is drawn: under the rules in force, and not after a playback
// made before it.
void rules_note_played(int version);
int rules_last_played();
bool rule_drawn(Rule rule);

}  // namespace bh
