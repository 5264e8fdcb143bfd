// Three overlapping windows of different frames, and the help window over
// them, as a player sees them. With BH_SHOTS_DIR set, the pictures are also
// written there as PNG files for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/help.h"
#include "ui/ui_fixture.h"

namespace bh {
namespace {

class Scene : public test::UiTest {
   protected:
    static void shoot(const char* name) {
        present_display();
        if (const char* d = std::getenv("BH_SHOTS_DIR"))
            host().write_screenshot(std::string(d) + "/" + name);
    }
};

Window* g_help_seen = nullptr;
bool g_help_title_shown = false;

TEST_F(Scene, ThreeFramesAndTheHelpWindow) {
    Window* dialog = win_create(0x301, "Operating Expense Budget for the Year", 12, nullptr, 32,
                                48, 240, 160);
    Window* scroller = win_create(WF_CLOSE_BOX | WF_TITLE_BAR | WF_TITLE_TEXT | WF_SIZE_BOX |
                                      WF_HSCROLL | WF_VSCROLL | WF_FILL,
                                  "Scrolling", 15, nullptr, 192, 112, 288, 224);
    Window* zoomer = win_create(0x341, "Zoom", 12, nullptr, 400, 64, 208, 176);
    win_open(dialog);
    win_open(scroller);
    win_open(zoomer);
    scroller->vscroll_pos = 10000;
    scroller->hscroll_pos = 5000;
    win_update();
    shoot("three_windows.png");

    // The dialog's long title is cut to its bar; the scroller's frame parts
    // stand where they belong; the zoom window covers the scroller's corner.
    EXPECT_TRUE(shows(48, 52, "Operating Expense ", 0));
    // The vertical thumb at the end of its 224 - 80 = 144 pixels of travel,
    // the horizontal one halfway along its 288 - 64 = 224.
    EXPECT_EQ(pixel(192 + 288 - 8, 112 + 32 + 144 + 8), 12);
    EXPECT_EQ(pixel(192 + 16 + 112 + 8, 112 + 224 - 8), 12);
    EXPECT_EQ(win_at(450, 120), zoomer);
    EXPECT_EQ(pixel(400, 64), 15) << "the zoom window's bevel over the scroller";
    EXPECT_EQ(pixel(300, 200), 15) << "the scroller's white content";

    // The help window for "Crude Unit", photographed while it runs.
    control_hooks().before_idle = [] {
        Window* top = win_top();
        if (top && top->title && std::strcmp(top->title, "Help") == 0 && !g_help_seen) {
            g_help_seen = top;
            // The bar runs from 16 to 464: "Help" is centred at 16 + 208.
            g_help_title_shown = test::UiTest::shows(top->x1 + 224, top->y1 + 4, "Help", 0);
            shoot("help_crude_unit.png");
        }
        present_display();
    };
    machine.push_ticks(2);
    machine.push_key(27);
    show_help("Crude Unit");
    ASSERT_NE(g_help_seen, nullptr);
    EXPECT_GT(help_text().line_count, 0);
    EXPECT_TRUE(g_help_title_shown);
}

}  // namespace
}  // namespace bh
