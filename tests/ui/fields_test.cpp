/*
 * Checks field editing, forms, the text prompt and the question box by scripted input. A test
 * queues its keys and mouse presses first, then calls edit_field(), edit_form(), prompt_text() or
 * ask(), which run their own wait and read the script until something in it ends them. Afterwards
 * the test checks the answer, the stored value, the pixels and what is still queued. Key 12
 * (Ctrl-L) in a script calls look_hook(), which lets g_look inspect the screen in the middle of an
 * edit. The rules version is global, so a test that changes it ends by setting RULES_NEWEST.
 */
#include "ui/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/events.h"
#include "system/rules.h"
#include "ui/popup.h"
#include "ui/ui_fixture.h"

namespace bh {
namespace {

constexpr int BS = 8, TAB = 9, ENTER = 13, ESC = 27;
// These keys have no character: the scan code stands in the high byte and the low byte is zero, as
// a PC BIOS gives them. They cannot be mistaken for a typed character, which fits in the low byte.
constexpr int SHIFT_TAB = 0x0F00, UP = 0x4800, DOWN = 0x5000, HOME = 0x4700, END = 0x4F00,
              LEFT = 0x4B00, RIGHT = 0x4D00, INS = 0x5200, DEL = 0x5300;
// In a list of keys: a click on the third character of the field at (16, 16).
constexpr int CLICK_THIRD = -1;

// Lets a test look at the screen from inside a dialog's own wait: Ctrl-L's
// hook runs there.
std::function<void()> g_look;
// A plain function to install as a hook; it passes the call on to g_look, whose lambda can capture
// a test's locals. The check matters because calling an empty std::function throws.
void look_hook() {
    if (g_look) g_look();
}

// Gives each test an open window w, drawn into directly, with sx() and sy() turning window points
// into screen points. The hook for Ctrl-L is installed anew in SetUp, so a test may replace the
// hooks without harming the next.
class FieldsTest : public test::UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        fields_reset();
        machine.set_stall_limit(2000);
        // A plain window whose content starts at (64, 64).
        w = win_create(WF_FILL, "", 12, nullptr, 64, 64, 480, 256);
        win_open(w);
        win_update();
        win_set_origin(w, 2);
        paint_mode = PAINT_DRAW;
        g_look = nullptr;
        control_hooks().log_entry = &look_hook;
    }
    void TearDown() override {
        // Dropped first, because the lambda may hold references to locals of the test body, which
        // are gone by now.
        g_look = nullptr;
        UiTest::TearDown();
    }
    void keys(const std::vector<int>& codes) {
        for (int k : codes) {
            // The marker becomes a press and a release at window point (34, 24). The field starts
            // at x 16 with 8 pixels a character, so 34 lies in the third cell, 32 to 39.
            if (k == CLICK_THIRD) {
                machine.push_mouse(MC_LEFT_PRESSED, 1, sx(16 + 2 * 8 + 2), sy(16 + 8));
                machine.push_mouse(MC_LEFT_RELEASED, 0, sx(16 + 2 * 8 + 2), sy(16 + 8));
                continue;
            }
            machine.push_key(static_cast<std::uint16_t>(k));
        }
    }
    void type(const std::string& text) {
        for (char c : text) machine.push_key(static_cast<std::uint16_t>(c));
    }
    // Screen position of window point (x, y).
    static int sx(int x) { return 64 + x; }
    static int sy(int y) { return 64 + y; }
    // The next key still queued, 0 when none.
    static int queued_key() {
        // Looks before it waits, so an empty queue gives 0 at once. The key is taken off the
        // queue, which is why calling this until it gives 0 drains what a case left.
        if (!event_pending(EV_KEY)) return 0;
        return wait_event(EV_KEY) == EV_KEY ? key_code : 0;
    }
    // Runs f and gives what it printed if it stopped the program, which arrives here as a HostExit
    // with status 1. If f returns instead, the capture is still ended, as googletest allows one
    // capture of stdout at a time, and the empty string fails the caller's comparison.
    static std::string fatal_output(const std::function<void()>& f) {
        testing::internal::CaptureStdout();
        try {
            f();
        } catch (const HostExit& e) {
            EXPECT_EQ(e.status, 1);
            return testing::internal::GetCapturedStdout();
        }
        testing::internal::GetCapturedStdout();
        return "";
    }
    void shot(const char* name) {
        // Pictures are written just when BH_SHOTS_DIR names a folder, so an ordinary run leaves
        // none behind.
        if (const char* shots = std::getenv("BH_SHOTS_DIR")) {
            present_display();
            machine.write_screenshot(std::string(shots) + "/" + name);
        }
    }

    Window* w = nullptr;
};

// ---- One field --------------------------------------------------------------------

struct TextCase {
    const char* name;
    // In characters. The text may be longer than this, as in the two cases with "refinery".
    int width;
    const char* initial;
    std::vector<int> keys;
    int answer;
    // The whole buffer afterwards, not just the part that fits in the field.
    const char* stored;
};

TEST_F(FieldsTest, EditingKeysOnATextField) {
    // The cursor case, step by step: End puts the cursor at 3 and Left at 2, x overwrites c to
    // give "abx"; Home and y give "ybx" with the cursor at 1; four Rights stop at 3, the end,
    // where z is added: "ybxz". In the insert case Right, Ins and b turn "ace" into "abce" with
    // the cursor on c; Right moves it to e, and d goes in before it.
    const TextCase cases[] = {
        {"overwrite is the starting mode", 6, "barrel", {'c', 'a', ENTER}, EDIT_NEXT, "carrel"},
        {"typing at the end lengthens", 6, "oil", {END, 's', ENTER}, EDIT_NEXT, "oils"},
        {"no more than the width", 3, "", {'a', 'b', 'c', 'd', ENTER}, EDIT_NEXT, "abc"},
        {"insert shifts the rest right",
         5,
         "ace",
         {RIGHT, INS, 'b', RIGHT, 'd', ENTER},
         EDIT_NEXT,
         "abcde"},
        {"insert on a full field drops the last", 4, "abcd", {INS, 'x', TAB}, EDIT_NEXT, "xabc"},
        {"Ins toggles back to overwrite", 4, "abcd", {INS, INS, 'x', ENTER}, EDIT_NEXT, "xbcd"},
        {"Backspace at the start changes nothing", 5, "ab", {BS, ENTER}, EDIT_NEXT, "ab"},
        {"Del at the end changes nothing", 5, "ab", {END, DEL, ENTER}, EDIT_NEXT, "ab"},
        {"Backspace deletes before the cursor", 5, "abc", {END, BS, ENTER}, EDIT_NEXT, "ab"},
        {"Del deletes under the cursor", 5, "abc", {RIGHT, DEL, ENTER}, EDIT_NEXT, "ac"},
        {"Left, Home and Right move the cursor",
         5,
         "abc",
         {END, LEFT, 'x', HOME, 'y', RIGHT, RIGHT, RIGHT, RIGHT, 'z', ENTER},
         EDIT_NEXT,
         "ybxz"},
        {"Right stops at the end of the text",
         6,
         "ab",
         {RIGHT, RIGHT, RIGHT, 'c', ENTER},
         EDIT_NEXT,
         "abc"},
        {"a text longer than the width is kept when left as shown", 3, "refinery", {ENTER},
         EDIT_NEXT, "refinery"},
        {"a text longer than the width is cut once changed", 3, "refinery", {'x', ENTER},
         EDIT_NEXT, "xef"},
        {"Esc stores what was typed", 5, "abc", {'x', ESC}, EDIT_ESCAPE, "xbc"},
        {"Shift-Tab", 5, "abc", {SHIFT_TAB}, EDIT_PREVIOUS, "abc"},
        {"Up", 5, "abc", {UP}, EDIT_UP, "abc"},
        {"Down", 5, "abc", {DOWN}, EDIT_DOWN, "abc"},
        {"control characters are ignored", 5, "abc", {1, 127, 'x', ENTER}, EDIT_NEXT, "xbc"},
    };
    // The editing keys on a text entered with its cursor at the start, as
    // it was before a text field was entered with its text selected.
    set_rules_version(RULE_ROWS[RULE_TEXT_FIELD_SELECTED].version - 1);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[81];
        // Filled with X so that a stored text without its closing zero would run on into the Xs
        // and fail the comparison.
        std::memset(buf, 'X', sizeof buf);
        std::strcpy(buf, c.initial);
        keys(c.keys);
        EXPECT_EQ(edit_field(w, 16, 16, c.width, buf, buf, FIELD_TEXT, true), c.answer);
        EXPECT_STREQ(buf, c.stored);
        if (c.answer == EDIT_ESCAPE) {
            EXPECT_EQ(queued_key(), ESC) << "Esc is left for the window";
        }
        // The case must have used up its whole script, or the next one would start with this one's
        // keys.
        EXPECT_EQ(ring_count(), 0);
        // An edited field leaves the paint mode at hit-test, so a test that draws afterwards has
        // to set PAINT_DRAW again.
        EXPECT_EQ(paint_mode, PAINT_HIT_TEST);
        // With the bit left set, the next edit_field() on this window would just draw and answer
        // EDIT_NONE.
        EXPECT_EQ(w->state & WS_EDITING, 0);
    }
    set_rules_version(RULES_NEWEST);
}

TEST_F(FieldsTest, ATextFieldEnteredFromTheKeysHasItsTextSelected) {
    // The first key decides what happens to the selected text. A character, Backspace or Del
    // removes all of it; End and Right keep it and merely end the selection. After Right the
    // cursor stands at 1, so X overwrites the S of "ESC" and gives "EXC".
    const TextCase cases[] = {
        {"typing replaces the whole text",
         8,
         "ESCNAME",
         {'B', 'A', 'R', 'H', 'A', 'V', ENTER},
         EDIT_NEXT,
         "BARHAV"},
        {"Enter keeps it", 8, "ESCNAME", {ENTER}, EDIT_NEXT, "ESCNAME"},
        {"End keeps it and types after it", 8, "ESC", {END, 'X', ENTER}, EDIT_NEXT, "ESCX"},
        {"Right keeps it and edits it in place", 8, "ESC", {RIGHT, 'X', ENTER}, EDIT_NEXT, "EXC"},
        {"Backspace takes it away", 8, "ESC", {BS, 'a', ENTER}, EDIT_NEXT, "a"},
        {"Del takes it away", 8, "ESC", {DEL, ENTER}, EDIT_NEXT, ""},
        {"Esc keeps what was typed", 8, "ESC", {'a', ESC}, EDIT_ESCAPE, "a"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[81] = {};
        std::strcpy(buf, c.initial);
        keys(c.keys);
        EXPECT_EQ(edit_field(w, 16, 16, c.width, buf, buf, FIELD_TEXT, true), c.answer);
        EXPECT_STREQ(buf, c.stored);
        while (ring_count() > 0) wait_event(EV_MOUSE | EV_KEY);
    }
    // Selected: its letters white on black.
    char buf[9] = "ESCNAME";
    // Starts at a value other than the expected 0, so a look that never ran fails as well.
    int looked = -1;
    // Window x 71 is the last pixel column of the seventh character, 16 + 56 - 1, so the black
    // must reach to the very end of the text.
    g_look = [&] { looked = pixel(sx(16 + 8 * 7 - 1), sy(16 + 1)); };
    // The look comes before any editing key, while the text is still selected.
    keys({12, ENTER});
    edit_field(w, 16, 16, 8, buf, buf, FIELD_TEXT, true);
    EXPECT_EQ(looked, 0) << "the selection's black behind the last letter";
}

TEST_F(FieldsTest, UnderOlderRulesATextFieldIsTypedOver) {
    // (A click still puts the cursor under the clicked character today: see
    // AClickStartsEditingUnderTheClickedCharacter.) Under the rules before
    // the selection, BARHAV typed over ESCNAME left its last letter.
    set_rules_version(RULE_ROWS[RULE_TEXT_FIELD_SELECTED].version - 1);
    char buf[9] = "ESCNAME";
    type("BARHAV");
    keys({ENTER});
    EXPECT_EQ(edit_field(w, 16, 16, 8, buf, buf, FIELD_TEXT, true), EDIT_NEXT);
    EXPECT_STREQ(buf, "BARHAVE");
    set_rules_version(RULES_NEWEST);
}

TEST_F(FieldsTest, ATextResultAlwaysEndsWithAZero) {
    char result[9];
    // The buffer is one longer than the width. Eight typed characters fill indexes 0 to 7, and the
    // X at index 8 has to become the zero.
    std::memset(result, 'X', sizeof result);
    type("abcdefgh");
    keys({ENTER});
    EXPECT_EQ(edit_field(w, 16, 16, 8, "", result, FIELD_TEXT, true), EDIT_NEXT);
    // Both strings are built with a length of 9, so the closing zero is compared too; a plain C
    // string comparison would stop before it.
    EXPECT_EQ(std::string(result, 9), std::string("abcdefgh\0", 9));
}

struct NumberCase {
    const char* name;
    int kind;
    int width;
    // A double holds every 16-bit and 32-bit whole number exactly, so one table can serve all the
    // kinds.
    double initial;
    std::vector<int> keys;
    double stored;
    // Today a number field is entered with its value selected; a recording
    // made before plays back under the first rules, where typing overwrites.
    int rules = RULES_NEWEST;
};

// Reads the value back by its kind. The pointer must lead to a variable of exactly that type, or
// the wrong number of bytes would be read.
double stored_number(int kind, const void* v) {
    switch (kind) {
        case FIELD_INT16:
            return *static_cast<const std::int16_t*>(v);
        case FIELD_INT32:
            return *static_cast<const std::int32_t*>(v);
        default:
            return *static_cast<const double*>(v);
    }
}

// Covers three things: which keys end the selection of the old value, how the text is read as a
// number, and how it is held to its kind. Six nines in a 16-bit field store 32767, the nearest
// value that fits, and not what would be left after wrapping round.
TEST_F(FieldsTest, NumbersAreTypedReadAndHeldToTheirKind) {
    // Numbers stand at the right of their field, which explains the first-rules results: 24 in a
    // field of 4 is shown as two blanks and "24", so typing 30 over the blanks gives 3024. Under
    // today's rules a refused point also refuses the digits after it, until another kind of key
    // comes: 8 . 5 gives 8, but 8 . 5 End 6 gives 86. The changed double is read from its shown
    // two decimals: End, Backspace and 6 replace the last one, giving 12.36.
    const NumberCase cases[] = {
        {"the first digit replaces the value", FIELD_INT16, 4, 24, {'3', '0', ENTER}, 30},
        {"first rules: the first digit overwrites",
         FIELD_INT16,
         4,
         24,
         {'3', '0', ENTER},
         3024,
         RULES_FIRST},
        {"first rules: overwrite the first digit",
         FIELD_INT16,
         4,
         1234,
         {'5', ENTER},
         5234,
         RULES_FIRST},
        {"letters and '.' are ignored and keep the value selected",
         FIELD_INT16,
         4,
         1234,
         {'a', '.', ' ', '9', ENTER},
         9},
        {"first rules: letters and '.' are ignored",
         FIELD_INT16,
         4,
         1234,
         {'a', '.', ' ', '9', ENTER},
         9234,
         RULES_FIRST},
        {"Home keeps the value and overwrites from the start",
         FIELD_INT16,
         4,
         1234,
         {HOME, '5', ENTER},
         5234},
        {"Backspace keeps the value", FIELD_INT16, 4, 1234, {END, BS, '5', ENTER}, 1235},
        {"Left keeps the value", FIELD_INT16, 4, 1234, {END, LEFT, '9', ENTER}, 1239},
        {"a click in the field keeps the value, the cursor under it",
         FIELD_INT16,
         4,
         1234,
         {CLICK_THIRD, '0', ENTER},
         1204},
        {"a minus sign", FIELD_INT32, 5, 0, {'-', '4', '2', ENTER}, -42},
        {"the leading number counts", FIELD_INT16, 4, 0, {'1', '2', '-', '3', ENTER}, 12},
        {"leading blanks are skipped", FIELD_INT16, 6, 7, {ENTER}, 7},
        {"an empty text reads as 0", FIELD_INT16, 3, 5, {DEL, DEL, DEL, ENTER}, 0},
        {"a lone minus reads as 0", FIELD_INT32, 2, 5, {'-', DEL, ENTER}, 0},
        {"16 bits are held, not wrapped, high",
         FIELD_INT16,
         6,
         0,
         {'9', '9', '9', '9', '9', '9', ENTER},
         32767},
        {"16 bits are held, not wrapped, low",
         FIELD_INT16,
         6,
         0,
         {'-', '9', '9', '9', '9', '9', ENTER},
         -32768},
        {"32 bits are held",
         FIELD_INT32,
         12,
         0,
         {'9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', ENTER},
         2147483647},
        {"a double takes '.'", FIELD_DOUBLE, 6, 0, {'3', '.', '2', '5', DEL, DEL, ENTER}, 3.25},
        {"a whole number refuses a decimal point and the decimals after it",
         FIELD_INT16,
         4,
         1234,
         {'8', '.', '5', ENTER},
         8},
        {"after another key digits are taken again",
         FIELD_INT32,
         5,
         0,
         {'8', '.', '5', END, '6', ENTER},
         86},
        {"before refusals said why: the point was dropped, 8.5 gave 85",
         FIELD_INT16,
         4,
         1234,
         {'8', '.', '5', ENTER},
         85,
         RULE_ROWS[RULE_REFUSALS_SAY_WHY].version - 1},
        {"a double left as shown keeps its digits", FIELD_DOUBLE, 7, 12.345, {ENTER}, 12.345},
        {"a changed double is read from the text",
         FIELD_DOUBLE,
         7,
         12.345,
         {END, BS, '6', ENTER},
         12.36},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_rules_version(c.rules);
        std::int16_t i16 = static_cast<std::int16_t>(c.initial);
        std::int32_t i32 = static_cast<std::int32_t>(c.initial);
        double d = c.initial;
        // edit_field() takes an untyped pointer, so it must be given the variable that matches the
        // kind. The same address serves as value and result, which is the arrangement where an
        // unchanged field keeps what it had.
        void* v = c.kind == FIELD_INT16   ? static_cast<void*>(&i16)
                  : c.kind == FIELD_INT32 ? static_cast<void*>(&i32)
                                          : static_cast<void*>(&d);
        keys(c.keys);
        EXPECT_EQ(edit_field(w, 16, 16, c.width, v, v, c.kind, true), EDIT_NEXT);
        EXPECT_DOUBLE_EQ(stored_number(c.kind, v), c.stored);
    }
    set_rules_version(RULES_NEWEST);
}

// A decimal point typed in a whole-number field is refused aloud: a line
// under the field says why, until the next key; what it covered comes back.
TEST_F(FieldsTest, ARefusedDecimalPointSaysWhyUnderTheField) {
    for (const bool today : {true, false}) {
        SCOPED_TRACE(today ? "today" : "before");
        set_rules_version(today ? RULES_NEWEST : RULE_ROWS[RULE_REFUSALS_SAY_WHY].version - 1);
        // The field's box covers window rows 16 to 31. The coloured area starts at 33, so the line
        // drawn over it, and its removal, can be seen in the pixels.
        draw_fill(w, 16, 33, 400, 60, 13);  // something below the field to cover
        present_display();
        std::vector<std::uint8_t> below;
        // Copies the pixels of the coloured area, rows 33 to 59, so that the state before and
        // after the edit can be compared as a whole.
        auto pixels_below = [&] {
            std::vector<std::uint8_t> v;
            for (int y = sy(33); y < sy(60); ++y)
                for (int x = sx(16); x < sx(400); ++x)
                    v.push_back(static_cast<std::uint8_t>(pixel(x, y)));
            return v;
        };
        below = pixels_below();
        std::string shown, said;
        g_look = [&] {
            shown = field_refusal_shown();
            // Tries each start column from 16 to 39, so the test fixes the row of the line but not
            // its exact left edge. The search stops at the first match.
            for (int x = sx(16); x < sx(40) && said.empty(); ++x)
                if (shows(x, sy(16) + 17 + 4, WHOLE_NUMBERS_ONLY, 0)) said = WHOLE_NUMBERS_ONLY;
            if (today) shot("refused_decimal.png");
        };
        std::int16_t v = 1234;
        // The 8 replaces the selected 1234 and the point is refused. The look at key 12 still
        // finds the line standing; Enter then takes it away and stores 8.
        keys({'8', '.', 12, ENTER});
        EXPECT_EQ(edit_field(w, 16, 16, 4, &v, &v, FIELD_INT16, true), EDIT_NEXT);
        EXPECT_EQ(shown, today ? WHOLE_NUMBERS_ONLY : "");
        EXPECT_EQ(said, today ? WHOLE_NUMBERS_ONLY : "") << "the line under the field";
        EXPECT_EQ(field_refusal_shown(), "") << "gone at the next key";
        EXPECT_EQ(pixels_below(), below) << "what it covered is back";
        // The screen area saved under the line has been given back; a level left over would mean a
        // save without its restore.
        EXPECT_EQ(saved_area_levels(), 0);
        EXPECT_EQ(v, 8);
    }
    set_rules_version(RULES_NEWEST);
}

// A change callback that refuses a value says why through field_refusal: the
// form shows it under the field edited again, until the next key.
TEST_F(FieldsTest, ACallbacksReasonStandsUnderItsFieldUntilTheNextKey) {
    // Static so that the callback, which captures nothing, can use it. It outlives the test body,
    // hence the reset on the next line.
    static int calls;
    calls = 0;
    FormField fields[2] = {
        {16, 16, 6, nullptr, nullptr, FIELD_TEXT,
         [](Window*, int* answer, int index) {
             // The count goes up just when field 0 is left with EDIT_NEXT, because && stops at the
             // first false part. The first Enter is refused and a later one would pass.
             if (index == 0 && *answer == EDIT_NEXT && calls++ == 0) {
                 field_refusal("Not that one.");
                 *answer = EDIT_STAY;
             }
         }},
        {16, 48, 6, nullptr, nullptr, FIELD_TEXT, nullptr},
    };
    char a[7] = "ab", b[7] = "cd";
    fields[0].value = fields[0].result = a;
    fields[1].value = fields[1].result = b;
    std::vector<std::string> seen;
    g_look = [&] {
        seen.push_back(field_refusal_shown());
        bool under = false;
        for (int x = sx(16); x <= sx(24) && !under; ++x)
            under = shows(x, sy(16) + 21, "Not that one.", 0);
        seen.push_back(under ? "under" : "");
    };
    // Enter (refused: field 0 again), a look, a key, a look, Esc.
    keys({ENTER, 12, 'x', 12, ESC});
    // The refused Enter starts field 0 again with the reason under it, which the first look sees.
    // The x removes it, so the second look finds nothing. Esc ends the form with -1.
    EXPECT_EQ(edit_form(w, fields, 2), -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Not that one.", "under", "", ""}));
    EXPECT_EQ(saved_area_levels(), 0);
    // Esc is left queued for the window; it is removed here, or it would end the second form at
    // once.
    while (queued_key() != 0) {
    }
    // Under older rules the reason is not kept.
    set_rules_version(RULE_ROWS[RULE_REFUSALS_SAY_WHY].version - 1);
    // Back to 0 so that the callback refuses the first Enter again. The field is still edited anew
    // under the older rules, but without a reason shown.
    calls = 0;
    seen.clear();
    keys({ENTER, 12, ESC});
    EXPECT_EQ(edit_form(w, fields, 2), -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"", ""}));
    set_rules_version(RULES_NEWEST);
}

// Passing through a field (Tab, Esc, the arrows) stores nothing unless the
// text was changed: a value wider than its field is not cut.
TEST_F(FieldsTest, OnlyAChangedTextIsStored) {
    // A value wider than its field shows just its first characters: 123456 in 5 is shown as 12345.
    // Typing 1 over that 1 leaves the text as it was, so 123456 stays. Typing 9 changes it to
    // 92345, and that is stored, without the 6 that was out of sight.
    const NumberCase cases[] = {
        {"Tab through a wide number", FIELD_INT32, 5, 123456, {TAB}, 123456},
        {"Esc on a wide negative number", FIELD_INT32, 5, -12345, {ESC}, -12345},
        {"Up from a 16-bit number wider than 3", FIELD_INT16, 3, 1000, {UP}, 1000},
        {"moving the cursor changes nothing", FIELD_INT32, 5, 123456, {END, HOME, ENTER}, 123456},
        {"first rules: typing the same digit changes nothing",
         FIELD_INT32,
         5,
         123456,
         {'1', ENTER},
         123456,
         RULES_FIRST},
        {"first rules: a digit changed stores the text",
         FIELD_INT32,
         5,
         123456,
         {'9', ENTER},
         92345,
         RULES_FIRST},
        {"a digit typed over the value stores it", FIELD_INT32, 5, 123456, {'9', ENTER}, 9},
        {"typing a text that is no number stores 0",
         FIELD_INT16,
         3,
         1000,
         {'-', DEL, DEL, ENTER},
         0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::int16_t i16 = static_cast<std::int16_t>(c.initial);
        std::int32_t i32 = static_cast<std::int32_t>(c.initial);
        void* v = c.kind == FIELD_INT16 ? static_cast<void*>(&i16) : static_cast<void*>(&i32);
        set_rules_version(c.rules);
        keys(c.keys);
        edit_field(w, 16, 16, c.width, v, v, c.kind, true);
        EXPECT_EQ(c.kind == FIELD_INT16 ? i16 : i32, static_cast<std::int32_t>(c.stored));
        // The case that ends with Esc leaves it queued, and it would end the next case before its
        // keys were read.
        while (queued_key() != 0) {
        }
    }
    set_rules_version(RULES_NEWEST);
}

// A field that shows one value and writes another always writes what it
// showed: its caller reads the result from there.
TEST_F(FieldsTest, AFieldWithItsOwnResultIsWrittenEvenWhenUnchanged) {
    const std::int16_t shown = 42;
    std::int16_t result = -1;
    keys({TAB});
    // Value and result have different addresses here, and that is what makes the unchanged 42 be
    // written over the -1.
    EXPECT_EQ(edit_field(w, 16, 16, 4, &shown, &result, FIELD_INT16, true), EDIT_NEXT);
    EXPECT_EQ(result, 42);
}

TEST_F(FieldsTest, ATabRoundAFormKeepsEveryValueThatWasNotTyped) {
    std::int32_t wide = 123456, negative = -12345, typed = 17263;
    std::int16_t funding = 1000;
    char name[4] = "abc";
    // Four of the five values are wider than their fields, so any needless store on the way round
    // would cut them. Just 17263 fits, and it is the one typed over.
    FormField fields[] = {
        {16, 16, 5, &wide, &wide, FIELD_INT32, nullptr},
        {16, 48, 5, &negative, &negative, FIELD_INT32, nullptr},
        {16, 80, 3, &funding, &funding, FIELD_INT16, nullptr},
        {16, 112, 5, &typed, &typed, FIELD_INT32, nullptr},
        {16, 144, 2, name, name, FIELD_TEXT, nullptr},
    };
    // Three Tabs lead to field 3, where 20000 replaces the selected value. Five more pass through
    // 4, 0, 1 and 2 and come back to 3, so each field has been left by Tab at least once before
    // Esc.
    keys({TAB, TAB, TAB, '2', '0', '0', '0', '0', TAB, TAB, TAB, TAB, TAB, ESC});
    EXPECT_EQ(edit_form(w, fields, 5), -1);
    EXPECT_EQ(wide, 123456);
    EXPECT_EQ(negative, -12345);
    EXPECT_EQ(funding, 1000);
    EXPECT_EQ(typed, 20000);
    EXPECT_STREQ(name, "abc");
}

TEST_F(FieldsTest, ANumberFieldIsShownInItsWholeWidthEvenPastNine) {
    const std::int16_t small = 1234;
    draw_field(w, 16, 16, 4, &small, FIELD_INT16);
    EXPECT_TRUE(shows(sx(16), sy(20), "1234", 0));
    const std::int32_t wide = -1234;
    draw_field(w, 16, 48, 12, &wide, FIELD_INT32);
    // The five characters of -1234 are padded with seven blanks to the field's 12.
    EXPECT_TRUE(shows(sx(16), sy(52), "       -1234", 0));
    const double price = 18.5;
    draw_field(w, 16, 80, 10, &price, FIELD_DOUBLE);
    EXPECT_TRUE(shows(sx(16), sy(84), "     18.50", 0));
    // The box is white, 8 pixels a character and 16 high.
    EXPECT_EQ(row(sy(80), sx(16), sx(16 + 80)), std::string(80, 'f'));
    // Tests the box's edges from both sides: the window's fill, 12, shows in the first column to
    // its right, row 95 is still white, and row 96 is fill again.
    EXPECT_EQ(pixel(sx(16 + 80), sy(81)), 12);
    EXPECT_EQ(pixel(sx(16), sy(95)), 15);
    EXPECT_EQ(pixel(sx(16), sy(96)), 12);
}

TEST_F(FieldsTest, AHugeNumberIsCutToTheFieldWithoutOverflowingAnything) {
    const double huge = 1e300;
    // Written out, 1e300 has 301 digits before the point, far more than the 79 characters asked
    // for here, the widest field used in these tests. The text has to be cut while it is made.
    EXPECT_EQ(draw_field(w, 16, 16, 79, &huge, FIELD_DOUBLE), 0);
    EXPECT_TRUE(shows(sx(16), sy(20), "1000000000", 0));
    double d = -1e300;
    keys({ESC});
    edit_field(w, 16, 16, 20, &d, &d, FIELD_DOUBLE, true);
    EXPECT_TRUE(std::isfinite(d));
}

TEST_F(FieldsTest, CharacterAndHiddenFields) {
    char c = 'A';
    keys({'z', ENTER});
    // A character field works on a single char, with no room after it for a closing zero.
    EXPECT_EQ(edit_field(w, 16, 16, 1, &c, &c, FIELD_CHAR, true), EDIT_NEXT);
    EXPECT_EQ(c, 'z');

    char secret[9] = "hidden";
    paint_mode = PAINT_DRAW;  // a field leaves the paint mode at hit-test
    draw_field(w, 16, 48, 8, secret, FIELD_SECRET);
    EXPECT_EQ(row(sy(56), sx(16), sx(80)), std::string(64, 'f')) << "the box stays empty";
    type("pw");
    keys({ENTER});
    EXPECT_EQ(edit_field(w, 16, 48, 8, secret, secret, FIELD_SECRET, true), EDIT_NEXT);
    // A hidden field is entered with its cursor at the start and nothing selected, even under
    // today's rules: p and w overwrite the first two letters of "hidden" and the rest stays.
    EXPECT_STREQ(secret, "pwdden");
}

TEST_F(FieldsTest, UnknownKindsAndBadWidths) {
    char buf[8] = "abc";
    EXPECT_EQ(draw_field(w, 16, 16, 4, buf, 6), -1);
    EXPECT_EQ(edit_field(w, 16, 16, 4, buf, buf, -1, true), -1);
    // A width out of range stops the program, while an unknown kind, as above, is merely answered
    // with -1. A width of 80 is refused although 79 is drawn.
    EXPECT_EQ(fatal_output([&] { draw_field(w, 16, 16, 80, buf, FIELD_TEXT); }),
              "assertion error 1235\r\n");
    EXPECT_EQ(fatal_output([&] { edit_field(w, 16, 16, -1, buf, buf, FIELD_TEXT, true); }),
              "assertion error 1235\r\n");
}

TEST_F(FieldsTest, TheCursorIsTwoBlackLinesUnderItsCharacter) {
    char buf[8] = "abc";
    // Right ends the selection and puts the cursor on the second character, so the look below sees
    // a plain cursor there.
    keys({RIGHT, 12, ENTER});
    bool looked = false;
    g_look = [&] {
        looked = true;
        // Each digit is one pixel's colour over four character cells: the first cell white, the
        // second, under the cursor, black, and the other two white.
        EXPECT_EQ(row(sy(16 + 13), sx(16), sx(48)), "ffffffff00000000ffffffffffffffff");
        EXPECT_EQ(row(sy(16 + 14), sx(16), sx(48)), "ffffffff00000000ffffffffffffffff");
        EXPECT_TRUE(w->state & WS_EDITING);
    };
    edit_field(w, 16, 16, 4, buf, buf, FIELD_TEXT, true);
    EXPECT_TRUE(looked);
    EXPECT_EQ(row(sy(16 + 13), sx(16), sx(48)), std::string(32, 'f')) << "erased at the end";
}

TEST_F(FieldsTest, AClickStartsEditingUnderTheClickedCharacter) {
    char buf[8] = "abcd";
    // The window's click: the field is run in hit-test mode.
    paint_mode = PAINT_HIT_TEST;
    // Set directly, as if the window had already taken the click off the queue. The point is 19
    // pixels into the field, which is character 2, so X overwrites the c.
    mouse_x = sx(16 + 8 * 2 + 3);
    mouse_y = sy(16 + 5);
    keys({'X', ENTER});
    EXPECT_EQ(edit_field(w, 16, 16, 6, buf, buf, FIELD_TEXT, false), EDIT_NEXT);
    EXPECT_STREQ(buf, "abXd");

    // A click past the text puts the cursor at its end.
    paint_mode = PAINT_HIT_TEST;
    // This is cell 5, but the text has four characters, so the cursor goes to 4 and the e
    // lengthens the text.
    mouse_x = sx(16 + 8 * 5 + 1);
    keys({'e', ENTER});
    EXPECT_EQ(edit_field(w, 16, 16, 6, buf, buf, FIELD_TEXT, false), EDIT_NEXT);
    EXPECT_STREQ(buf, "abXde");

    // A click elsewhere only draws (hit-tests) the field.
    paint_mode = PAINT_HIT_TEST;
    mouse_x = sx(200);
    // No keys are queued here, so the call has to return at once and not start a wait.
    EXPECT_EQ(edit_field(w, 16, 16, 6, buf, buf, FIELD_TEXT, false), EDIT_NONE);
    EXPECT_EQ(w->state & WS_EDITING, 0);
    // In draw mode nothing is ever clicked.
    paint_mode = PAINT_DRAW;
    mouse_x = sx(20);
    EXPECT_EQ(edit_field(w, 16, 16, 6, buf, buf, FIELD_TEXT, false), EDIT_NONE);
}

TEST_F(FieldsTest, PressesInsideMoveTheCursorAndOutsideEndTheEditingLeftQueued) {
    char buf[8] = "abcd";
    // The press lands in the fourth cell, so Z overwrites the d. The later press at x 300 is
    // outside the field, which ends at x 64; it ends the editing and what was typed is stored.
    machine.push_mouse(MC_LEFT_PRESSED, 1, sx(16 + 8 * 3 + 2), sy(16 + 8));
    machine.push_mouse(MC_LEFT_RELEASED, 0, sx(16 + 8 * 3 + 2), sy(16 + 8));
    keys({'Z'});
    machine.push_mouse(MC_LEFT_PRESSED, 1, sx(300), sy(200));
    EXPECT_EQ(edit_field(w, 16, 16, 6, buf, buf, FIELD_TEXT, true), EDIT_OUTSIDE);
    EXPECT_STREQ(buf, "abcZ");
    ASSERT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_events, MC_LEFT_PRESSED) << "the press is left for the window";
    EXPECT_EQ(mouse_x, sx(300));
}

TEST_F(FieldsTest, AFieldOfAWindowAlreadyBeingEditedIsOnlyDrawn) {
    char buf[8] = "abc";
    w->state |= WS_EDITING;
    EXPECT_EQ(edit_field(w, 16, 16, 6, buf, buf, FIELD_TEXT, true), EDIT_NONE);
    EXPECT_TRUE(shows(sx(16), sy(20), "abc", 0));
    EXPECT_TRUE(w->state & WS_EDITING) << "the editing below keeps its bit";
}

// ---- Control keys inside a field ------------------------------------------------------

int g_calls = 0;
void count_call() {
    ++g_calls;
}
bool yes() {
    return true;
}

struct ControlCase {
    const char* name;
    // A control key's code is its letter's place in the alphabet: R is the 18th, so Ctrl-R is 18.
    int key;
    void (*setup)();
};

TEST_F(FieldsTest, AControlKeyActsOnceAndTheNextKeyIsTyped) {
    const ControlCase cases[] = {
        {"Ctrl-R", 18, [] { control_hooks().record_toggle = &count_call; }},
        {"Ctrl-P", 16, [] { control_hooks().playback_start = &count_call; }},
        {"Ctrl-L", 12, [] { control_hooks().log_entry = &count_call; }},
        {"Ctrl-N while recording", 14,
         [] {
             // Ctrl-N makes a note just while this hook says that a recording runs. Ctrl-C depends
             // on the playing hook in the same way.
             control_hooks().recording = &yes;
             control_hooks().record_note = &count_call;
         }},
        {"Ctrl-C during playback", 3,
         [] {
             control_hooks().playing = &yes;
             control_hooks().playback_stop = &count_call;
         }},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from empty hooks, so that a hook set by the case before cannot count a call in
        // this one.
        control_hooks() = ControlHooks{};
        c.setup();
        g_calls = 0;
        char buf[8] = "";
        // The control key stands between two letters. The result "ab" shows that it left no
        // character in the text and did not swallow the key after it.
        keys({'a', c.key, 'b', ENTER});
        EXPECT_EQ(edit_field(w, 16, 16, 6, buf, buf, FIELD_TEXT, true), EDIT_NEXT);
        EXPECT_EQ(g_calls, 1);
        EXPECT_STREQ(buf, "ab");
    }
    control_hooks() = ControlHooks{};
}

TEST_F(FieldsTest, CtrlCAndCtrlNAreOrdinaryKeysOtherwiseAndCtrlXQuits) {
    char buf[8] = "";
    // With no recording or playback going on, codes 3 and 14 are ignored like other control
    // characters in a text field, and the editing goes on.
    keys({'a', 3, 14, 'b', ENTER});
    EXPECT_EQ(edit_field(w, 16, 16, 6, buf, buf, FIELD_TEXT, true), EDIT_NEXT);
    EXPECT_STREQ(buf, "ab");
    // 24 is Ctrl-X. It ends the program from inside the field's wait, so edit_field() does not
    // return and the d is not read.
    keys({'c', 24, 'd'});
    EXPECT_EQ(fatal_output([&] { edit_field(w, 16, 16, 6, buf, buf, FIELD_TEXT, true); }),
              "\nEnd Barrelhaven\n");
}

// ---- Forms ------------------------------------------------------------------------------

// Two rows of three fields and a bottom row of one:
//   0 (16,16)   1 (112,16)   2 (208,16)
//   3 (16,48)   4 (112,48)   5 (208,48)
//               6 (120,80)
std::vector<int> g_visits;
// Records the visit and leaves the answer alone, so the form moves on as the key says.
void note_visit(Window*, int*, int index) {
    g_visits.push_back(index);
}

// Adds a form of seven fields over w, holding the texts f0 to f6, each with a callback that
// records when its field is left. The uneven bottom row is there to test how Up and Down choose a
// column.
class FormTest : public FieldsTest {
   protected:
    void SetUp() override {
        FieldsTest::SetUp();
        const int xs[] = {16, 112, 208, 16, 112, 208, 120};
        const int ys[] = {16, 16, 16, 48, 48, 48, 80};
        for (int i = 0; i < 7; ++i) {
            std::snprintf(text[i], sizeof text[i], "f%d", i);
            // The casts are needed because the coordinates come from int arrays, and braces do not
            // accept a narrowing from int.
            form_fields[i] = FormField{static_cast<std::int16_t>(xs[i]),
                                       static_cast<std::int16_t>(ys[i]),
                                       6,
                                       text[i],
                                       text[i],
                                       FIELD_TEXT,
                                       &note_visit};
        }
        g_visits.clear();
    }
    // The fields edited in turn: the ones left with a callback, then the one
    // left with Esc.
    std::vector<int> visits(const std::vector<int>& k) {
        g_visits.clear();
        keys(k);
        // Esc ends the form without calling the callback, so the last field visited is taken from
        // field_index and added to the recorded ones.
        keys({ESC});
        EXPECT_EQ(edit_form(w, form_fields, 7), -1);
        std::vector<int> v = g_visits;
        v.push_back(field_index);
        return v;
    }
    char text[7][7] = {};
};

struct MoveCase {
    const char* name;
    std::vector<int> keys;
    std::vector<int> visits;
};

TEST_F(FormTest, KeysMoveBetweenFieldsWithWrap) {
    // In the longest case Tab goes to 1, and Down goes to 4 and then to 6 at x 120. The next Down
    // wraps to the top row, where field 1 at x 112 is 8 away, field 2 is 88 and field 0 is 104, so
    // 1 is chosen and not the first of the row.
    const MoveCase cases[] = {
        {"Tab and Enter go on", {TAB, ENTER}, {0, 1, 2}},
        {"Shift-Tab on the first goes to the last", {SHIFT_TAB}, {0, 6}},
        {"Tab on the last goes to the first", {SHIFT_TAB, TAB}, {0, 6, 0}},
        {"Down keeps the column", {DOWN}, {0, 3}},
        {"Down to a row of one, then wrap to the top row nearest in x",
         {TAB, DOWN, DOWN, DOWN},
         {0, 1, 4, 6, 1}},
        {"Up from the top row goes to the bottom row", {UP}, {0, 6}},
        {"Up from the bottom row takes the nearest x", {UP, UP}, {0, 6, 4}},
        {"Tab wraps past the last", {TAB, TAB, TAB, TAB, TAB, TAB, TAB}, {0, 1, 2, 3, 4, 5, 6, 0}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visits(c.keys), c.visits);
        // This also takes the Esc off the queue, which would otherwise end the next case at its
        // first field.
        EXPECT_EQ(queued_key(), ESC) << "Esc is left for the window";
    }
}

TEST_F(FormTest, ATieInXGoesToTheFirstFieldFound) {
    form_fields[6].x = 112 + 48;  // halfway between fields 4 (112) and 5 (208)
    // At x 160 field 6 is 48 away from both 4 and 5; the one earlier in the table wins.
    EXPECT_EQ(visits({UP, UP}), (std::vector<int>{0, 6, 4}));
}

int g_stays = 0;
void stay_once(Window*, int* answer, int index) {
    g_visits.push_back(index);
    // Keeps the editing on field 0 the first time it is left and lets it go after that. The count
    // does not move for other fields, because the index is tested first.
    if (index == 0 && g_stays++ == 0) *answer = EDIT_STAY;
}

TEST_F(FormTest, ACallbackCanKeepTheEditingOnItsFieldAndSeesTheTypedValue) {
    g_stays = 0;
    form_fields[0].callback = &stay_once;
    // The first Enter records 0 and stays, the second records 0 and moves on, and Esc ends the
    // form on field 1.
    EXPECT_EQ(visits({ENTER, ENTER}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(queued_key(), ESC);

    // The callback is not called for Esc, and the stored text is there for it.
    form_fields[0].callback = [](Window*, int* answer, int index) {
        // Would record the field and the answer together if it ran at all. The list has to stay
        // empty, since Esc calls no callback.
        g_visits.push_back(index * 100 + *answer);
    };
    g_visits.clear();
    // The x typed over the first character (entered with its cursor there,
    // as before a text field was entered with its text selected).
    set_rules_version(RULE_ROWS[RULE_TEXT_FIELD_SELECTED].version - 1);
    keys({'x', ESC});
    EXPECT_EQ(edit_form(w, form_fields, 7), -1);
    EXPECT_TRUE(g_visits.empty());
    EXPECT_STREQ(text[0], "x0");
    set_rules_version(RULES_NEWEST);
}

TEST_F(FormTest, AClickOnAnotherFieldMovesTheEditingUnderTheClickedCharacter) {
    // Click on field 4 over its second character, type, then Esc.
    machine.push_mouse(MC_LEFT_PRESSED, 1, sx(112 + 8 + 2), sy(48 + 6));
    machine.push_mouse(MC_LEFT_RELEASED, 0, sx(112 + 8 + 2), sy(48 + 6));
    keys({'Z', ESC});
    EXPECT_EQ(edit_form(w, form_fields, 7), -1);
    // The press is 10 pixels into field 4, over its second character, so Z overwrites the 4 of
    // "f4". A click sets the cursor and selects nothing, even under today's rules.
    EXPECT_STREQ(text[4], "fZ");
    EXPECT_EQ(field_index, 4);
    EXPECT_EQ(queued_key(), ESC);
}

TEST_F(FormTest, AClickOutsideEveryFieldEndsTheFormAndReachesTheWindow) {
    machine.push_mouse(MC_LEFT_PRESSED, 1, sx(400), sy(200));
    // A press outside answers 0, where Esc answers -1, and it stays queued for the window to
    // handle.
    EXPECT_EQ(edit_form(w, form_fields, 7), 0);
    ASSERT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_events, MC_LEFT_PRESSED);
    EXPECT_EQ(mouse_x, sx(400));

    // The right edge of a field's box belongs to the window, not the field.
    machine.push_mouse(MC_LEFT_PRESSED, 1, sx(112 + 48), sy(20));
    // Field 1 is 6 characters wide and covers x 112 to 159, so 160 is the first column that is not
    // its own.
    EXPECT_EQ(edit_form(w, form_fields, 7), 0);
    EXPECT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_x, sx(160));
}

TEST_F(FormTest, AFormOnlyDrawsWhenItsWindowIsNotOnTopOrIsBeingEdited) {
    Window* top = win_create(WF_FILL, "", 12, nullptr, 400, 300, 64, 64);
    win_open(top);
    // Nothing is queued, so the form must return at once and not wait for a key.
    EXPECT_EQ(edit_form(w, form_fields, 7), 0);
    win_close(top);
    // Another window has been opened and closed since SetUp, so the origin and paint mode are set
    // again before drawing in w.
    win_set_origin(w, 2);
    paint_mode = PAINT_DRAW;
    w->state |= WS_EDITING;
    EXPECT_EQ(edit_form(w, form_fields, 7), 0);
    // Cleared by hand, because the test set it by hand and no editing was running that would do
    // it. The cast is there since ~ works on an int.
    w->state &= static_cast<std::uint16_t>(~WS_EDITING);
    EXPECT_TRUE(shows(sx(208), sy(52), "f5", 0));
    EXPECT_TRUE(g_visits.empty());
    EXPECT_EQ(ring_count(), 0);
}

TEST_F(FormTest, MoreThan35FieldsStopTheProgram) {
    FormField many[36];
    EXPECT_EQ(fatal_output([&] { edit_form(w, many, 36); }), "assertion error 1236\r\n");
}

// ---- The text prompt ------------------------------------------------------------------

struct PromptCase {
    const char* name;
    std::vector<int> keys;
    int answer;
    const char* text;
};

TEST_F(FieldsTest, ThePromptAnswersOneOnlyForANonEmptyTextWithEnterOrTab) {
    // Up, Down, Shift-Tab and Esc answer 0 and yet leave the typed text in the buffer, so a caller
    // has to go by the answer and not by whether the text is empty.
    const PromptCase cases[] = {
        {"Enter", {'r', 'u', 'n', ENTER}, 1, "run"},
        {"Tab", {'r', 'u', 'n', TAB}, 1, "run"},
        {"Enter on an empty text", {ENTER}, 0, ""},
        {"Esc", {'r', 'u', 'n', ESC}, 0, "run"},
        {"Shift-Tab", {'r', SHIFT_TAB}, 0, "r"},
        {"Up", {'r', UP}, 0, "r"},
        {"Down", {'r', DOWN}, 0, "r"},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One longer than the 20 characters allowed, for the closing zero.
        char buf[21] = "";
        keys(c.keys);
        EXPECT_EQ(prompt_text(240, 200, "Recording Filename:", buf, 20), c.answer);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(win_top(), w) << "the prompt is closed";
        EXPECT_FALSE(event_pending(EV_KEY)) << "the ending key is the prompt's, Esc too";
        EXPECT_TRUE(win_is_open(w));
    }
}

TEST_F(FieldsTest, ThePromptShowsItsLabelAndField) {
    char buf[21] = "";
    bool looked = false;
    g_look = [&] {
        looked = true;
        // 20 wide: (20 + 4) × 8 = 192 pixels, 64 high, at (240, 192).
        Window* p = win_top();
        // In a lambda this ends just the look, not the whole test; it keeps the checks below from
        // measuring w by mistake.
        ASSERT_NE(p, w);
        EXPECT_EQ(win_get_rect(p).x1, 240);
        EXPECT_EQ(win_get_rect(p).y1, 192);
        EXPECT_EQ(win_size(p).width, 192);
        EXPECT_EQ(win_size(p).height, 64);
        EXPECT_TRUE(shows(256, 208, "Recording Filename:", 0));
        EXPECT_TRUE(shows(256, 228, "run1.rec", 0));
        // The box starts at x 256 and is 160 pixels wide, so 415 is its last white column and 416
        // already shows the window's fill.
        EXPECT_EQ(pixel(256 + 8 * 20 - 1, 224 + 1), 15) << "the box is 20 characters wide";
        EXPECT_EQ(pixel(256 + 8 * 20, 224 + 1), 12);
        shot("prompt_text.png");
    };
    type("run1.rec");
    keys({12, ENTER});
    EXPECT_EQ(prompt_text(240, 200, "Recording Filename:", buf, 20), 1);
    EXPECT_TRUE(looked);
    EXPECT_STREQ(buf, "run1.rec");
}

TEST_F(FieldsTest, APressOutsideThePromptEndsIt) {
    char buf[9] = "abc";
    machine.push_mouse(MC_LEFT_PRESSED, 1, 10, 400);
    // The answer is 0 although the buffer holds "abc": a press outside is no Enter or Tab. The
    // prompt's window must be closed all the same.
    EXPECT_EQ(prompt_text(240, 200, "Name:", buf, 8), 0);
    EXPECT_EQ(win_top(), w);
}

// ---- ask ----------------------------------------------------------------------------------

struct AskCase {
    const char* name;
    int x, y;  // a press there, or Esc when x is 0
    int answer;
};

TEST_F(FieldsTest, AskAnswersTheButtonClickedOrZeroForEsc) {
    // The question is 44 characters: the box is (44 + 4) × 8 + 32 = 416 wide and
    // is centred at (112, 176). Gap: (52 - 7 - 6) / 3 = 13 characters, so Yes
    // spans x 104..160 and No 264..312 of the content, rows 64..80.
    const AskCase cases[] = {
        {"Yes", 112 + 104 + 5, 176 + 70, 1},
        {"No", 112 + 264 + 40, 176 + 79, 2},
        {"Esc", 0, 0, 0},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A press outside the dialog and one between the buttons do nothing.
        machine.push_mouse(MC_LEFT_PRESSED, 1, 10, 400);
        // This is x 200 of the content, between the end of Yes at 160 and the start of No at 264.
        // The box has to stay open and wait for the next event.
        machine.push_mouse(MC_LEFT_PRESSED, 1, 112 + 200, 176 + 70);
        if (c.x)
            machine.push_mouse(MC_LEFT_PRESSED, 1, c.x, c.y);
        else
            keys({ESC});
        EXPECT_EQ(ask("File by that name already exists. Overwrite?", {"Yes", "No"}), c.answer);
        EXPECT_EQ(win_top(), w);
    }
}

// Enter closes a message, a box of one button, as its button does; a
// question of more buttons waits for one of them. Under the first rules Enter
// closes nothing.
TEST_F(FieldsTest, EnterClosesAMessageButNotAQuestion) {
    struct Case {
        const char* name;
        int rules;
        std::vector<const char*> buttons;
        int answer;  // after Enter, then Esc
    };
    // The last version before the rule came in, worked out from the table so that it stays right
    // if the rule's version changes.
    const int before_default = RULE_ROWS[RULE_QUESTION_DEFAULT].version - 1;
    const Case cases[] = {
        {"a message", RULES_NEWEST, {"OK"}, 1},
        {"a question, before Enter answered its safe button", before_default, {"Yes", "No"}, 0},
        {"a question: Enter answers its second button", RULES_NEWEST, {"Yes", "No"}, 2},
        {"a question of three buttons has none for Enter", RULES_NEWEST, {"Yes", "No", "All"}, 0},
        {"first rules: a message", RULES_FIRST, {"OK"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_rules_version(c.rules);
        // Esc is a fallback: it closes a box that Enter did not. An answer of 0 therefore means
        // that Enter was passed over.
        keys({ENTER, ESC});
        const int answer = c.buttons.size() == 1 ? ask("Saved.", {c.buttons[0]})
                           : c.buttons.size() == 2
                               ? ask("Replace it?", {c.buttons[0], c.buttons[1]})
                               : ask("Replace it?", {c.buttons[0], c.buttons[1], c.buttons[2]});
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(win_top(), w);
        // The Esc that Enter left unread goes before the next case.
        while (!machine.script_empty() || machine.key_waiting() || ring_count() > 0)
            wait_event(EV_KEY | EV_TICK);
    }
    set_rules_version(RULES_NEWEST);
}

// The button Enter answers stands in a heavier frame, two black lines round
// its raised edge; under older rules the buttons look alike.
TEST_F(FieldsTest, AQuestionsSafeButtonIsDrawnAsTheDefault) {
    // As in AskShowsTheQuestionCentredAndTheButtonsSpread: "No" spans x 264..312
    // of the content (the box at 112, 176), rows 64..80.
    for (const bool today : {true, false}) {
        SCOPED_TRACE(today ? "today" : "before");
        set_rules_version(today ? RULES_NEWEST : RULE_ROWS[RULE_QUESTION_DEFAULT].version - 1);
        std::vector<int> frame;
        g_look = [&] {
            // Samples the two columns left of No, the second column on its right, and the second
            // row above and below it. The last sample lies beside Yes and must stay the dialog's
            // fill under both sets of rules.
            frame = {pixel(112 + 264 - 2, 176 + 70), pixel(112 + 264 - 1, 176 + 70),
                     pixel(112 + 312 + 1, 176 + 70), pixel(112 + 290, 176 + 62),
                     pixel(112 + 290, 176 + 81),     pixel(112 + 104 - 2, 176 + 70)};
            if (today) shot("ask_default.png");
        };
        keys({12, ESC});
        EXPECT_EQ(ask("File by that name already exists. Overwrite?", {"Yes", "No"}), 0);
        const int f = today ? 0 : 12;  // black, or the dialog's own fill
        EXPECT_EQ(frame, (std::vector<int>{f, f, f, f, f, 12})) << "only No is framed";
    }
    set_rules_version(RULES_NEWEST);
}

// Under today's rules a question's button answers to its first letter, in
// either case; a message does not (typing on does not close it unread), nor
// does a question under older rules.
TEST_F(FieldsTest, AQuestionsButtonAnswersToItsFirstLetter) {
    struct Case {
        const char* name;
        int rules;
        int key;
        int buttons;
        int answer;  // after the key, then Esc
    };
    // A small c picks "Cancel" and a capital L picks "Load New", so the case of the letter does
    // not matter in either direction. Where 0 is expected, the letter was passed over and Esc
    // closed the box.
    const Case cases[] = {
        {"c", RULES_NEWEST, 'c', 2, 2},
        {"L", RULES_NEWEST, 'L', 2, 1},
        {"a letter no button has", RULES_NEWEST, 'x', 2, 0},
        {"a message", RULES_NEWEST, 'o', 1, 0},
        {"version 1", 1, 'l', 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_rules_version(c.rules);
        keys({c.key, ESC});
        const int answer =
            c.buttons == 1 ? ask("Saved.", {"OK"}) : ask("Load New?", {"Load New", "Cancel"});
        EXPECT_EQ(answer, c.answer);
        // The Esc a letter left unread.
        while (!machine.script_empty() || machine.key_waiting() || ring_count() > 0)
            wait_event(EV_KEY | EV_TICK);
    }
    set_rules_version(RULES_NEWEST);
}

TEST_F(FieldsTest, AskShowsTheQuestionCentredAndTheButtonsSpread) {
    bool looked = false;
    g_look = [&] {
        looked = true;
        Window* a = win_top();
        ASSERT_NE(a, w);
        EXPECT_EQ(win_get_rect(a).x1, 112);
        EXPECT_EQ(win_get_rect(a).y1, 176);
        EXPECT_EQ(win_size(a).width, 416);
        EXPECT_EQ(win_size(a).height, 112);
        // The question is 44 × 8 = 352 pixels wide in a box of 416, which leaves 32 on each side,
        // and so it starts 32 in.
        EXPECT_TRUE(shows(112 + 32, 176 + 32, "File by that name already exists. Overwrite?", 0));
        // A button is its label plus 16 pixels on each side: Yes is 24 + 32 = 56 wide, No is 16 +
        // 32 = 48.
        EXPECT_TRUE(shows(112 + 104 + 16, 176 + 68, "Yes", 0));
        EXPECT_TRUE(shows(112 + 264 + 16, 176 + 68, "No", 0));
        EXPECT_EQ(pixel(112 + 104, 176 + 64), 15) << "a raised button";
        EXPECT_EQ(pixel(112 + 16, 176 + 16), 0) << "the frame of the inner box";
        shot("ask.png");
    };
    // Ticks are no answer: the box has to be open still when key 12 comes.
    machine.push_ticks(2);
    keys({12, ESC});
    EXPECT_EQ(ask("File by that name already exists. Overwrite?", {"Yes", "No"}), 0);
    EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

class FieldTable : public test::HostTest {};

TEST_F(FieldTable, AddsInOrderAndStopsAtThe36thField) {
    // The table is global, so fields added earlier are cleared away before counting.
    form_clear();
    std::int16_t values[FORM_MAX_FIELDS + 1] = {};
    for (int i = 0; i < FORM_MAX_FIELDS; ++i) form_add(240, 16 * i, 4, &values[i], FIELD_INT16);
    EXPECT_EQ(form_field_count, FORM_MAX_FIELDS);
    EXPECT_EQ(form_fields[3].y, 48);
    // form_add() takes one address and uses it as both value and result, so an unchanged field
    // added this way is not written.
    EXPECT_EQ(form_fields[3].value, form_fields[3].result);
    testing::internal::CaptureStdout();
    // One field more than the table holds stops the program. The exit arrives as an exception,
    // after the message has been printed.
    EXPECT_THROW(form_add(0, 0, 4, &values[FORM_MAX_FIELDS], FIELD_INT16), HostExit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "assertion error 8003\r\n");
    form_clear();
    EXPECT_EQ(form_field_count, 0);
    // Clearing also empties the entries, so the table keeps no pointer into values once the test
    // is over.
    EXPECT_EQ(form_fields[0].value, nullptr);
}

}  // namespace
}  // namespace bh
