#include "shell/menu_bar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "host/host.h"
#include "record/recorder.h"
#include "shell/autosave.h"
#include "shell/challenge_play.h"
#include "shell/display_options.h"
#include "shell/scenario_dialogs.h"
#include "shell/sound.h"
#include "sim/clock.h"
#include "sim/date_text.h"
#include "sim/default_refinery.h"
#include "sim/history.h"
#include "sim/model.h"
#include "sim/report_figures.h"
#include "sim/scenario_changes.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "system/events.h"
#include "system/fatal.h"
#include "system/rules.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"
#include "unit_windows/news_log.h"
#include "unit_windows/unit_window.h"
#include "views/views.h"

namespace bh {

namespace {

// ---- The bar ---------------------------------------------------------------------

struct Title {
    // Left edge in pixels, which is also where the key handler puts the mouse for its pretend
    // click.
    int x;
    const char* text;
    int key;
};
// In the order of TITLES, because draw_bar passes the array index to open_menu.
enum : int { TITLE_FILE, TITLE_OPTIONS, TITLE_REFINERY, TITLE_WINDOWS, TITLE_PAUSE };
// The titles touch each other at 8 pixels a character: " File " starts at 8 and takes 48, so "
// Options " starts at 56, and " Pause " ends at 280 + 56 = 336, which is TITLES_END. A changed
// text moves every x after it.
constexpr std::array<Title, 5> TITLES = {{
    {8, " File ", KEY_ALT_F},
    {56, " Options ", KEY_ALT_O},
    {128, " Refinery ", KEY_ALT_R},
    {208, " Windows ", KEY_ALT_W},
    {280, " Pause ", KEY_ALT_P},
}};

constexpr int BAR_HEIGHT = 16;
constexpr int BAR_GREY = 8;
constexpr int BAR_WHITE = 15;
constexpr int BAR_BLACK = 0;
constexpr int TITLES_END = 336;   // the grey run from here to the clock
constexpr int STATUS_LEFT = 288;  // from the right edge of the screen
constexpr int STATUS_RIGHT = 216;
constexpr int PLAYBACK_RIGHT = 224;
constexpr int CLOCK_LEFT = 176;
// The cash and the day's profit fill the status box and the grey up to the clock.
constexpr std::size_t MONEY_CHARS = (STATUS_LEFT - CLOCK_LEFT) / 8 - 1;

// Menus stand 8 pixels from the text on either side.
constexpr int PAD = 8;
constexpr char CHECK_MARK = 127;

// ---- Menus ---------------------------------------------------------------------

// File.
constexpr int FILE_X = 8, FILE_Y = 16, FILE_LEVELS = 1;
enum : int {
    FILE_ABOUT,
    FILE_PRINT,
    FILE_LOAD_OLD,
    FILE_LOAD_NEW,
    FILE_CHALLENGES,  // only under its rule; without it the rows below move up
    FILE_SAVE,
    FILE_SAVE_AS,
    FILE_RECORDING,
    FILE_PLAY,
    FILE_QUIT,
    FILE_ENTRIES
};
constexpr const char* MAKE_RECORDING = "Make Recording    Ctrl-R";
constexpr const char* QUIT_RECORDING = "Quit Recording    Ctrl-R";
constexpr const char* PLAY_RECORDING = "Play Recording    Ctrl-P";

// Options.
constexpr int OPTIONS_X = 56, OPTIONS_Y = 16;
enum : int {
    OPT_BULLDOZE,
    OPT_SOUND,
    OPT_SPEED,
    OPT_COMPLEXITY,
    OPT_ANIMATION,
    OPT_AUTOSAVE,
    OPT_DISPLAY,  // only under its rule
    OPT_ENTRIES
};
constexpr int SOUND_X = 192, SOUND_Y = 32;
constexpr int SPEED_X = 192, SPEED_Y = 48;
constexpr int ANIMATION_X = 192, ANIMATION_Y = 80;
constexpr int AUTOSAVE_X = 192, AUTOSAVE_Y = 96;
constexpr int DISPLAY_X = 192, DISPLAY_Y = 112;
// The Display list's rows of window sizes, at most (a screen of 5120 × 2880
// holds scale 5).
constexpr int DISPLAY_SCALES = 8;

struct SpeedRow {
    const char* text;
    int choice;
    std::int16_t seconds;
    std::int16_t steps_per_tick;  // 0: one step every few ticks
};
constexpr std::array<SpeedRow, 5> SPEEDS = {{
    {" Normal", SPEED_CHOICE_NORMAL, SPEED_NORMAL, 0},
    {" Ultra", SPEED_CHOICE_ULTRA, SPEED_ULTRA, 0},
    {" Fast", SPEED_CHOICE_FAST, SPEED_FAST, 0},
    {" Slow", SPEED_CHOICE_SLOW, SPEED_SLOW, 0},
    {" Max", SPEED_CHOICE_MAX, SPEED_NORMAL, MAX_STEPS_PER_TICK},
}};
constexpr const char* SPEED_PAUSE = " Pause";
// Between Max and Pause, where a fast run stops by itself (one at a time;
// picked again, it is taken off).
struct PauseAtRow {
    const char* text;
    std::int16_t pause_at;
    const char* tip;  // the clock's name tells it so
};
constexpr std::array<PauseAtRow, 3> PAUSE_AT_ROWS = {{
    {" Pause at Day's End", PAUSE_AT_DAY, "the day's end"},
    {" Pause at Month's End", PAUSE_AT_MONTH, "the month's end"},
    {" Pause at Year's End", PAUSE_AT_YEAR, "the year's end"},
}};
constexpr int MAX_SPEED_ROWS =
    static_cast<int>(SPEEDS.size()) + 1 + static_cast<int>(PAUSE_AT_ROWS.size());

// Refinery.
constexpr int REFINERY_X = 128, REFINERY_Y = 16;
// The same order as REFINERY_TEXTS, whose index is the answer refinery_menu switches on.
enum : int {
    REF_AUTO_REFINE,
    REF_SALES,
    REF_SPECS,
    REF_FEEDSTOCK,
    REF_OPERATING_PLAN,
    REF_EVALUATION,
    REF_BUDGET,
    REF_EVENTS,
    REF_ENTRIES
};
constexpr std::array<const char*, REF_ENTRIES> REFINERY_TEXTS = {
    " Auto-Refine",
    " Sales Forecast",
    " Product Specifications",
    " Feedstock/Supply Availabilities & Costs",
    " Operating Plan",
    " Evaluation",
    " Budget",
    " External Events",
};
// Level with the Operating Plan row: 16 + 4 × 16 = 80. Evaluation, Budget and External Events
// below follow the same sum with rows 5, 6 and 7.
constexpr int PLAN_X = 280, PLAN_Y = 80;
enum : int { PLAN_CRUDE, PLAN_RECIPES, PLAN_RATES, PLAN_ADVISOR };
constexpr int CRUDE_X = 400, CRUDE_Y = 80, CRUDE_OPENS_ASSAY = 2;
constexpr int EVALUATION_X = 280, EVALUATION_Y = 96;
constexpr int BUDGET_X = 280, BUDGET_Y = 112;
constexpr int EVENTS_X = 280, EVENTS_Y = 128, EVENTS_LEVELS = 2;
// The report and budget lists put back their own area and the Refinery list's.
constexpr int REPORT_LEVELS = 2;

// Windows.
constexpr int WINDOWS_X = 208, WINDOWS_Y = 16;
// Only the first three rows have names. The other four of the 7 are disabled in windows_menu.
enum : int { WIN_MAP, WIN_EDIT, WIN_UNIT, WIN_ENTRIES = 7 };
constexpr int UNIT_X = 288, UNIT_Y = 48;

// The leading space is the cell checked_list replaces with the check mark. On is answer 0 and Off
// is answer 1.
constexpr const char* ON_OFF[] = {" On", " Off"};

// ---- Helpers ---------------------------------------------------------------------

// A list of texts that begin with a space, the `checked` one (if any) showing
// the check mark in place of that space while the list is up, and
// `also_checked` too (a list of two settings). The texts are copied, so the
// tables never change and nothing is left marked.
int checked_list(int x, int y, int levels, const char* const* texts, int count, int checked,
                 const bool* disabled = nullptr, int also_checked = -1) {
    constexpr int MAX_ROWS = 10;
    constexpr int MAX_TEXT = 48;
    char rows[MAX_ROWS][MAX_TEXT] = {};
    PopupItem items[MAX_ROWS];
    if (count > MAX_ROWS) count = MAX_ROWS;
    for (int i = 0; i < count; ++i) {
        std::strncpy(rows[i], texts[i], MAX_TEXT - 1);
        if ((i == checked || i == also_checked) && rows[i][0] == ' ') rows[i][0] = CHECK_MARK;
        items[i] = PopupItem{rows[i], static_cast<std::int16_t>(disabled && disabled[i] ? 1 : 0)};
    }
    return popup_list(screen_window, x, y, levels, items, count, PAD, PAD);
}

// The pause flag exists twice, for the menus and for the clock. Changing it through here keeps the
// two equal and makes it exactly 0 or 1.
void set_pause(int paused) {
    menu_settings().paused = paused ? 1 : 0;
    sim_clock().clock_paused = static_cast<std::int16_t>(menu_settings().paused);
}

// ---- Commands --------------------------------------------------------------------

// Quit's question, which closing the window asks too.
constexpr const char* QUIT_QUESTION = "Quit without saving it?";
constexpr const char* QUIT_BUTTON = "Quit";

void file_menu() {
    const bool recording = is_recording();
    const bool playing = is_playing();
    const PopupItem all[FILE_ENTRIES] = {
        {"About Barrelhaven", 0},
        {"Print", 1},
        {"Load Old", 0},
        {"Load New", 0},
        {"Challenges", 0},
        {"Save", 0},
        {"Save As", 0},
        {recording ? QUIT_RECORDING : MAKE_RECORDING, static_cast<std::int16_t>(playing)},
        {PLAY_RECORDING, static_cast<std::int16_t>(recording || playing)},
        {"Quit              Ctrl-X", 0},
    };
    // Without the Challenges entry the list is the first rules' one.
    const bool challenges = rule_on(RULE_CHALLENGES_ENTRY);
    PopupItem items[FILE_ENTRIES];
    int count = 0;
    for (int i = 0; i < FILE_ENTRIES; ++i)
        if (i != FILE_CHALLENGES || challenges) items[count++] = all[i];
    int pick = popup_list(screen_window, FILE_X, FILE_Y, FILE_LEVELS, items, count, PAD, PAD);
    if (!challenges && pick >= FILE_CHALLENGES) ++pick;
    switch (pick) {
        case FILE_ABOUT:
            about_box();
            break;
        case FILE_LOAD_OLD:
            load_old_dialog();
            // Also after a cancel: the views are made afresh for what is loaded.
            views_rebuild();
            break;
        case FILE_LOAD_NEW:
            if (!may_discard_scenario("Start a new refinery without saving it?", "Load New"))
                break;
            challenge_play_stop();
            close_all_unit_windows();
            new_scenario();
            // A new refinery has no file yet: Save writes "barhav.dat".
            set_scenario_in_play("");
            // A new refinery begins where the game begins, not at the old
            // one's date.
            if (rule_on(RULE_LOAD_NEW_FIRST_DAY)) clock_restart_calendar();
            scenario_mark_saved();
            views_rebuild();
            break;
        case FILE_CHALLENGES:
            challenges_menu();
            break;
        case FILE_SAVE:
            save_scenario();
            break;
        case FILE_SAVE_AS:
            save_as_dialog();
            break;
        case FILE_RECORDING:
            if (recording)
                stop_recording();
            else
                start_recording();
            break;
        case FILE_PLAY:
            start_playback(nullptr);
            break;
        case FILE_QUIT:
            // With autosave on the work is not lost on the way out: the
            // question says where it goes (no longer than the first line, so
            // the box and its buttons stand where they stood).
            if (!may_discard_scenario(menu_settings().autosave
                                          ? "Quit? Autosave keeps it in " + autosave_next_file() + "."
                                          : std::string(QUIT_QUESTION),
                                      QUIT_BUTTON))
                break;
            fatal_error("\nEnd Barrelhaven\n");
        default:
            break;
    }
}

void speed_list() {
    MenuSettings& s = menu_settings();
    // A recording made before Max existed chose Pause as the fifth row: under
    // the first rules the list is the old one, so it still does.
    const int speeds = rule_on(RULE_MAX_SPEED) ? static_cast<int>(SPEEDS.size())
                                               : static_cast<int>(SPEEDS.size()) - 1;
    // The stops at a date stand between the speeds and Pause, which stays
    // the last row (Up from Normal still reaches it).
    const int stops = rule_on(RULE_PAUSE_AT_DATE) ? static_cast<int>(PAUSE_AT_ROWS.size()) : 0;
    const int pause_row = speeds + stops;
    const char* texts[MAX_SPEED_ROWS];
    int checked = -1;
    for (int i = 0; i < speeds; ++i) {
        texts[i] = SPEEDS[static_cast<std::size_t>(i)].text;
        if (SPEEDS[static_cast<std::size_t>(i)].choice == s.speed_choice) checked = i;
    }
    int stop_checked = -1;
    for (int i = 0; i < stops; ++i) {
        const PauseAtRow& p = PAUSE_AT_ROWS[static_cast<std::size_t>(i)];
        texts[speeds + i] = p.text;
        if (p.pause_at == sim_clock().pause_at) stop_checked = speeds + i;
    }
    texts[pause_row] = SPEED_PAUSE;
    if (s.paused) checked = pause_row;
    const int answer =
        checked_list(SPEED_X, SPEED_Y, 1, texts, pause_row + 1, checked, nullptr, stop_checked);
    if (answer == pause_row) {
        s.paused = s.paused ? 0 : 1;
    } else if (answer >= speeds) {
        // The speed and the pause stay as they are: the stop waits ahead,
        // until it is picked again.
        const std::int16_t chosen =
            PAUSE_AT_ROWS[static_cast<std::size_t>(answer - speeds)].pause_at;
        sim_clock().pause_at =
            sim_clock().pause_at == chosen ? std::int16_t{PAUSE_AT_NONE} : chosen;
    } else if (answer >= 0) {
        const SpeedRow& row = SPEEDS[static_cast<std::size_t>(answer)];
        s.speed_choice = row.choice;
        sim_clock().seconds_per_step = row.seconds;
        sim_clock().steps_per_tick = row.steps_per_tick;
        // A speed picked is a speed to run at.
        if (rule_on(RULE_SPEED_RESUMES)) s.paused = 0;
    }
    // Whatever was chosen, the clock follows the one pause flag.
    set_pause(s.paused);
}

// The window's sizes the screen holds, then Full Screen; the one in force
// is ticked.
void display_list() {
    const int scales = std::min(display_max_scale(), DISPLAY_SCALES);
    char rows[DISPLAY_SCALES + 1][24] = {};
    const char* texts[DISPLAY_SCALES + 1] = {};
    for (int k = 1; k <= scales; ++k)
        std::snprintf(rows[k - 1], sizeof rows[k - 1], " Window %d x %d", 640 * k, 480 * k);
    std::snprintf(rows[scales], sizeof rows[scales], " Full Screen");
    for (int i = 0; i <= scales; ++i) texts[i] = rows[i];
    const bool full = host().fullscreen();
    const int checked = full ? scales : host().window_scale() - 1;
    const int answer = checked_list(DISPLAY_X, DISPLAY_Y, 1, texts, scales + 1, checked);
    if (answer == scales)
        display_choose_fullscreen(!full);
    else if (answer >= 0)
        display_choose_scale(answer + 1);
}

void options_menu() {
    MenuSettings& s = menu_settings();
    const PopupItem items[OPT_ENTRIES] = {
        {"Auto-Bulldoze", 1}, {"Sound", static_cast<std::int16_t>(s.sound_available ? 0 : 1)},
        {"Speed", 0},         {"Game Complexity", 1},
        {"Animation", 0},     {"Autosave", 0},
        {"Display", 0},
    };
    // A recording made before there was autosave plays back with the menu
    // it was made with.
    const int entries = rule_on(RULE_DISPLAY_ENTRY)    ? OPT_ENTRIES
                        : rule_on(RULE_AUTOSAVE_ENTRY) ? OPT_DISPLAY
                                                       : OPT_AUTOSAVE;
    bool animation_off = false;
    switch (popup_list(screen_window, OPTIONS_X, OPTIONS_Y, 0, items, entries, PAD, PAD)) {
        case OPT_SOUND:
            // The setting in force is ticked, as in the other lists.
            switch (checked_list(SOUND_X, SOUND_Y, 1, ON_OFF, 2, s.sound ? 0 : 1)) {
                case 0:
                    s.sound = 1;
                    sound_on();
                    break;
                case 1:
                    s.sound = 0;
                    sound_off();
                    break;
                default:
                    break;
            }
            break;
        case OPT_SPEED:
            speed_list();
            break;
        case OPT_ANIMATION:
            switch (checked_list(ANIMATION_X, ANIMATION_Y, 1, ON_OFF, 2, s.animation ? 0 : 1)) {
                case 0:
                    s.animation = 1;
                    break;
                case 1:
                    animation_off = true;
                    break;
                default:
                    break;
            }
            break;
        case OPT_DISPLAY:
            display_list();
            break;
        case OPT_AUTOSAVE:
            switch (checked_list(AUTOSAVE_X, AUTOSAVE_Y, 1, ON_OFF, 2, s.autosave ? 0 : 1)) {
                case 0:
                    s.autosave = 1;
                    break;
                case 1:
                    s.autosave = 0;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    restore_areas(1);  // the Options list's own area
    if (animation_off && menu_hooks().anim_off) menu_hooks().anim_off();
}

void operating_plan() {
    const PopupItem items[] = {
        {"Crude Selection", 0},
        {"Blender Recipes", 0},
        {"Rates/Conditions", 1},
        {"Advisor", 0},
    };
    const MenuHooks& h = menu_hooks();
    // A recording made before the advisor existed played the list without
    // it (Up from the first entry still reaches the third).
    const int entries = rule_on(RULE_ADVISOR_ENTRY) ? PLAN_ADVISOR + 1 : PLAN_ADVISOR;
    switch (popup_list(screen_window, PLAN_X, PLAN_Y, 0, items, entries, PAD, PAD)) {
        case PLAN_CRUDE:
            if (h.crude_selection)
                h.crude_selection(screen_window, CRUDE_X, CRUDE_Y, CRUDE_OPENS_ASSAY);
            break;
        case PLAN_RECIPES:
            if (h.blender_recipes) h.blender_recipes();
            break;
        case PLAN_ADVISOR:
            restore_all_areas();  // the menus come down before the window opens
            if (h.advisor) h.advisor();
            break;
        default:
            break;
    }
}

void refinery_menu() {
    RefineryRecord* r = the_refinery();
    // Read before the list goes up, and used both for the check mark and for the new value, its
    // opposite. With no refinery it counts as off.
    const int auto_refine = r ? r->auto_refine : 0;
    const MenuHooks& h = menu_hooks();
    // The areas hold what the screen showed before the menus came up, so putting them back after
    // the window opened would paint over it.
    auto open_after_restore = [](void (*window)()) {
        restore_all_areas();
        if (window) window();
    };
    switch (checked_list(REFINERY_X, REFINERY_Y, 0, REFINERY_TEXTS.data(), REF_ENTRIES,
                         auto_refine ? REF_AUTO_REFINE : -1)) {
        case REF_AUTO_REFINE:
            // The setting and the refinery's own record get the same value. The record is what the
            // check mark is read from next time, and it is skipped when there is no refinery.
            set_auto_refine(auto_refine ? 0 : 1);
            if (r) r->auto_refine = static_cast<std::int16_t>(auto_refine ? 0 : 1);
            win_invalidate_all();
            break;
        case REF_SALES:
            open_after_restore(h.sales_forecast);
            break;
        case REF_SPECS:
            open_after_restore(h.product_specifications);
            break;
        case REF_FEEDSTOCK:
            open_after_restore(h.feedstock_supply);
            break;
        case REF_OPERATING_PLAN:
            operating_plan();
            break;
        case REF_EVALUATION:
            if (h.evaluation)
                h.evaluation(screen_window, EVALUATION_X, EVALUATION_Y, REPORT_LEVELS);
            break;
        case REF_BUDGET:
            if (h.budget) h.budget(screen_window, BUDGET_X, BUDGET_Y, REPORT_LEVELS);
            break;
        case REF_EVENTS: {
            // Closing the list without a choice gives a negative answer, which matches neither
            // test below, so events stay as they are.
            const int answer = checked_list(EVENTS_X, EVENTS_Y, EVENTS_LEVELS, ON_OFF, 2,
                                            menu_settings().external_events ? 0 : 1);
            restore_all_areas();
            if (answer == 0 && h.events_on) h.events_on();
            if (answer == 1 && h.events_off) h.events_off();
            break;
        }
        default:
            break;
    }
    // Takes down what the cases left up, or the list itself after no choice. Several cases have
    // restored everything already, so this must stay harmless when no area is left.
    restore_all_areas();
}

// The first unit in the chain that shows this picture.
Ref<Unit> unit_with_picture(int picture) {
    // Follows the `next` links from the head of the chain until a null reference. When several
    // units share a picture, the earliest in the chain is found.
    const RefineryRecord* r = the_refinery();
    if (!r) return Ref<Unit>::null();
    for (Ref<Unit> u = r->units; u; u = get(u)->next)
        if (get(u)->picture == picture) return u;
    return Ref<Unit>::null();
}

void unit_list() {
    // The order of the names is the order of the picture numbers, which start at 1: " Crude Unit "
    // is answer 0 and picture 1, " Hydrogen Plant " is answer 11 and picture 12. Sorting or
    // inserting names would open the wrong units.
    const int answer = popup_strings(
        screen_window, UNIT_X, UNIT_Y, 1,
        {" Crude Unit ", " FCC Unit ", " Hydrocracker ", " Alkylation Plant ", " Jet Hydrofiner ",
         " Diesel Hydrofiner ", " FCC Feed Hydrofiner ", " Catalytic Reformer ",
         " Gasoline Blender ", " Sulfur Plant ", " Asphalt Plant ", " Hydrogen Plant "});
    if (answer < 0) return;
    // When the refinery has no unit with that picture, nothing opens.
    if (const Ref<Unit> u = unit_with_picture(answer + 1)) open_unit_window(u);
}

void windows_menu() {
    const PopupItem all[WIN_ENTRIES] = {
        {"Map", 0},  {"Edit", 0},     {"Unit", 0},   {"Close", 1},
        {"Hide", 1}, {"Position", 1}, {"Resize", 1},
    };
    // The news list's entry follows Unit; without its rule the list is the
    // first rules' one.
    const bool news = rule_on(RULE_NEWS_LOG);
    PopupItem items[WIN_ENTRIES + 1];
    int count = 0;
    for (int i = 0; i < WIN_ENTRIES; ++i) {
        items[count++] = all[i];
        if (i == WIN_UNIT && news) items[count++] = PopupItem{"News", 0};
    }
    int pick = popup_list(screen_window, WINDOWS_X, WINDOWS_Y, 0, items, count, PAD, PAD);
    if (news && pick == WIN_UNIT + 1) {
        restore_areas(1);
        news_window_open();
        return;
    }
    if (news && pick > WIN_UNIT) --pick;
    switch (pick) {
        case WIN_MAP:
            map_view_show();
            break;
        case WIN_EDIT:
            edit_view_show();
            break;
        case WIN_UNIT:
            unit_list();
            break;
        default:
            break;
    }
    restore_areas(1);
}

void open_menu(int title) {
    switch (title) {
        case TITLE_FILE:
            file_menu();
            break;
        case TITLE_OPTIONS:
            options_menu();
            break;
        case TITLE_REFINERY:
            refinery_menu();
            break;
        case TITLE_WINDOWS:
            windows_menu();
            break;
        case TITLE_PAUSE:
            // Pause has no list: the title itself switches the flag, and the bar is invalidated so
            // that the button is drawn in its other look.
            set_pause(menu_settings().paused ? 0 : 1);
            win_invalidate(screen_window);
            break;
        default:
            break;
    }
}

// A title's look: pressed while its menu is up, else plain.
void draw_title(Window* w, int title, bool pressed) {
    const Title& t = TITLES[static_cast<std::size_t>(title)];
    draw_text_button(w, t.x, 0, t.text, pressed, BAR_WHITE, BAR_GREY, BAR_BLACK, BAR_WHITE);
}

// A title's menu, and under today's rules the menus its lists slide to:
// each is opened in the place of the one before until one ends the chain.
void run_menus(Window* w, int title) {
    if (title == TITLE_PAUSE) {
        open_menu(title);
        return;
    }
    std::array<WinRect, TITLE_PAUSE> rects{};
    for (int i = 0; i < TITLE_PAUSE; ++i) {
        const Title& t = TITLES[static_cast<std::size_t>(i)];
        const int x = w->origin_x + t.x;
        rects[static_cast<std::size_t>(i)] =
            WinRect{x, w->origin_y, x + 8 * static_cast<int>(std::strlen(t.text)),
                    w->origin_y + BAR_HEIGHT};
    }
    menu_titles_begin(rects.data(), TITLE_PAUSE, title);
    for (;;) {
        open_menu(title);
        const int next = menu_title_asked();
        if (next < 0) break;
        restore_all_areas();
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        draw_title(w, title, false);
        draw_title(w, next, true);
        paint_mode = PAINT_NONE;
        menu_title_opened(next);
        title = next;
    }
    menu_titles_end();
}

// ---- Drawing ---------------------------------------------------------------------

}  // namespace

std::string money_line(double cash, double profit) {
    std::string per_day = money_text(profit);
    per_day.erase(per_day.find('$'), 1);
    if (profit >= 0) per_day.insert(0, "+");
    const std::string cash_text = money_text(cash) + " ";
    // A space before the clock: the profit gives up its decimals first,
    // then its "/d".
    if (cash_text.size() + per_day.size() + 2 > MONEY_CHARS) {
        const std::size_t dot = per_day.find('.');
        if (dot != std::string::npos) per_day.erase(dot, per_day.size() - 1 - dot);
    }
    std::string line = cash_text + per_day + "/d";
    if (line.size() > MONEY_CHARS) line.resize(line.size() - 2);
    return line;
}

namespace {

// A note for the status box and the tick it goes at.
struct StatusNote {
    std::string text;
    std::uint64_t until = 0;
};
StatusNote g_note;
constexpr std::size_t NOTE_CHARS = (STATUS_LEFT - CLOCK_LEFT) / 8;

bool note_shown() {
    if (g_note.text.empty()) return false;
    if (ticks_seen() < g_note.until) return true;
    g_note = StatusNote{};
    return false;
}

// Under today's rules; and a playback made before them leaves the bar as
// those rules drew it, so its last picture is what it was when it was made.
bool money_shown() {
    return rule_drawn(RULE_MONEY_IN_SIGHT);
}

// While the news list has lines the player has not seen, a red mark stands
// after the titles (a click on it opens the list); where the bar has room,
// with the newest line's text.
constexpr int NEWS_MARK_COLOUR = 4;
constexpr const char* NEWS_MARK = "!";

void draw_news_mark(Window* w) {
    if (!rule_on(RULE_NEWS_LOG)) return;
    const int end = screen_width - STATUS_LEFT;
    draw_fill(w, TITLES_END, 0, end, BAR_HEIGHT, BAR_GREY);
    if (news_unseen() == 0 || news_items().empty()) return;
    // A white "!" on red, in sight beside the grey titles.
    draw_fill(w, TITLES_END + 2, 2, TITLES_END + 14, BAR_HEIGHT - 2, NEWS_MARK_COLOUR);
    draw_text(w, TITLES_END + 4, 4, NEWS_MARK, BAR_WHITE);
    const std::size_t room = static_cast<std::size_t>(end - TITLES_END) / 8;
    if (room >= 12) {
        const std::string line = news_items().front().text.substr(0, room - 3);
        draw_text(w, TITLES_END + 20, 4, line.c_str(), BAR_WHITE);
    }
}

void draw_status_and_clock(Window* w) {
    const int W = screen_width;
    draw_news_mark(w);
    // Grey up to the clock: what a note left there goes with it.
    draw_fill(w, W - STATUS_LEFT, 0, W - CLOCK_LEFT, BAR_HEIGHT, BAR_GREY);
    if (note_shown()) {
        // A note (what Save wrote) stands over the box and the grey up to
        // the clock for a moment, in the box's own white.
        draw_fill(w, W - STATUS_LEFT, 0, W - CLOCK_LEFT, BAR_HEIGHT, BAR_WHITE);
        draw_text(w, W - STATUS_LEFT, 4, g_note.text.c_str(), BAR_BLACK);
    } else if (is_recording()) {
        draw_fill(w, W - STATUS_LEFT, 0, W - STATUS_RIGHT, BAR_HEIGHT, BAR_WHITE);
        draw_text(w, W - STATUS_LEFT, 4, "Recording", BAR_BLACK);
    } else if (is_playing()) {
        draw_fill(w, W - STATUS_LEFT, 0, W - PLAYBACK_RIGHT, BAR_HEIGHT, BAR_WHITE);
        draw_text(w, W - STATUS_LEFT, 4, "Playback", BAR_BLACK);
    } else if (money_shown()) {
        const std::string money = money_line(history_cash(history()), profit_per_day());
        draw_fill(w, W - STATUS_LEFT, 0, W - CLOCK_LEFT, BAR_HEIGHT, BAR_GREY);
        draw_text(w, W - STATUS_LEFT, 4, money.c_str(), BAR_WHITE);
    }
    // Today a click on the money opens the window of the cash and the
    // profits; also while the box says "Recording" or "Playback", so that a
    // recorded click does in playback what it did.
    if ((paint_mode & PAINT_HIT_TEST) && rule_on(RULE_MONEY_WINDOW) && menu_hooks().money) {
        hit_flag = 0;
        draw_fill(w, W - STATUS_LEFT, 0, W - CLOCK_LEFT, BAR_HEIGHT, BAR_GREY);
        if (take_hit()) {
            menu_hooks().money();
            return;
        }
        hit_flag = 0;
    }
    char text[DATE_TEXT_BYTES];
    format_date_time(text, sizeof text);
    const int cells = static_cast<int>(std::strlen(text)) + 1;
    draw_fill(w, W - CLOCK_LEFT, 0, W - CLOCK_LEFT + 8 * cells, BAR_HEIGHT, BAR_GREY);
    draw_text(w, W - CLOCK_LEFT, 4, text, BAR_WHITE);
}

void draw_bar(Window* w) {
    win_set_origin(w, ORIGIN_CONTENT);
    draw_fill(w, 0, 0, 8, BAR_HEIGHT, BAR_GREY);
    for (int i = 0; i < static_cast<int>(TITLES.size()); ++i) {
        const Title& t = TITLES[static_cast<std::size_t>(i)];
        // " Pause " looks pressed while paused; its pressed look is the plain one.
        const bool inverted = i == TITLE_PAUSE && menu_settings().paused;
        if (draw_text_button(w, t.x, 0, t.text, inverted, BAR_WHITE, BAR_GREY, BAR_BLACK,
                             BAR_WHITE)) {
            run_menus(w, i);
            return;
        }
    }
    draw_fill(w, TITLES_END, 0, screen_width - CLOCK_LEFT, BAR_HEIGHT, BAR_GREY);
    if (rule_on(RULE_NEWS_LOG) && news_unseen() > 0) {
        draw_fill(w, TITLES_END, 0, screen_width - STATUS_LEFT, BAR_HEIGHT, BAR_GREY);
        if (take_hit()) {
            news_window_open();
            return;
        }
    }
    draw_status_and_clock(w);
}

}  // namespace

// A full draw and a click both go through draw_bar. A redraw renews only the status label and the
// clock, so a change to the look of a title needs MSG_DRAW.
int menu_bar_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
            draw_bar(w);
            return 0;
        case MSG_REDRAW:
            win_set_origin(w, ORIGIN_CONTENT);
            draw_status_and_clock(w);
            return 0;
        case MSG_KEY:
            for (const Title& t : TITLES) {
                if (t.key != key_code) continue;
                // The key acts exactly as a click on its title. The menu's
                // own keys (an Esc that closed a dialog, say) must not reach
                // the top window after it as if they were this key.
                const int code = key_code, count = key_count;
                // The left edge of the title, one pixel down in the 16-pixel bar: Alt+O becomes a
                // click at 56, 1, which is inside " Options " and no other title.
                mouse_x = t.x;
                mouse_y = 1;
                paint_mode = PAINT_HIT_TEST;
                hit_flag = 0;
                draw_bar(w);
                // Hit testing ends here, and the hit flag is cleared as well, so that code running
                // later does not take the pretend click for a real one.
                paint_mode = PAINT_NONE;
                hit_flag = 0;
                key_code = code;
                key_count = count;
                return 0;
            }
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

// Sets the menus' side only. The step length, steps per tick and pause flag in sim_clock() are not
// written here.
void menu_defaults() {
    MenuSettings& s = menu_settings();
    s.external_events = 0;
    s.animation = 1;
    s.sound = 1;
    sound_on();
    s.speed_choice = SPEED_CHOICE_NORMAL;
    s.paused = 0;
    s.autosave = 1;
}

void menu_bar_clock_changed() {
    win_invalidate_content(screen_window);
}

std::string menu_bar_tip(int x, int y) {
    // The clock's part of the bar, to the screen's right edge.
    if (y < 0 || y >= BAR_HEIGHT || x < screen_width - CLOCK_LEFT || x >= screen_width) return {};
    // Asked every tick while the pointer rests there: made again only when
    // the day, the speed, the pause or the stop changes.
    struct Made {
        std::int64_t day = -1;
        int speed = 0, paused = 0, pause_at = 0;
        std::string tip;
    };
    static Made made;
    const Made now{sim_clock().sim_seconds / 86400,
                   menu_settings().speed_choice,
                   menu_settings().paused,
                   sim_clock().pause_at,
                   {}};
    if (now.day == made.day && now.speed == made.speed && now.paused == made.paused &&
        now.pause_at == made.pause_at)
        return made.tip;
    made = now;
    std::string speed = "Normal";
    for (const SpeedRow& row : SPEEDS)
        if (row.choice == now.speed) speed = row.text + 1;
    speed += " speed";
    const char* stop = nullptr;
    for (const PauseAtRow& row : PAUSE_AT_ROWS)
        if (row.pause_at == now.pause_at) stop = row.tip;
    made.tip = full_date_text(sim_clock().sim_seconds) + "; ";
    if (now.paused) {
        made.tip += "paused (" + speed + (stop ? std::string(", to ") + stop : "") + ")";
    } else {
        made.tip += speed;
        if (stop) made.tip += std::string(", pausing at ") + stop;
    }
    return made.tip;
}

void menu_bar_clock_stopped() {
    menu_settings().paused = 1;
    win_invalidate(screen_window);
}

void save_scenario() {
    close_all_unit_windows();
    std::string reason;
    const std::string file = save_file();
    if (obj_save_checked(file.c_str(), &reason)) {
        scenario_mark_saved();
        set_scenario_in_play(file == DEFAULT_SCENARIO_FILE ? std::string() : file);
        menu_status_note("Saved " + saved_name(file));
    } else {
        message_box("Cannot save " + file + ": " + reason);
    }
}

void menu_status_note(const std::string& text) {
    if (!rule_on(RULE_SAVE_SAYS_SAVED)) return;
    g_note.text = text.substr(0, NOTE_CHARS);
    g_note.until = ticks_seen() + STATUS_NOTE_TICKS;
    if (screen_window) win_invalidate_content(screen_window);
}

std::string menu_status_note_shown() {
    return note_shown() ? g_note.text : std::string();
}

void menu_status_note_reset() {
    g_note = StatusNote{};
}

void window_close_request() {
    // A second request while the question is up means it.
    static bool asking = false;
    if (asking) fatal_error("\nEnd Barrelhaven\n");
    // With autosave on, the way out keeps the work in an autosave.
    if (!menu_settings().autosave) {
        asking = true;
        const bool go = may_discard_scenario(QUIT_QUESTION, QUIT_BUTTON);
        asking = false;
        if (!go) return;
    }
    fatal_error("\nEnd Barrelhaven\n");
}

}  // namespace bh
