// The menu bar's menus as today's players work them: with a menu open, the
// pointer brought onto another title opens that menu in its place, Left and
// Right open the menu beside it (wrapping), and a dialog's own lists stay out
// of it; under older rules a menu stays where it was opened.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "system/rules.h"

namespace bh {
namespace {

using test::KEY_ENTER_;
using test::KEY_ESC_;
constexpr int KEY_LEFT_ = 0x4B00, KEY_RIGHT_ = 0x4D00;
constexpr int ALT_F = 0x2100, ALT_W = 0x1100;
// On each title of the bar, and the x its menu stands at.
constexpr int FILE_TITLE = 12, OPTIONS_TITLE = 60, WINDOWS_TITLE = 212;
constexpr int FILE_MENU_X = 8, OPTIONS_MENU_X = 56, WINDOWS_MENU_X = 208;

class MenuSlide : public test::MenuTest {
   protected:
    static bool row_shows(int x, int row, const std::string& text, int colour) {
        return shows(x + 8, 16 + 16 * row + 4, text, colour);
    }
    // The first row of each menu, current (white on black) while it is up.
    static bool file_up() { return row_shows(FILE_MENU_X, 0, "About Barrelhaven", 15); }
    static bool options_up() { return row_shows(OPTIONS_MENU_X, 2, "Speed", 15); }
    static bool windows_up() { return row_shows(WINDOWS_MENU_X, 0, "Map", 15); }
    void move_to(int x, int y, int buttons = 0) { machine.push_mouse(MC_MOVED, buttons, x, y); }
    void click_title(int x) { click(x, 4); }
};

TEST_F(MenuSlide, ThePointerOnAnotherTitleOpensItsMenu) {
    bool looked = false;
    look_once(options_up, [&] {
        EXPECT_FALSE(file_up()) << "the File menu came down";
        EXPECT_EQ(pixel(OPTIONS_MENU_X + 1, 1), 15) << "Options shows pressed";
        EXPECT_EQ(pixel(FILE_MENU_X + 1, 1), 8) << "File shows plain again";
        EXPECT_EQ(saved_area_levels(), 1);
        shoot("menu_slide.png");
        looked = true;
    });
    click_title(FILE_TITLE);
    move_to(OPTIONS_TITLE, 6);
    // On to Windows, then a click on its Map.
    move_to(WINDOWS_TITLE, 6);
    click(WINDOWS_MENU_X + 12, 16 + 8);
    run();
    EXPECT_TRUE(looked);
    EXPECT_EQ(win_top(), map_view);
    EXPECT_EQ(saved_area_levels(), 0);
}

// A click on another title (no move on the way, as a touch screen gives)
// opens its menu too, and it stays open for a click on an entry.
TEST_F(MenuSlide, AClickOnAnotherTitleOpensItsMenu) {
    click_title(FILE_TITLE);
    click_title(WINDOWS_TITLE);
    click(WINDOWS_MENU_X + 12, 16 + 8);  // Map
    run();
    EXPECT_EQ(win_top(), map_view);
    EXPECT_EQ(saved_area_levels(), 0);
}

TEST_F(MenuSlide, APressDraggedAcrossTheTitlesPicksFromTheLastMenu) {
    machine.push_mouse(MC_LEFT_PRESSED, 1, FILE_TITLE, 4);
    move_to(OPTIONS_TITLE, 6, 1);
    move_to(WINDOWS_TITLE, 6, 1);
    move_to(WINDOWS_MENU_X + 12, 16 + 8, 1);
    machine.push_mouse(MC_LEFT_RELEASED, 0, WINDOWS_MENU_X + 12, 16 + 8);
    run();
    EXPECT_EQ(win_top(), map_view);
    EXPECT_EQ(saved_area_levels(), 0);

    // Let go on the title it was dragged to: that menu stays open for a click.
    bool looked = false;
    look_once(windows_up, [&] { looked = true; });
    machine.push_mouse(MC_LEFT_PRESSED, 1, FILE_TITLE, 4);
    move_to(WINDOWS_TITLE, 6, 1);
    machine.push_mouse(MC_LEFT_RELEASED, 0, WINDOWS_TITLE, 6);
    key(KEY_ESC_);
    run();
    EXPECT_TRUE(looked);
    EXPECT_EQ(saved_area_levels(), 0);
}

TEST_F(MenuSlide, LeftAndRightOpenTheMenuBesideAndWrap) {
    // Left from File wraps to Windows: Enter there picks Map.
    keys({ALT_F, KEY_LEFT_, KEY_ENTER_});
    run();
    EXPECT_EQ(win_top(), map_view);
    // Right from Windows wraps to File: Enter picks About.
    bool about = false;
    look_once([] { return top_is("About Barrelhaven"); }, [&] { about = true; });
    keys({ALT_W, KEY_RIGHT_, KEY_ENTER_, KEY_ESC_});
    run();
    EXPECT_TRUE(about);
    // File, Right, Right: Refinery, two titles on.
    bool refinery = false;
    look_once(
        [] {
            return shows(136, 16 + 4,
                         "\x7f"
                         "Auto-Refine",
                         15) ||
                   shows(136, 16 + 4, " Auto-Refine", 15);
        },
        [&] { refinery = true; });
    keys({ALT_F, KEY_RIGHT_, KEY_RIGHT_, KEY_ESC_});
    run();
    EXPECT_TRUE(refinery);
    EXPECT_EQ(saved_area_levels(), 0);
}

TEST_F(MenuSlide, FromASubListTheWholeMenuGivesWay) {
    const int speed = menu_settings().speed_choice;
    bool speeds = false, file = false;
    int levels_with_file = -1;
    watcher() = [&] {
        if (saved_area_levels() == 2) speeds = true;  // Options and its Speed list
        if (file_up()) {
            file = true;
            levels_with_file = saved_area_levels();
        }
    };
    // Options > Speed's list, then the pointer onto File; Esc.
    keys({0x1800, KEY_ENTER_});
    move_to(FILE_TITLE, 6);
    key(KEY_ESC_);
    run();
    watcher() = nullptr;
    EXPECT_TRUE(speeds);
    EXPECT_TRUE(file);
    EXPECT_EQ(levels_with_file, 1) << "the Options menu and its list were put back";
    EXPECT_EQ(menu_settings().speed_choice, speed) << "nothing was picked";
    EXPECT_EQ(saved_area_levels(), 0);
}

TEST_F(MenuSlide, UnderOlderRulesAMenuStaysWhereItWasOpened) {
    set_rules_version(RULE_ROWS[RULE_MENUS_SLIDE].version - 1);
    bool options = false;
    look_once(options_up, [&] { options = true; });
    click_title(FILE_TITLE);
    move_to(OPTIONS_TITLE, 6);
    key(KEY_LEFT_);   // nothing either
    key(KEY_ENTER_);  // About, the File menu's first entry
    key(KEY_ESC_);
    bool about = false;
    look_once([] { return top_is("About Barrelhaven"); }, [&] { about = true; });
    run();
    EXPECT_FALSE(options);
    EXPECT_TRUE(about);
    set_rules_version(RULES_NEWEST);
}

TEST_F(MenuSlide, ADialogsOwnListStaysOutOfIt) {
    ASSERT_TRUE(obj_save_checked("other.dat", nullptr));
    sim_clock().clock_paused = 1;
    scenario_mark_saved();
    bool options = false;
    look_once(options_up, [&] { options = true; });
    // File > Load Old: its list of files waits; the pointer on Options and
    // Right do not take it away; Esc does.
    keys({ALT_F, test::GREYED_DOWN_, test::KEY_DOWN_, KEY_ENTER_});
    move_to(OPTIONS_TITLE, 6);
    keys({KEY_RIGHT_, KEY_ESC_});
    run();
    EXPECT_FALSE(options);
    EXPECT_EQ(saved_area_levels(), 0);
    EXPECT_EQ(win_top(), edit_view);
}

}  // namespace
}  // namespace bh
