#include "shell/scenario_dialogs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/safe_file.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "shell/autosave.h"
#include "shell/challenge_play.h"
#include "shell/menu_bar.h"
#include "sim/history.h"
#include "sim/model.h"
#include "sim/scenario_changes.h"
#include "sim/scenario_file.h"
#include "store/store.h"
#include "system/events.h"
#include "system/rules.h"
#include "system/settings.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/popup.h"
#include "ui/window.h"
#include "unit_windows/unit_window.h"

namespace bh {

namespace {

constexpr int NAME_BYTES = 14;
constexpr int SUMMARY_BYTES = 80;
constexpr int TEXT_BYTES = SCENARIO_LINES * SCENARIO_LINE_BYTES;  // 510
static_assert(sizeof(RefineryRecord::scenario_name) == NAME_BYTES);
static_assert(sizeof(RefineryRecord::scenario_summary) == SUMMARY_BYTES);
static_assert(sizeof(RefineryRecord::scenario_text) == TEXT_BYTES);

// A text of a record or a file may lack its zero: take at most `chars`
// characters of it and clear the rest of the buffer.
void copy_text(char* to, std::size_t size, const char* from, std::size_t chars) {
    std::memset(to, 0, size);
    std::memcpy(to, from, strnlen(from, std::min(chars, size - 1)));
}

// A message line may hold this many characters and still fit the screen.

// ---- Save As -------------------------------------------------------------------

constexpr const char* SAVE_AS_TITLE = "Save As";
constexpr int SAVE_AS_WIDTH = 464;
constexpr int SAVE_AS_HEIGHT = 352;
constexpr int SAVE_AS_FIELDS = 2 + SCENARIO_LINES;
constexpr const char* BAD_NAME = "A scenario name may hold only letters, digits, - and _.";
constexpr const char* AUTOSAVE_NAME = "The name autosave is the game's own: choose another.";

struct SaveAs {
    char name[NAME_BYTES] = {};
    char summary[SUMMARY_BYTES] = {};
    char text[TEXT_BYTES] = {};
    FormField fields[SAVE_AS_FIELDS];
};
SaveAs g_save;

void set_field(FormField& f, int x, int y, int width, char* buffer) {
    f = FormField{};
    f.x = static_cast<std::int16_t>(x);
    f.y = static_cast<std::int16_t>(y);
    f.width = static_cast<std::int16_t>(width);
    f.value = buffer;
    f.result = buffer;
    f.kind = FIELD_TEXT;
}

struct RecordTexts {
    char name[NAME_BYTES];
    char summary[SUMMARY_BYTES];
    char text[TEXT_BYTES];
};

RecordTexts record_texts(const RefineryRecord& r) {
    RecordTexts t;
    std::memcpy(t.name, r.scenario_name, NAME_BYTES);
    std::memcpy(t.summary, r.scenario_summary, SUMMARY_BYTES);
    std::memcpy(t.text, r.scenario_text, TEXT_BYTES);
    return t;
}

void set_record_texts(RefineryRecord& r, const RecordTexts& t) {
    std::memcpy(r.scenario_name, t.name, NAME_BYTES);
    std::memcpy(r.scenario_summary, t.summary, SUMMARY_BYTES);
    std::memcpy(r.scenario_text, t.text, TEXT_BYTES);
}

}  // namespace

std::string scenario_file_for_name(const std::string& name) {
    const std::string wanted = name + ".dat";
    // The start-up scenario in any case is the start-up scenario, which only
    // its own name reaches (start-up and Save); Load Old never lists it.
    if (same_ignoring_case(wanted, DEFAULT_SCENARIO_FILE)) return DEFAULT_SCENARIO_FILE;
    // File names are told apart without regard to case, as on the system the
    // game was made for: a file of that name in another case is the one meant.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
        const std::string file = e.path().filename().string();
        if (same_ignoring_case(file, wanted)) return file;
    }
    return wanted;
}

namespace {

std::string g_in_play;

}  // namespace

const std::string& scenario_in_play() {
    return g_in_play;
}

void set_scenario_in_play(const std::string& file) {
    g_in_play = file;
    if (rule_on(RULE_SAVE_SCENARIO_IN_PLAY)) setting_put(LAST_SCENARIO_SETTING, file);
}

void scenario_in_play_reset() {
    g_in_play.clear();
}

std::string save_file() {
    if (!rule_on(RULE_SAVE_SCENARIO_IN_PLAY) || g_in_play.empty()) return DEFAULT_SCENARIO_FILE;
    return g_in_play;
}

std::string saved_name(const std::string& file) {
    return ends_with_ignoring_case(file, ".dat") ? file.substr(0, file.size() - 4) : file;
}

bool continue_last_scenario(std::string* problem) {
    g_in_play.clear();
    if (!rule_on(RULE_SAVE_SCENARIO_IN_PLAY)) return false;
    const std::string last = setting_text(LAST_SCENARIO_SETTING, "");
    // Only a scenario of this folder by a name Save As could give it: a
    // settings file edited by hand names no other place.
    std::string name, why;
    if (last.empty() || same_ignoring_case(last, DEFAULT_SCENARIO_FILE) ||
        !ends_with_ignoring_case(last, ".dat") ||
        !scenario_name_ok(saved_name(last).c_str(), &name, &why) || name != saved_name(last) ||
        name.empty())
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(last, ec)) return false;  // moved or removed since
    std::string reason;
    if (!obj_load_checked(last.c_str(), &reason)) {
        if (reason.rfind("damaged scenario", 0) == 0) reason = "damaged scenario";
        if (problem)
            *problem = "Cannot carry on from " + last + ": " + reason + "\n" +
                       DEFAULT_SCENARIO_FILE + " is loaded instead; " + last + " is left as it is.";
        return false;
    }
    g_in_play = last;
    // Its history could not be taken: the player hears why the date is not its own.
    if (problem) *problem = history_take_load_problem();
    return true;
}

namespace {

// Writes the scenario under `name` with the dialog's texts. A failed write is
// reported, the record keeps its old texts and the old file stays.
bool save_as(const std::string& name) {
    RefineryRecord* r = the_refinery();
    if (!r) return false;
    const RecordTexts before = record_texts(*r);
    RecordTexts after;
    copy_text(after.name, NAME_BYTES, name.c_str(), SCENARIO_NAME_CHARS);
    std::memcpy(after.summary, g_save.summary, SUMMARY_BYTES);
    std::memcpy(after.text, g_save.text, TEXT_BYTES);
    set_record_texts(*r, after);
    close_all_unit_windows();
    const std::string file = scenario_file_for_name(name);
    std::string reason;
    if (obj_save_checked(file.c_str(), &reason)) {
        scenario_mark_saved();
        // Save writes it from now on, and the next start carries on from it.
        set_scenario_in_play(file);
        menu_status_note("Saved " + saved_name(file));
        return true;
    }
    set_record_texts(*r, before);
    message_box("Cannot save " + file + ": " + reason);
    return false;
}

// Under today's rules the dialog writes only when asked to: "Save" writes,
// asking first before it replaces a file; "Cancel", Esc and the close box
// leave without writing. (Under the first rules closing it writes.)
constexpr int SAVE_AS_BUTTON_Y = 312;

// Where the dialog's parts stand. On a screen too short for the dialog
// (640 x 350) today's rules close them up, so that Save and Cancel are on
// the screen; the fields keep their widths and their order.
struct SaveAsLayout {
    int height, summary_label, summary, text_label, text, buttons;
};
constexpr SaveAsLayout SAVE_AS_TALL = {SAVE_AS_HEIGHT, 52, 80, 116, 144, SAVE_AS_BUTTON_Y};
constexpr SaveAsLayout SAVE_AS_SHORT = {312, 44, 60, 84, 104, 272};
// The content's top on the screen, under the menu bar and the title bar.
constexpr int SAVE_AS_CONTENT_TOP = 2 * MENU_BAR_HEIGHT;

const SaveAsLayout& save_as_layout() {
    const bool short_screen = screen_height < SAVE_AS_CONTENT_TOP + SAVE_AS_HEIGHT;
    return short_screen && rule_on(RULE_SAVE_AS_FITS) ? SAVE_AS_SHORT : SAVE_AS_TALL;
}
constexpr int SAVE_BUTTON_X = 144;
constexpr int CANCEL_BUTTON_X = 240;
constexpr const char* SAVE_BUTTON = "Save";
constexpr const char* CANCEL_BUTTON = "Cancel";
constexpr const char* NAME_NEEDED = "Type a name for the scenario first.";

// "Save": the name checked, a file of that name replaced only when the player
// says so. Answers whether the dialog is done.
bool save_as_clicked() {
    std::string name, problem;
    if (!scenario_name_ok(g_save.name, &name, &problem) || name.empty()) {
        message_box(name.empty() && problem.empty() ? NAME_NEEDED : problem);
        return false;
    }
    copy_text(g_save.name, NAME_BYTES, name.c_str(), SCENARIO_NAME_CHARS);
    const std::string file = scenario_file_for_name(name);
    // A folder of that name is not replaced but refused by the save.
    std::error_code ec;
    const auto there = std::filesystem::symlink_status(file, ec);
    if (std::filesystem::exists(there) && !std::filesystem::is_directory(there) &&
        ask(("Replace " + file + "?").c_str(), {"Yes", "No"}) != 1)
        return false;
    return save_as(name);
}

int save_as_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            const WinSize c = win_content_size(w);
            draw_text(w, 80, 16, "Name:", 0);
            draw_hline(w, 80, 120, 25, 0);
            draw_box(w, 16, 32, c.width - 16, c.height - 16, 12);
            const SaveAsLayout& l = save_as_layout();
            draw_text(w, 32, l.summary_label, "Short Scenario Descrption:", 0);
            draw_text(w, 32, l.text_label, "Scenario Description:", 0);
            if (rule_on(RULE_SAVE_AS_BUTTONS)) {
                if (dialog_button(w, SAVE_BUTTON_X, l.buttons, SAVE_BUTTON)) {
                    // The question and the messages repaint this window as they
                    // close: meanwhile its form is only drawn, not edited.
                    w->state |= WS_EDITING;
                    const bool saved = save_as_clicked();
                    w->state &= static_cast<std::uint16_t>(~WS_EDITING);
                    if (saved) {
                        win_close(w);
                        win_free_later(w);
                    } else {
                        win_invalidate(w);
                    }
                    return 0;
                }
                if (dialog_button(w, CANCEL_BUTTON_X, l.buttons, CANCEL_BUTTON))
                    return win_default_handler(w, MSG_CLOSE, 0, 0);
            }
            hit_flag = 0;
            edit_form(w, g_save.fields, SAVE_AS_FIELDS);
            return 0;
        }
        case MSG_CLOSE: {
            if (rule_on(RULE_SAVE_AS_CLOSE_CANCELS)) return win_default_handler(w, message, a, b);
            std::string name, problem;
            if (!scenario_name_ok(g_save.name, &name, &problem)) {
                // Nothing is written; the dialog stays with all it holds.
                message_box(problem);
                win_invalidate(w);
                return 0;
            }
            copy_text(g_save.name, NAME_BYTES, name.c_str(), SCENARIO_NAME_CHARS);
            if (!name.empty() && !save_as(name)) {
                win_invalidate(w);
                return 0;
            }
            return win_default_handler(w, message, a, b);
        }
        default:
            return win_default_handler(w, message, a, b);
    }
}

// ---- Load Old ------------------------------------------------------------------

constexpr const char* LOAD_OLD_TITLE = "Load Old";
constexpr int LOAD_OLD_WIDTH = 576;
constexpr const char* LOAD_OLD_HEADING = "File Name    Short Scenario Description";
constexpr const char* NO_FILES = "No Files To Load";
constexpr int LIST_X = 32, LIST_Y = 48;

constexpr const char* EARLIER_PAGE = "            Earlier files";
constexpr const char* LATER_PAGE = "            Later files";

struct LoadOld {
    std::vector<ScenarioFileEntry> entries;
    std::vector<PopupItem> items;
    char no_files[LOAD_OLD_TEXT_BYTES] = {};
    bool listed = false;  // the list ran (it runs once, while the window is first drawn)
    int choice = -1;
    // In pages: the files of each page, then a row for the page before and
    // one for the page after.
    bool paged = false;
    int per_page = 0;
    int page = 0;
    char earlier[LOAD_OLD_TEXT_BYTES] = {};
    char later[LOAD_OLD_TEXT_BYTES] = {};
};
LoadOld* g_load = nullptr;

// The list rows of the page shown now.
void fill_page(LoadOld& s) {
    s.items.clear();
    const int from = s.page * s.per_page;
    const int to = std::min<int>(from + s.per_page, static_cast<int>(s.entries.size()));
    for (int i = from; i < to; ++i)
        s.items.push_back(PopupItem{s.entries[static_cast<std::size_t>(i)].text, 0});
    // The page rows stand where they stood on a full page.
    for (int i = to - from; i < s.per_page; ++i) s.items.push_back(PopupItem{s.no_files, 1});
    s.items.push_back(PopupItem{s.earlier, static_cast<std::int16_t>(s.page == 0)});
    s.items.push_back(
        PopupItem{s.later, static_cast<std::int16_t>(to >= static_cast<int>(s.entries.size()))});
}

int load_old_handler(Window* w, int message, int a, int b) {
    LoadOld& s = *g_load;
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            const WinSize c = win_content_size(w);
            draw_box(w, 16, 16, c.width - 16, c.height - 16, 12);
            draw_text(w, 32, 32, LOAD_OLD_HEADING, 0);
            hit_flag = 0;
            if (s.listed) return 0;
            s.listed = true;
            // The list waits for its answer while the dialog is being drawn.
            for (;;) {
                s.choice = popup_list(w, LIST_X, LIST_Y, -1, s.items.data(),
                                      static_cast<int>(s.items.size()), 8, 8);
                if (!s.paged || s.choice < s.per_page) break;
                // A page row: the list of that page in its place.
                s.page += s.choice == s.per_page ? -1 : 1;
                fill_page(s);
                draw_box(w, 16, 16, c.width - 16, c.height - 16, 12);
                draw_text(w, 32, 32, LOAD_OLD_HEADING, 0);
            }
            if (s.paged && s.choice >= 0) s.choice += s.page * s.per_page;
            win_close(w);
            win_free_later(w);
            return 0;
        }
        case MSG_KEY:
            s.choice = -1;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

bool has_long_description(const RefineryRecord& r) {
    for (int i = 0; i < SCENARIO_LINES; ++i)
        if (r.scenario_text[i * SCENARIO_LINE_BYTES] != '\0') return true;
    return false;
}

// ---- Scenario ------------------------------------------------------------------

constexpr const char* SCENARIO_TITLE = "Scenario";
constexpr int SCENARIO_WIDTH = 464;

int scenario_handler(Window* w, int message, int a, int b) {
    if (message != MSG_DRAW && message != MSG_CLICK && message != MSG_REDRAW)
        return win_default_handler(w, message, a, b);
    win_set_origin(w, ORIGIN_CONTENT);
    const WinSize c = win_content_size(w);
    draw_box(w, 16, 16, c.width - 16, c.height - 16, 12);
    if (const RefineryRecord* r = the_refinery())
        for (int i = 0; i < SCENARIO_LINES; ++i) {
            const char* line = r->scenario_text + i * SCENARIO_LINE_BYTES;
            draw_textn(w, 32, 16 * (i + 2), line,
                       static_cast<int>(strnlen(line, SCENARIO_LINE_CHARS)), 0);
        }
    hit_flag = 0;
    return 0;
}

}  // namespace

bool scenario_name_ok(const char* name, std::string* trimmed, std::string* problem) {
    std::string s(name, strnlen(name, SCENARIO_NAME_CHARS));
    const std::size_t first = s.find_first_not_of(' ');
    s = first == std::string::npos ? std::string()
                                   : s.substr(first, s.find_last_not_of(' ') - first + 1);
    if (trimmed) *trimmed = s;
    if (!plain_name_ok(s)) {
        if (problem) *problem = BAD_NAME;
        return false;
    }
    // An autosave would write over it.
    if (is_autosave_file(s + ".dat")) {
        if (problem) *problem = AUTOSAVE_NAME;
        return false;
    }
    return true;
}

void save_as_dialog() {
    const RefineryRecord* r = the_refinery();
    if (!r) return;
    g_save = SaveAs{};
    // What the fields show is what is written back: the name's bytes 8 to 13
    // and the summary's after its 50 characters are cleared.
    copy_text(g_save.name, NAME_BYTES, r->scenario_name, SCENARIO_NAME_CHARS);
    copy_text(g_save.summary, SUMMARY_BYTES, r->scenario_summary, SCENARIO_SUMMARY_CHARS);
    for (int i = 0; i < SCENARIO_LINES; ++i)
        copy_text(g_save.text + i * SCENARIO_LINE_BYTES, SCENARIO_LINE_BYTES,
                  r->scenario_text + i * SCENARIO_LINE_BYTES, SCENARIO_LINE_CHARS);
    set_field(g_save.fields[0], 136, 12, SCENARIO_NAME_CHARS, g_save.name);
    const SaveAsLayout& l = save_as_layout();
    set_field(g_save.fields[1], 32, l.summary, SCENARIO_SUMMARY_CHARS, g_save.summary);
    for (int i = 0; i < SCENARIO_LINES; ++i)
        set_field(g_save.fields[2 + i], 32, l.text + 16 * i, SCENARIO_LINE_CHARS,
                  g_save.text + i * SCENARIO_LINE_BYTES);
    Window* w = win_create(WF_DIALOG, SAVE_AS_TITLE, 12, &save_as_handler, 16, 64, 160, 288);
    win_centre(w, SAVE_AS_WIDTH, l.height);
    win_run_modal(w);
}

std::vector<ScenarioFileEntry> scenario_file_list() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!ends_with_ignoring_case(name, ".dat") || same_ignoring_case(name, DEFAULT_SCENARIO_FILE))
            continue;
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec)) continue;  // never open a directory or a pipe
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // The autosaves come after the player's own scenarios, so that their
    // places in the list are what they were before there was one; the
    // newest first.
    std::erase_if(names, [](const std::string& n) { return is_autosave_file(n); });
    for (const std::string& a : autosave_files_newest_first()) names.push_back(a);

    std::vector<ScenarioFileEntry> out;
    // Before pages, the list ended at what the screen held.
    const std::size_t most = rule_on(RULE_LOAD_OLD_PAGES) ? names.size() : LOAD_OLD_MAX_FILES;
    for (const std::string& name : names) {
        if (out.size() >= most) break;
        // The magic and the start of the short description, no more; a name
        // that became a pipe since the folder was listed is refused, not waited on.
        std::vector<std::uint8_t> head;
        if (!read_file_bounded(name, SCENARIO_MAGIC_SIZE + SCENARIO_SUMMARY_CHARS, head) ||
            head.size() < SCENARIO_MAGIC_SIZE ||
            std::memcmp(head.data(), SCENARIO_MAGIC, SCENARIO_MAGIC_SIZE) != 0)
            continue;
        char summary[60] = {};
        std::memcpy(summary, head.data() + SCENARIO_MAGIC_SIZE, head.size() - SCENARIO_MAGIC_SIZE);
        // Only what the screen can show.
        for (char& ch : summary)
            if (ch != '\0' &&
                (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126))
                ch = ' ';
        ScenarioFileEntry e;
        e.file = name;
        const std::string shown =
            name.substr(0, std::min<std::size_t>(name.size() - 4, LOAD_OLD_NAME_CHARS));
        std::snprintf(e.text, sizeof e.text, "%-12s%-50.50s", shown.c_str(), summary);
        out.push_back(std::move(e));
    }
    return out;
}

int load_old_page_rows() {
    // The frame's title and box take five rows besides the list.
    return std::clamp(screen_height / 16 - 6, 5, LOAD_OLD_MAX_FILES);
}

void load_old_dialog() {
    LoadOld state;
    state.entries = scenario_file_list();
    const int rows = load_old_page_rows();
    if (rule_on(RULE_LOAD_OLD_PAGES) && static_cast<int>(state.entries.size()) > rows) {
        state.paged = true;
        state.per_page = rows - 2;
        std::snprintf(state.no_files, sizeof state.no_files, "%-62s", "");
        std::snprintf(state.earlier, sizeof state.earlier, "%-62s", EARLIER_PAGE);
        std::snprintf(state.later, sizeof state.later, "%-62s", LATER_PAGE);
        fill_page(state);
    } else {
        for (const ScenarioFileEntry& e : state.entries)
            state.items.push_back(PopupItem{e.text, 0});
    }
    if (state.items.empty()) {
        std::snprintf(state.no_files, sizeof state.no_files, "%-62s", NO_FILES);
        state.items.push_back(PopupItem{state.no_files, 1});
    }
    g_load = &state;
    Window* w = win_create(WF_DIALOG, LOAD_OLD_TITLE, 12, &load_old_handler, 16, 64, 160, 288);
    win_centre(w, LOAD_OLD_WIDTH, 16 * (static_cast<int>(state.items.size()) + 5));
    win_run_modal(w);
    g_load = nullptr;

    if (state.choice < 0 || state.choice >= static_cast<int>(state.entries.size())) return;
    const std::string& file = state.entries[static_cast<std::size_t>(state.choice)].file;
    if (!may_discard_scenario("Load " + file + " without saving it?", "Load Old")) return;
    close_all_unit_windows();
    std::string reason;
    if (!obj_load_checked(file.c_str(), &reason)) {
        // The running scenario stays as it was.
        if (reason.rfind("damaged scenario", 0) == 0) reason = "damaged scenario";
        message_box("Cannot load " + file + ": " + reason);
        return;
    }
    scenario_mark_saved();
    // Save writes the scenario loaded, except an autosave: that is the
    // game's own file, and Save goes on to write "barhav.dat".
    set_scenario_in_play(is_autosave_file(file) ? std::string() : file);
    // A scenario loaded ends the challenge that ran.
    challenge_play_stop();
    // Its history could not be taken: the player hears why the date did not move.
    if (const std::string told = history_take_load_problem(); !told.empty()) message_box(told);
    if (const RefineryRecord* r = the_refinery(); r && has_long_description(*r)) scenario_window();
}

bool may_discard_scenario(const std::string& what_next, const char* go) {
    if (!rule_on(RULE_ASK_BEFORE_DISCARD) || !scenario_changed()) return true;
    const std::string question = "The refinery has changed since it was saved.\n" + what_next;
    return ask(question.c_str(), {go, "Cancel"}) == 1;
}

void scenario_window() {
    const RefineryRecord* r = the_refinery();
    int last = -1;
    if (r)
        for (int i = 0; i < SCENARIO_LINES; ++i)
            if (r->scenario_text[i * SCENARIO_LINE_BYTES] != '\0') last = i;
    Window* w = win_create(WF_DIALOG, SCENARIO_TITLE, 12, &scenario_handler, 16, 64, 160, 288);
    win_centre(w, SCENARIO_WIDTH, 16 * (last + 4));
    win_run_modal(w);
}


}  // namespace bh
