// The guided first start: the note beside the Crude Unit, closed by a click
// on it, and closed when a recording starts so that nothing recorded leans on it.
#include "shell/first_start.h"

#include "shell/menu_fixture.h"
#include "system/keys.h"

namespace bh::test {
namespace {

class FirstStart : public MenuTest {
   protected:
    void SetUp() override {
        MenuTest::SetUp();
        first_start_reset();
    }
    void TearDown() override {
        first_start_reset();
        MenuTest::TearDown();
    }
};

TEST_F(FirstStart, TheNoteStandsBesideTheCrudeUnitAndAClickClosesIt) {
    first_start_note_open();
    win_update();
    Window* note = first_start_note();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(win_top(), note);
    shoot("first_start_note.png");
    EXPECT_EQ(content_text(note, 16, 8, 25), "The refinery stands idle.");
    // Beside the Crude Unit's picture on a view: level with its top, clear of it.
    const Unit* cu = get(the_refinery()->unit_refs[UREF_CRUDE_UNIT]);
    win_set_origin(map_view, ORIGIN_CONTENT);
    const int unit_x2 = map_view->origin_x + cu->map_rect[2] / 4;
    const int unit_y1 = map_view->origin_y + cu->map_rect[1] / 4;
    win_set_origin(edit_view, ORIGIN_CONTENT);
    const int edit_x2 = edit_view->origin_x + cu->map_rect[2];
    const int edit_y1 = edit_view->origin_y + cu->map_rect[1];
    // On the 16-pixel grid, as every window: off it, the views repainted
    // strips of another part of the plant above and below it.
    EXPECT_TRUE((note->x1 >= edit_x2 && note->y1 == std::max(16, edit_y1 & ~15)) ||
                (note->x1 >= unit_x2 && note->y1 == std::max(16, unit_y1 & ~15)))
        << note->x1 << "," << note->y1;
    EXPECT_EQ(note->x1 % 16, 0);
    EXPECT_EQ(note->y1 % 16, 0);

    // A click anywhere on it closes it; the view below gets nothing.
    click(note->x1 + 40, note->y2 - 20);
    run();
    EXPECT_EQ(first_start_note(), nullptr);
    EXPECT_EQ(window_titled("Getting started"), nullptr);
    EXPECT_EQ(win_top(), edit_view);
}

TEST_F(FirstStart, ARecordingClosesTheNote) {
    first_start_note_open();
    win_update();
    ASSERT_NE(first_start_note(), nullptr);
    key(KEY_CTRL_R);
    type("tour1");
    key(KEY_ENTER_);
    run();
    EXPECT_TRUE(is_recording());
    // The next turn of the main loop, before anything is recorded.
    main_loop_turn();
    EXPECT_EQ(first_start_note(), nullptr);
    key(KEY_CTRL_R);
    run();
}

}  // namespace
}  // namespace bh::test
