#include "ui/popup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/events.h"
#include "system/rules.h"
#include "ui/ui_fixture.h"

namespace bh {
namespace {

constexpr int KEY_ENTER = 13, KEY_ESC = 27, KEY_UP = 0x4800, KEY_DOWN = 0x5000;

class PopupTest : public test::UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        popup_reset();
        machine.set_stall_limit(2000);
        win_update();
    }
    void TearDown() override {
        popup_reset();
        UiTest::TearDown();
    }
    void keys(std::initializer_list<int> codes) {
        for (int k : codes) machine.push_key(static_cast<std::uint16_t>(k));
    }
    // The program's output when `f` stops it, "" when it did not stop.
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
    // Screen bytes of rows y1..y2-1 and of the off-screen picture below them.
    static std::vector<std::uint8_t> rows(int y1, int y2) {
        std::vector<std::uint8_t> v;
        for (int p = 0; p < 4; ++p)
            v.insert(v.end(), display_memory.plane[p] + 80 * y1, display_memory.plane[p] + 80 * y2);
        return v;
    }
};

// A menu as the File menu shows one: the second entry cannot be chosen.
const PopupItem kMenu[] = {{"Load New", 0}, {"Save", 1}, {"Load Old", 0}, {"Quit", 0}};
// The rules before the arrows passed over greyed entries.
constexpr int RULES_ROWS_BEFORE_SKIPPING = RULE_ROWS[RULE_ARROWS_SKIP_GREYED].version - 1;
constexpr int kX = 96, kY = 32, kPad = 8;
// Width: pads + 8 × "Load New".
constexpr int kWidth = kPad + 64 + kPad;

struct KeyCase {
    const char* name;
    std::vector<int> keys;
    int answer;
};

TEST_F(PopupTest, KeysMoveTheCurrentItemWithWrapAndEndTheList) {
    const KeyCase cases[] = {
        {"Enter answers the first enabled item", {KEY_ENTER}, 0},
        {"Down lands on a disabled item, which answers -1", {KEY_DOWN, KEY_ENTER}, -1},
        {"Down twice", {KEY_DOWN, KEY_DOWN, KEY_ENTER}, 2},
        {"Up on the first wraps to the last", {KEY_UP, KEY_ENTER}, 3},
        {"Down on the last wraps to the first", {KEY_UP, KEY_DOWN, KEY_ENTER}, 0},
        {"Esc", {KEY_DOWN, KEY_DOWN, KEY_ESC}, -1},
        {"other keys are ignored", {'x', 0x4B00, KEY_DOWN, KEY_DOWN, KEY_ENTER}, 2},
    };
    // The arrows as they were before they passed over greyed entries.
    set_rules_version(RULES_ROWS_BEFORE_SKIPPING);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k : c.keys) machine.push_key(static_cast<std::uint16_t>(k));
        EXPECT_EQ(popup_list(screen_window, kX, kY, 1, kMenu, 4, kPad, kPad), c.answer);
        EXPECT_EQ(ring_count(), 0) << "the ending key is taken";
    }
    set_rules_version(RULES_NEWEST);
}

TEST_F(PopupTest, UnderTodaysRulesTheArrowsPassOverGreyedEntries) {
    const KeyCase cases[] = {
        {"Down passes over the disabled item", {KEY_DOWN, KEY_ENTER}, 2},
        {"Down twice", {KEY_DOWN, KEY_DOWN, KEY_ENTER}, 3},
        {"Up on the first wraps to the last", {KEY_UP, KEY_ENTER}, 3},
        {"Up from the item below the disabled one", {KEY_DOWN, KEY_UP, KEY_ENTER}, 0},
        {"Down on the last wraps to the first", {KEY_UP, KEY_DOWN, KEY_ENTER}, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k : c.keys) machine.push_key(static_cast<std::uint16_t>(k));
        EXPECT_EQ(popup_list(screen_window, kX, kY, 1, kMenu, 4, kPad, kPad), c.answer);
    }
    // With every entry greyed the arrows find nothing and Enter answers -1.
    const PopupItem none[] = {{"Cut", 1}, {"Paste", 1}, {"Copy", 1}};
    keys({KEY_DOWN, KEY_UP, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(popup_list(screen_window, kX, kY, 1, none, 3, kPad, kPad), -1);
}

TEST_F(PopupTest, AListWithEveryItemDisabledHighlightsNothingAndAnswersMinusOne) {
    const PopupItem items[] = {{"Cut", 1}, {"Paste", 1}};
    keys({KEY_ENTER});
    EXPECT_EQ(popup_list(screen_window, kX, kY, -1, items, 2, 0, 0), -1);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(pixel(kX + 1, kY + 16 * i + 2), 15) << "row " << i;
    EXPECT_TRUE(shows(kX, kY + 4, "Cut", 12));
    EXPECT_TRUE(shows(kX, kY + 20, "Paste", 12));
}

struct MouseCase {
    const char* name;
    int release_x, release_y;
    int answer;
};

TEST_F(PopupTest, TheReleaseChoosesTheRowUnderThePointer) {
    const MouseCase cases[] = {
        {"release on the third row", kX + 10, kY + 16 * 2 + 5, 2},
        {"release on the last pixel row of the box", kX + kWidth - 1, kY + 16 * 4 - 1, 3},
        {"release on the disabled row", kX + 10, kY + 16 + 8, -1},
        {"release just right of the box", kX + kWidth, kY + 8, -1},
        {"release above the box", kX + 10, kY - 1, -1},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        machine.push_mouse(MC_LEFT_PRESSED, 1, kX + 10, kY + 40);  // presses are ignored
        machine.push_mouse(MC_MOVED, 1, kX + 10, kY + 40);
        machine.push_mouse(MC_LEFT_RELEASED, 0, c.release_x, c.release_y);
        EXPECT_EQ(popup_list(screen_window, kX, kY, 1, kMenu, 4, kPad, kPad), c.answer);
    }
}

// Stops the list from inside its own wait (Ctrl-L's hook runs there) so a test
// can look at it while it is up.
std::function<void()> g_look;
void look_hook() {
    if (g_look) g_look();
}

TEST_F(PopupTest, TheCurrentItemIsDrawnInverseTheDisabledOneInColour12) {
    control_hooks().log_entry = &look_hook;
    bool looked = false;
    g_look = [&] {
        looked = true;
        // Row 0 was current: plain again. Row 2 is current: black with white text.
        EXPECT_TRUE(shows(kX + kPad, kY + 4, "Load New", 0));
        EXPECT_EQ(pixel(kX + 2, kY + 2), 15);
        EXPECT_TRUE(shows(kX + kPad, kY + 20, "Save", 12));
        EXPECT_TRUE(shows(kX + kPad, kY + 36, "Load Old", 15));
        EXPECT_EQ(pixel(kX + 2, kY + 32 + 1), 0);
        EXPECT_EQ(pixel(kX + 2, kY + 32 + 14), 0);
        // The black outline.
        EXPECT_EQ(row(kY, kX, kX + kWidth), std::string(kWidth, '0'));
        EXPECT_EQ(row(kY + 63, kX, kX + kWidth), std::string(kWidth, '0'));
        EXPECT_EQ(pixel(kX, kY + 20), 0);
        EXPECT_EQ(pixel(kX + kWidth - 1, kY + 20), 0);
        EXPECT_EQ(pixel(kX + kWidth, kY + 20), 12) << "the window under the list, right of it";
        if (const char* shots = std::getenv("BH_SHOTS_DIR")) {
            present_display();
            machine.write_screenshot(std::string(shots) + "/popup_list.png");
        }
    };
    // A window under the list, as a menu opens over the plant.
    Window* below = win_create(WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT, "Crude Unit", 12, nullptr,
                               64, 16, 320, 192);
    win_open(below);
    win_update();
    // The pointer moves onto the third row; Ctrl-L looks; Esc ends.
    machine.push_mouse(MC_MOVED, 0, kX + 20, kY + 40);
    keys({12, KEY_ESC});
    EXPECT_EQ(popup_list(screen_window, kX, kY, 1, kMenu, 4, kPad, kPad), -1);
    EXPECT_TRUE(looked);
    g_look = nullptr;
}

// ---- Lists opened by a press, and left open by a click ------------------------------

// A title just above the list, as a menu's stands above it.
constexpr int kOpenerX = kX, kOpenerY = kY - 16, kOpenerW = 48;

// Where the pointer is, and which buttons are down, when the list opens: a
// press on the title (its hit found as the menu bar finds it), or nothing
// pressed (the list opened from the keys).
void open_from(bool pressed) {
    mouse_x = kOpenerX + 10;
    mouse_y = kOpenerY + 8;
    mouse_buttons = pressed ? MB_LEFT : 0;
    mouse_events = pressed ? MC_LEFT_PRESSED : MC_LEFT_RELEASED;
    paint_mode = PAINT_HIT_TEST;
    hit_flag = 0;
    draw_fill(screen_window, kOpenerX, kOpenerY, kOpenerX + kOpenerW, kOpenerY + 16, 8);
    ASSERT_EQ(take_hit(), 1);
}

struct ClickCase {
    const char* name;
    int rules;
    bool pressed;  // the list opened by a press on the title
    std::vector<std::array<int, 4>> mouse;  // condition, buttons, x, y
    std::vector<int> keys;  // after the mouse
    int answer;
};

TEST_F(PopupTest, AClickOnTheTitleLeavesTheListOpenAndPressDragReleaseWorksAsBefore) {
    constexpr int TX = kOpenerX + 12, TY = kOpenerY + 8;  // on the title
    constexpr int R2X = kX + 10, R2Y = kY + 16 * 2 + 8;   // on "Load Old"
    constexpr int OUTX = kX + kWidth + 40, OUTY = kY + 30;
    const ClickCase cases[] = {
        {"a click on the title, then one on an entry",
         RULES_NEWEST,
         true,
         {{MC_LEFT_RELEASED, 0, TX, TY},
          {MC_MOVED, 0, R2X, R2Y},
          {MC_LEFT_PRESSED, 1, R2X, R2Y},
          {MC_LEFT_RELEASED, 0, R2X, R2Y}},
         {},
         2},
        {"a click on the title, then one outside",
         RULES_NEWEST,
         true,
         {{MC_LEFT_RELEASED, 0, TX + 4, TY},
          {MC_LEFT_PRESSED, 1, OUTX, OUTY},
          {MC_LEFT_RELEASED, 0, OUTX, OUTY}},
         {},
         -1},
        {"a click on the title, then Esc",
         RULES_NEWEST,
         true,
         {{MC_LEFT_RELEASED, 0, TX, TY}},
         {KEY_ESC},
         -1},
        {"a click on the title, then the keys",
         RULES_ROWS_BEFORE_SKIPPING,
         true,
         {{MC_LEFT_RELEASED, 0, TX, TY}},
         {KEY_DOWN, KEY_DOWN, KEY_ENTER},
         2},
        {"a click on the title, then one on the disabled entry",
         RULES_NEWEST,
         true,
         {{MC_LEFT_RELEASED, 0, TX, TY},
          {MC_LEFT_PRESSED, 1, R2X, kY + 24},
          {MC_LEFT_RELEASED, 0, R2X, kY + 24}},
         {},
         -1},
        {"press, drag onto an entry, release",
         RULES_NEWEST,
         true,
         {{MC_MOVED, 1, R2X, R2Y}, {MC_LEFT_RELEASED, 0, R2X, R2Y}},
         {},
         2},
        {"press, drag off the title and back, release on it",
         RULES_NEWEST,
         true,
         {{MC_MOVED, 1, OUTX, TY}, {MC_MOVED, 1, TX, TY}, {MC_LEFT_RELEASED, 0, TX, TY}},
         {},
         -1},
        {"first rules: a click on the title closes the list",
         RULES_FIRST,
         true,
         {{MC_LEFT_RELEASED, 0, TX, TY}},
         {},
         -1},
        {"opened from the keys: a click on an entry picks it",
         RULES_NEWEST,
         false,
         {{MC_LEFT_PRESSED, 1, R2X, R2Y}, {MC_LEFT_RELEASED, 0, R2X, R2Y}},
         {},
         2},
        {"opened from the keys: a release on the title is no click on it",
         RULES_NEWEST,
         false,
         {{MC_LEFT_RELEASED, 0, TX, TY}},
         {},
         -1},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_rules_version(c.rules);
        for (const auto& m : c.mouse) machine.push_mouse(m[0], m[1], m[2], m[3]);
        for (int k : c.keys) machine.push_key(static_cast<std::uint16_t>(k));
        open_from(c.pressed);
        EXPECT_EQ(popup_list(screen_window, kX, kY, 1, kMenu, 4, kPad, kPad), c.answer);
        EXPECT_TRUE(machine.script_empty()) << "the list took every event";
        while (!machine.script_empty()) idle_once();
        while (ring_count() > 0) wait_event(EV_MOUSE | EV_KEY);
    }
    set_rules_version(RULES_NEWEST);
}

// Ctrl-L's log entry opens over a list that waits for the player: when it
// closes the list is whole again, and so it is under a notice that follows
// the closed dialog (as the log's "Creating Log file" does).
TEST_F(PopupTest, AListStaysWholeUnderAControlKeysDialogs) {
    Window* below = win_create(WF_FILL, "", 9, nullptr, 0, 16, 640, 464);
    win_open(below);
    win_update();
    static std::vector<std::uint8_t> before;
    static int looks;
    static int wholes;
    looks = wholes = 0;
    auto list_pixels = [] {
        std::vector<std::uint8_t> v;
        for (int y = kY; y < kY + 64; ++y)
            for (int x = kX; x < kX + kWidth; ++x) v.push_back(static_cast<std::uint8_t>(pixel(x, y)));
        return v;
    };
    static std::function<std::vector<std::uint8_t>()> pixels;
    pixels = list_pixels;
    // The notice: well away from the list, closed by any key; it looks first.
    static WindowHandler notice = [](Window* w, int message, int a, int b) {
        if (message == MSG_KEY) {
            wholes += pixels() == before;
            win_close(w);
            win_free_later(w);
            return 0;
        }
        return win_default_handler(w, message, a, b);
    };
    // The dialog: over the list; closing it brings the notice.
    static WindowHandler dialog = [](Window* w, int message, int a, int b) {
        if (message == MSG_CLOSE) {
            win_default_handler(w, message, a, b);
            Window* n = win_create(WF_FILL, "", 12, notice, 400, 300, 160, 64);
            win_run_modal(n);
            return 0;
        }
        return win_default_handler(w, message, a, b);
    };
    control_hooks().log_entry = [] {
        if (looks++ == 0) {
            before = pixels();
            Window* d = win_create(WF_DIALOG, "Log", 12, dialog, kX - 32, kY - 16, 320, 160);
            win_run_modal(d);
        } else {
            wholes += pixels() == before;
        }
    };
    // Ctrl-L; Esc closes the dialog, a key the notice; Ctrl-L looks; Down and
    // Enter still pick from the list.
    keys({12, KEY_ESC, 'n', 12, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(popup_list(screen_window, kX, kY, 1, kMenu, 4, kPad, kPad), 2);
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(wholes, 2) << "whole under the notice, and after it";
    control_hooks().log_entry = nullptr;
}

TEST_F(PopupTest, LevelsSayWhatIsSavedAndPutBack) {
    scribble();
    const std::vector<std::uint8_t> before = snapshot();

    keys({KEY_ESC});
    popup_list(screen_window, kX, kY, -1, kMenu, 4, kPad, kPad);
    EXPECT_EQ(saved_area_levels(), 0);
    EXPECT_NE(snapshot(), before) << "levels -1 saves nothing and puts nothing back";

    scribble();
    keys({KEY_ESC});
    popup_list(screen_window, kX, kY, 1, kMenu, 4, kPad, kPad);
    EXPECT_EQ(saved_area_levels(), 0);
    EXPECT_EQ(snapshot(), before) << "levels 1 puts its own area back";

    // A menu (levels 0) stays up under its sub-list; the sub-list (levels 2)
    // takes both down.
    keys({KEY_ESC});
    popup_list(screen_window, kX, kY, 0, kMenu, 4, kPad, kPad);
    EXPECT_EQ(saved_area_levels(), 1);
    EXPECT_NE(snapshot(), before) << "levels 0 leaves the list on the screen";
    EXPECT_EQ(paint_mode, 0);
    keys({KEY_ENTER});
    const PopupItem sub[] = {{"Slow", 0}, {"Normal", 0}};
    EXPECT_EQ(popup_list(screen_window, kX + kWidth, kY + 16, 2, sub, 2, 16, 0), 0);
    EXPECT_EQ(saved_area_levels(), 0);
    EXPECT_EQ(snapshot(), before);

    keys({KEY_ESC});
    popup_list(screen_window, kX, kY, 0, kMenu, 4, kPad, kPad);
    restore_all_areas();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(paint_mode, 0);
    EXPECT_EQ(hit_flag, 0);
}

TEST_F(PopupTest, AnAreaInWindowCoordinatesAndNotOnByteEdgesComesBackWhole) {
    Window* w = win_create(WF_FILL, "", 12, nullptr, 160, 160, 160, 96);
    win_open(w);
    win_update();
    win_set_origin(w, 0);
    scribble();
    const std::vector<std::uint8_t> before = snapshot();
    save_area(w, 3, 5, 45, 30);  // screen (163, 165)-(205, 190)
    set_clip(0, 0, 640, 480);
    scr_fill(9, 163, 165, 42, 25);
    EXPECT_EQ(restore_areas(1), 6 * 25 * 4) << "bytes 160..207, 25 rows, four planes";
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PopupTest, AnAreaPastTheScreenEdgeIsCutToTheVisibleRows) {
    scribble();
    const std::vector<std::uint8_t> below_screen = rows(480, 800);
    save_area(screen_window, 600, 460, 700, 520);
    set_clip(0, 0, 640, 480);
    scr_fill(3, 600, 460, 40, 20);
    EXPECT_EQ(restore_areas(1), 5 * 20 * 4);
    EXPECT_EQ(rows(480, 800), below_screen) << "the off-screen picture is untouched";
    EXPECT_NE(pixel(610, 470), 3) << "the visible part came back";

    // On the 350-row display the rows below 350 are not saved either.
    display_type = DISPLAY_EGAHI;
    init_screen();
    save_area(screen_window, 0, 340, 80, 400);
    EXPECT_EQ(restore_areas(1), 10 * 10 * 4);
}

TEST_F(PopupTest, FullSaveBufferStopsTheProgramWithCheck1234) {
    // 80 bytes × 64 rows × 4 planes = 20480 bytes: two fill the buffer exactly.
    save_area(screen_window, 0, 0, 640, 64);
    save_area(screen_window, 0, 64, 640, 128);
    EXPECT_EQ(saved_area_levels(), 2);
    EXPECT_EQ(fatal_output([] { save_area(screen_window, 0, 128, 8, 129); }),
              "assertion error 1234\r\n");
}

TEST_F(PopupTest, AnEleventhLevelStopsTheProgramLikeAFullBuffer) {
    for (int i = 0; i < SAVED_AREA_LEVELS; ++i)
        save_area(screen_window, 0, 16 * i, 16, 16 * i + 16);
    EXPECT_EQ(saved_area_levels(), 10);
    EXPECT_EQ(fatal_output([] { save_area(screen_window, 0, 0, 8, 8); }),
              "assertion error 1234\r\n");
    EXPECT_EQ(saved_area_levels(), 10) << "nothing written past the table";
}

TEST_F(PopupTest, RestoringMoreLevelsThanThereAreStopsAtTheBottom) {
    save_area(screen_window, 0, 0, 16, 16);
    EXPECT_EQ(restore_areas(5), 2 * 16 * 4);
    EXPECT_EQ(saved_area_levels(), 0);
    EXPECT_EQ(restore_areas(1), 0);
    // The buffer is whole again: a full-size pair still fits.
    save_area(screen_window, 0, 0, 640, 64);
    save_area(screen_window, 0, 64, 640, 128);
    EXPECT_EQ(saved_area_levels(), 2);
}

TEST_F(PopupTest, PopupStringsEndsAtTheEmptyTextAndTakesAtMostTwenty) {
    keys({KEY_UP, KEY_ENTER});
    EXPECT_EQ(popup_strings(screen_window, 200, 100, 1, {"Normal", "Fast", "Ultra", "", "Slow"}),
              2);
    EXPECT_FALSE(shows(200, 104, "Normal", 0)) << "put back by levels 1";

    keys({KEY_UP, KEY_ENTER});
    EXPECT_EQ(popup_strings(screen_window, 0, 16, -1,
                            {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                             "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}),
              19);
    EXPECT_EQ(fatal_output([] {
                  popup_strings(screen_window, 0, 16, -1,
                                {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                                 "12", "13", "14", "15", "16", "17", "18", "19", "20", "21"});
              }),
              "assertion error 1234\r\n");
}

TEST_F(PopupTest, AfterTheListThePaintModeIsNeitherAndTheScreenWindowIsMarked) {
    screen_window->state = 0;
    paint_mode = PAINT_HIT_TEST;
    keys({KEY_ENTER});
    popup_list(screen_window, kX, kY, 1, kMenu, 4, kPad, kPad);
    EXPECT_EQ(paint_mode, 0);
    EXPECT_TRUE(screen_window->state & WS_REPAINT);
}

}  // namespace
}  // namespace bh
