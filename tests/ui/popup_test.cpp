#include "ui/popup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/events.h"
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
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k : c.keys) machine.push_key(static_cast<std::uint16_t>(k));
        EXPECT_EQ(popup_list(screen_window, kX, kY, 1, kMenu, 4, kPad, kPad), c.answer);
        EXPECT_EQ(ring_count(), 0) << "the ending key is taken";
    }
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
