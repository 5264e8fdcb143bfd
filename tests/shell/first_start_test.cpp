// The guided first start: the note beside the Crude Unit, closed by a click
// on it, and closed when a recording starts so that nothing recorded leans on it.
#include "shell/first_start.h"

#include "shell/menu_fixture.h"
#include "sim/scenario_file.h"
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
    EXPECT_EQ(content_text(note, 16, 40, 25), "The refinery stands idle.");
    // The edit view opens on the Crude Unit: the note stands beside its
    // picture there, level with its top, clear of it, and its first line
    // points at it.
    const Unit* cu = get(the_refinery()->unit_refs[UREF_CRUDE_UNIT]);
    win_set_origin(edit_view, ORIGIN_CONTENT);
    const int edit_x1 = edit_view->origin_x + cu->map_rect[0];
    const int edit_x2 = edit_view->origin_x + cu->map_rect[2];
    const int edit_y1 = edit_view->origin_y + cu->map_rect[1];
    // On the 16-pixel grid, as every window: off it, the views repainted
    // strips of another part of the plant above and below it.
    EXPECT_EQ(note->y1, std::max(16, edit_y1 & ~15));
    if (note->x1 >= edit_x2)
        EXPECT_EQ(content_text(note, 16, 8, 25), "<- the Crude Unit (CRUDE)");
    else
        EXPECT_TRUE(note->x2 <= edit_x1 &&
                    content_text(note, 16, 8, 28) == "   the Crude Unit (CRUDE) ->")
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

// Crude set flowing, or another scenario loaded, and the note has done its
// work: it goes at the next turn of the main loop.
TEST_F(FirstStart, CrudeFlowingOrALoadClosesTheNote) {
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "a load" : "crude flowing");
        new_scenario();
        first_start_note_open();
        win_update();
        ASSERT_NE(first_start_note(), nullptr);
        main_loop_turn();
        ASSERT_NE(first_start_note(), nullptr) << "the idle refinery keeps it";
        if (load) {
            obj_save("other.dat");
            ASSERT_EQ(obj_load("other.dat"), 1);
        } else {
            const Ref<Unit> cu = the_refinery()->unit_refs[UREF_CRUDE_UNIT];
            const StreamSetting feed{unit_ports(cu)[0].stream, 30000};
            set_stream_demands(cu, std::span<const StreamSetting>(&feed, 1));
        }
        main_loop_turn();
        EXPECT_EQ(first_start_note(), nullptr);
        win_update();
    }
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
