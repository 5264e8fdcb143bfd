/*
 * Exercises scroll bars, thumbs, held arrows, text buttons and pictures, and checks them by
 * reading pixels back or by looking at the messages a window was sent. The drawing functions obey
 * the global paint_mode: they draw, or they test the pointer against what they would draw, so a
 * test sets the mode, the pointer and hit_flag before the call. Functions that follow a held
 * button run their own event loop, so their input, ending with the release, is queued before they
 * are called. Windows made by scroll_window report through recording_handler into one global
 * record, which SetUp empties.
 */
#include "ui/controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/events.h"
#include "ui/ui_fixture.h"

namespace bh {
namespace {

// Scroll messages and thumb positions a window was sent, in order.
struct Received {
    std::vector<int> messages;
    std::vector<int> positions;
};
Received received;

// Notes scroll messages and thumb positions, then passes every message on, so the window still
// scrolls and paints as it would with the default handler.
int recording_handler(Window* w, int message, int a, int b) {
    // The range test needs the scroll messages to be numbered in a row, with left the lowest and
    // down the highest.
    if (message >= MSG_SCROLL_LEFT && message <= MSG_SCROLL_DOWN) received.messages.push_back(message);
    if (message == MSG_HSCROLL_SET || message == MSG_VSCROLL_SET) received.positions.push_back(a);
    return win_default_handler(w, message, a, b);
}

class Controls : public test::UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        received = {};
        // A program that waits longer than any of these tests needs fails fast.
        machine.set_stall_limit(200);
    }

    // An open window with both scroll bars and a title (flags 0x319).
    Window* scroll_window(int x, int y, int width, int height,
                          std::uint16_t flags = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT |
                                                WF_HSCROLL | WF_VSCROLL) {
        Window* w = win_create(flags, "Scroll", 12, &recording_handler, x, y, width, height);
        win_open(w);
        win_update();
        return w;
    }
    // A plain filled window without borders, drawn in origin mode 0.
    Window* plain_window(int x, int y, int width, int height) {
        Window* w = win_create(WF_FILL, "Plain", 3, nullptr, x, y, width, height);
        win_open(w);
        win_update();
        win_set_origin(w, 0);
        return w;
    }
    // Pixels of a screen rectangle, row by row.
    static std::string block(int x, int y, int width, int height) {
        std::string s;
        // One character for each pixel and a line end after each row, so two blocks are equal only
        // if every pixel matches.
        for (int r = 0; r < height; ++r) s += row(y + r, x, x + width) + "\n";
        return s;
    }
    // Sets the pointer globals directly and queues no event; for drawing functions that read the
    // pointer at once.
    static void point_at(int x, int y) {
        mouse_x = x;
        mouse_y = y;
    }
};

// ---- Thumbs -------------------------------------------------------------------------

struct ThumbCase {
    std::uint16_t flags;
    int width, height;
    bool horizontal;
    // From 0 to 10000, whatever the size of the window.
    int position;
    int offset;  // expected thumb offset along the track
};

TEST_F(Controls, ThumbStandsWhereItsPositionSays) {
    // The offset is position × travel / 10000. Vertical travel is the height less 80 with a bottom
    // bar and less 64 without one; horizontal travel is the width less 64. A window 80 high with a
    // bottom bar has a travel of 0, so its thumb stays at offset 0 even at 10000.
    const ThumbCase cases[] = {
        {WF_HSCROLL | WF_VSCROLL, 320, 192, false, 0, 0},
        {WF_HSCROLL | WF_VSCROLL, 320, 192, false, 5000, 56},     // (192 - 80) / 2
        {WF_HSCROLL | WF_VSCROLL, 320, 192, false, 10000, 112},
        {WF_VSCROLL, 320, 192, false, 5000, 64},                  // no bottom border: 192 - 64
        {WF_HSCROLL | WF_VSCROLL, 320, 192, true, 2500, 64},      // (320 - 64) / 4
        {WF_HSCROLL | WF_VSCROLL, 320, 192, true, 10000, 256},
        {WF_HSCROLL | WF_VSCROLL, 160, 80, false, 10000, 0},      // no room to travel
    };
    for (const ThumbCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " " << c.width << "x" << c.height
                                        << (c.horizontal ? " h " : " v ") << c.position);
        Window* w = win_create(c.flags, "T", 3, nullptr, 160, 96, c.width, c.height);
        win_open(w);
        win_set_origin(w, 0);
        paint_mode = PAINT_DRAW;
        // A known background of colour 3 lets the checks below see where the thumb ends. The
        // position is then put straight into the window, so draw_thumb alone does the drawing.
        draw_fill(w, 0, 0, c.width, c.height, 3);
        (c.horizontal ? w->hscroll_pos : w->vscroll_pos) = static_cast<std::int16_t>(c.position);
        draw_thumb(w, c.horizontal);
        if (c.horizontal) {
            // The horizontal track begins 16 pixels in, after the left arrow, and y runs through
            // the middle of the 16-pixel bar. At position 2500 the thumb starts at x = 160 + 64 +
            // 16 = 240.
            const int x = 160 + c.offset + 16, y = 96 + c.height - 8;
            EXPECT_EQ(pixel(x, y), 15) << "left bevel";
            EXPECT_EQ(pixel(x + 8, y), 12) << "face";
            EXPECT_EQ(pixel(x + 15, y), 0) << "right edge";
            EXPECT_EQ(pixel(x + 16, y), 3) << "nothing past the thumb";
        } else {
            // The vertical track begins 32 pixels below the window's top. At position 5000 with a
            // bottom bar the thumb starts at y = 96 + 56 + 32 = 184.
            const int x = 160 + c.width - 8, y = 96 + c.offset + 32;
            EXPECT_EQ(pixel(x, y), 15) << "top bevel";
            EXPECT_EQ(pixel(x, y + 8), 12) << "face";
            EXPECT_EQ(pixel(x, y + 15), 0) << "bottom edge";
            EXPECT_EQ(pixel(x, y + 16), 3) << "nothing below the thumb";
        }
        win_close(w);
        win_free_later(w);
        win_update();
    }
}

TEST_F(Controls, MovedThumbLooksLikeAFreshPaintOfTheBar) {
    Window* w = scroll_window(160, 96, 320, 192);
    // The right 16 columns without the top and bottom 16 rows; the block below leaves out the
    // corner where the two bars meet.
    const auto vbar = [] { return block(160 + 304, 96 + 16, 16, 192 - 32); };
    const auto hbar = [] { return block(160, 96 + 176, 320 - 16, 16); };
    // The thumb goes up as well as down the track, so the old one has to be covered on either side
    // of the new one.
    for (const int pos : {5000, 1234, 10000, 0}) {
        SCOPED_TRACE(pos);
        win_set_scrollbar(w, false, pos, true);
        win_set_scrollbar(w, true, pos, true);
        EXPECT_EQ(w->vscroll_pos, pos);
        EXPECT_EQ(w->hscroll_pos, pos);
        EXPECT_EQ(paint_mode, PAINT_DRAW);
        const std::string v = vbar(), h = hbar();
        // A full repaint gives the reference picture: any trace of the old thumb would differ from
        // it.
        win_invalidate(w);
        win_update();
        EXPECT_EQ(vbar(), v) << "old thumb covered, new one drawn where a repaint puts it";
        EXPECT_EQ(hbar(), h);
    }
}

TEST_F(Controls, ScrollbarKeepsPositionsInRangeAndDrawsNoBarAWindowLacks) {
    Window* w = plain_window(96, 96, 160, 160);
    const auto before = snapshot();
    win_set_scrollbar(w, false, 20000, true);
    win_set_scrollbar(w, true, -5, true);
    // Positions are held to 0..10000 and stored even in a window without bars; only the drawing is
    // left out.
    EXPECT_EQ(w->vscroll_pos, 10000);
    EXPECT_EQ(w->hscroll_pos, 0);
    EXPECT_EQ(snapshot(), before) << "no scroll bar, nothing drawn";
}

// ---- Dragging a thumb ---------------------------------------------------------------

TEST_F(Controls, DraggedThumbSendsPositionsInsideTheTrackOnly) {
    Window* w = scroll_window(160, 96, 320, 192);
    // Vertical track from 32 to H - 48 = 144 (window pixels): 112 pixels of travel.
    machine.push_mouse(MC_MOVED, 1, 300, 96 + 32);   // the start: position 0, already stored
    // (88 - 32) × 10000 / 112 = 5000.
    machine.push_mouse(MC_MOVED, 1, 300, 96 + 88);   // halfway
    machine.push_mouse(MC_MOVED, 1, 300, 96 + 20);   // above the track: ignored
    machine.push_mouse(MC_MOVED, 1, 300, 96 + 150);  // below the track: ignored
    machine.push_mouse(MC_MOVED, 1, 300, 96 + 144);  // the end
    machine.push_mouse(MC_LEFT_RELEASED, 0, 300, 96 + 144);
    machine.push_mouse(MC_MOVED, 0, 300, 96 + 100);  // after the release: not followed
    // The last two arguments are the first and last place of the thumb in window pixels. Places
    // outside them are skipped, not moved to the nearest end, and a position equal to the stored
    // one sends no message, so five moves give only two positions.
    win_drag_thumb(w, false, 32, 144);
    EXPECT_EQ(received.positions, (std::vector<int>{5000, 10000}));
    EXPECT_EQ(w->vscroll_pos, 10000);
    EXPECT_EQ(paint_mode, PAINT_HIT_TEST);
    EXPECT_EQ(hit_flag, 0);
}

TEST_F(Controls, ThumbOfA80PixelWindowWithBottomBorderDragsWithoutDividingByZero) {
    Window* w = scroll_window(160, 96, 160, 80);
    // Any value but 0 will do: a thumb already at 0 would send nothing, and the check below would
    // have no message to see.
    w->vscroll_pos = 3000;
    // The vertical track runs from 32 to H - 48 = 32: one place.
    machine.push_mouse(MC_MOVED, 1, 300, 96 + 32);
    machine.push_mouse(MC_LEFT_RELEASED, 0, 300, 96 + 32);
    // Start and end are the same, so the travel is 0 and the position has to come out as 0 without
    // the division.
    win_drag_thumb(w, false, 32, 32);
    EXPECT_EQ(received.positions, (std::vector<int>{0}));
}

// ---- Repeating scroll arrows ------------------------------------------------------

TEST_F(Controls, HeldArrowRepeatsUntilTheReleaseAndPutsTheMaskBack) {
    Window* w = scroll_window(160, 96, 320, 192);
    // Includes ticks, so the check further down can tell a mask that was put back from one that
    // was merely reset.
    set_event_mask(EV_MOUSE | EV_KEY | EV_TICK);
    machine.push_ticks(12);
    machine.push_key(0x1E61);  // a key while the arrow is held must not stop time
    machine.push_ticks(4);
    machine.push_mouse(MC_LEFT_RELEASED, 0, 470, 260);
    win_repeat_scroll(w, MSG_SCROLL_DOWN);
    // 12 + 4 = 16 ticks are queued; the bounds leave room on both sides, since the exact count is
    // not part of the rule.
    EXPECT_GE(received.messages.size(), 10u) << "one scroll per tick of holding, about";
    EXPECT_LE(received.messages.size(), 20u);
    for (const int m : received.messages) EXPECT_EQ(m, MSG_SCROLL_DOWN);
    EXPECT_TRUE(machine.script_empty()) << "the release was taken";
    EXPECT_EQ(main_event_mask, EV_MOUSE | EV_KEY | EV_TICK);
    EXPECT_TRUE(ticks_on) << "ticks reach the windows again";
    EXPECT_EQ(paint_mode, PAINT_HIT_TEST);
    EXPECT_EQ(hit_flag, 0);
    EXPECT_EQ(w->origin_mode, 0);
}

TEST_F(Controls, PressOnTheDownArrowScrollsTheContentWhileHeld) {
    Window* w = scroll_window(160, 96, 320, 192);
    set_event_mask(EV_MOUSE | EV_KEY | EV_TICK);  // as the edit view asks
    // Queued before the press is dispatched, because dispatch_input does not return until the
    // arrow is released.
    machine.push_ticks(6);
    machine.push_mouse(MC_LEFT_RELEASED, 0, 160 + 310, 96 + 192 - 28);
    // The press is written into the mouse globals as if it had just been taken from the queue;
    // queuing it as well would make a second press.
    mouse_events = MC_LEFT_PRESSED;
    mouse_x = 160 + 310;  // the down arrow: (W - 16, H - 32) with a bottom border
    mouse_y = 96 + 192 - 28;
    dispatch_input(EV_MOUSE);
    EXPECT_GE(received.messages.size(), 5u);
    // Each message moves the content 16 pixels down its scroll range, so 6 messages give 96.
    EXPECT_EQ(w->scroll[2][1], 16 * static_cast<int>(received.messages.size()));
    EXPECT_EQ(main_event_mask, EV_MOUSE | EV_KEY | EV_TICK);
}

TEST_F(Controls, LongerHoldScrollsFurther) {
    Window* w = scroll_window(160, 96, 320, 192);
    std::vector<std::size_t> counts;
    for (const int ticks : {5, 25}) {
        // Emptied for each hold, so that the second count does not include the first.
        received = {};
        machine.push_ticks(ticks);
        machine.push_mouse(MC_LEFT_RELEASED, 0, 470, 260);
        win_repeat_scroll(w, MSG_SCROLL_UP);
        counts.push_back(received.messages.size());
    }
    // The second hold has 20 more ticks; 15 more scrolls are enough to show that the time held
    // counts.
    EXPECT_GE(counts[1], counts[0] + 15);
}

TEST_F(Controls, QuickClickOnAnArrowScrollsOnce) {
    Window* w = scroll_window(160, 96, 320, 192);
    // With no tick queued, the one scroll has to come from the press itself.
    machine.push_mouse(MC_LEFT_RELEASED, 0, 470, 260);  // before the first tick
    win_repeat_scroll(w, MSG_SCROLL_RIGHT);
    EXPECT_EQ(received.messages, (std::vector<int>{MSG_SCROLL_RIGHT}));
    EXPECT_EQ(main_event_mask, EV_MOUSE | EV_KEY);
}

// ---- Text buttons -------------------------------------------------------------------

struct TextButtonCase {
    int mode;
    bool inverted;
    bool pointer_inside;
    int answer;
    int shown_text, shown_background;  // -1: the screen is left alone
};

TEST_F(Controls, TextButtonDrawsOrAnswersAClickAndShowsPressed) {
    // Normal look: black on white; inverted look: white on black.
    const TextButtonCase cases[] = {
        {PAINT_DRAW, false, true, 0, 0, 15},
        {PAINT_DRAW, true, true, 0, 15, 0},
        {PAINT_HIT_TEST, false, true, 1, 15, 0},  // pressed: the other look
        {PAINT_HIT_TEST, true, true, 1, 0, 15},
        {PAINT_HIT_TEST, false, false, 0, -1, -1},
    };
    Window* w = plain_window(96, 96, 320, 160);
    for (const TextButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " inverted " << c.inverted
                                        << " inside " << c.pointer_inside);
        paint_mode = PAINT_DRAW;
        draw_fill(w, 0, 0, 320, 160, 3);
        const auto before = snapshot();
        // Five characters of 8 pixels make the button 40 wide, from 16 to 56 in the window: 16 +
        // 20 is inside and 16 + 60 outside.
        point_at(c.pointer_inside ? 96 + 16 + 20 : 96 + 16 + 60, 96 + 32 + 8);
        paint_mode = c.mode;
        hit_flag = 0;
        // The colours come in pairs of text and background, the normal look first and then the
        // inverted one.
        EXPECT_EQ(draw_text_button(w, 16, 32, "Close", c.inverted, 0, 15, 15, 0), c.answer);
        // On a hit the button is drawn although the mode is hit-test, so the mode must be back
        // afterwards and the hit used up, or the next control drawn would see them.
        EXPECT_EQ(paint_mode, c.mode);
        EXPECT_EQ(hit_flag, 0);
        if (c.shown_text < 0) {
            EXPECT_EQ(snapshot(), before);
        } else {
            EXPECT_TRUE(shows(96 + 16, 96 + 36, "Close", c.shown_text));
            EXPECT_EQ(pixel(96 + 16, 96 + 32), c.shown_background);
            EXPECT_EQ(pixel(96 + 16 + 39, 96 + 47), c.shown_background);
            EXPECT_EQ(pixel(96 + 16 + 40, 96 + 32), 3) << "five characters wide";
        }
    }
}

// ---- Pictures -----------------------------------------------------------------------

TEST_F(Controls, PictureIsAGridOfConsecutiveTilesFromItsSet) {
    Window* w = plain_window(0, 16, 640, 320);
    paint_mode = PAINT_DRAW;
    // 114: 2 × 2 tiles of 16 from 674; 59: 3 × 3 tiles of 4 from 622; 15: 4 × 9 tiles of 4.
    draw_picture(w, 16, 16, 114);
    // Builds the same picture by hand 96 pixels to the right, row by row: i = 3 puts tile 677 at
    // column 1, row 1.
    for (unsigned i = 0; i < 4; ++i)
        draw_tile16(w, 112 + 16 * static_cast<int>(i % 2), 16 + 16 * static_cast<int>(i / 2),
                    674 + i, picture_tiles16);
    // The window stands at y 16, so window row 16 is screen row 32.
    EXPECT_EQ(block(16, 32, 32, 32), block(112, 32, 32, 32));
    // Two blank blocks would be equal too; this makes sure that some pixel differs from background
    // colour 3.
    EXPECT_NE(block(16, 32, 32, 32).find_first_not_of("3\n"), std::string::npos)
        << "something was drawn";

    draw_picture(w, 16, 100, 59);
    for (unsigned i = 0; i < 9; ++i)
        draw_tile4(w, 116 + 4 * static_cast<int>(i % 3), 100 + 4 * static_cast<int>(i / 3), 622 + i,
                   picture_tiles4);
    EXPECT_EQ(block(16, 116, 12, 12), block(116, 116, 12, 12));

    draw_picture(w, 16, 200, 15);
    // Nine tiles across and four down: i = 10 is tile 548 at column 1, row 1, and the whole is 36
    // × 16 pixels.
    for (unsigned i = 0; i < 36; ++i)
        draw_tile4(w, 116 + 4 * static_cast<int>(i % 9), 200 + 4 * static_cast<int>(i / 9), 538 + i,
                   picture_tiles4);
    EXPECT_EQ(block(16, 216, 36, 16), block(116, 216, 36, 16));
}

TEST_F(Controls, UnknownPictureDrawsAndTestsNothing) {
    Window* w = plain_window(0, 16, 640, 320);
    // Inside the place a picture at (16, 16) would cover, so a wrongly accepted index would set
    // the hit flag.
    point_at(20, 36);
    for (const int index : {0, -1, 129, 70000}) {
        SCOPED_TRACE(index);
        const auto before = snapshot();
        // Both modes at once, so one call shows that neither pixels nor the hit flag change.
        paint_mode = PAINT_DRAW | PAINT_HIT_TEST;
        hit_flag = 0;
        draw_picture(w, 16, 16, index);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(hit_flag, 0);
    }
}

TEST_F(Controls, PictureHitTestCoversItsTilesOnly) {
    Window* w = plain_window(0, 16, 640, 320);
    paint_mode = PAINT_HIT_TEST;
    // The far edges are outside: x 47 and y 63 still hit, while x 48 and y 64 do not.
    for (const auto& [x, y, hit] : {std::tuple{16 + 31, 16 + 16 + 31, 1}, {16, 32, 1},
                                    {16 + 32, 32, 0}, {15, 32, 0}, {20, 32 + 32, 0}}) {
        point_at(x, y);
        hit_flag = 0;
        draw_picture(w, 16, 16, 114);  // 32 × 32 at screen (16, 32)
        EXPECT_EQ(hit_flag, hit) << x << "," << y;
    }
}

TEST_F(Controls, PictureButtonShowsItsLookAndPressesOnAHit) {
    Window* w = plain_window(0, 16, 640, 320);
    paint_mode = PAINT_DRAW;
    // Copies of both looks, drawn away from the button, serve as references for the blocks
    // compared below.
    draw_picture(w, 200, 16, 25);
    draw_picture(w, 304, 16, 60);
    const std::string plain = block(200, 32, 32, 32), pressed = block(304, 32, 32, 32);
    // If the two pictures were alike, the checks on the button's look could not tell the states
    // apart.
    ASSERT_NE(plain, pressed);
    const std::string empty = block(400, 32, 32, 32);

    // Draw mode: the look of the state, never an answer.
    EXPECT_EQ(draw_picture_button(w, 16, 16, 25, 60, false), 0);
    EXPECT_EQ(block(16, 32, 32, 32), plain);
    EXPECT_EQ(draw_picture_button(w, 16, 16, 25, 60, true), 0);
    EXPECT_EQ(block(16, 32, 32, 32), pressed);
    // Wipes the button's place, so that the next check cannot pass on pixels left from the draw
    // before.
    draw_fill(w, 0, 0, 100, 100, 3);
    EXPECT_EQ(draw_picture_button(w, 16, 16, 25, 0, true), 0);
    EXPECT_EQ(block(16, 32, 32, 32), empty) << "pressed without a pressed picture: nothing";

    // Hit: drawn in the other look.
    paint_mode = PAINT_HIT_TEST;
    point_at(30, 40);
    EXPECT_EQ(draw_picture_button(w, 16, 16, 25, 60, false), 1);
    EXPECT_EQ(block(16, 32, 32, 32), pressed);
    EXPECT_EQ(paint_mode, PAINT_HIT_TEST);
    // A pressed button that is hit shows the plain look, so the look always turns to the opposite
    // of the state passed in.
    EXPECT_EQ(draw_picture_button(w, 16, 16, 25, 60, true), 1);
    EXPECT_EQ(block(16, 32, 32, 32), plain);
    // A miss answers 0 and draws nothing, so the plain look of the call before stays on the
    // screen.
    point_at(100, 100);
    EXPECT_EQ(draw_picture_button(w, 16, 16, 25, 60, false), 0);
    EXPECT_EQ(block(16, 32, 32, 32), plain);
}

TEST_F(Controls, ButtonIsStillDownUntilALeftRelease) {
    for (const auto& [condition, down] :
         {std::pair{MC_LEFT_RELEASED, 0}, {MC_MOVED, 1}, {MC_RIGHT_RELEASED, 1}}) {
        // The button state is passed as 0 each time, so the answer has to come from the event's
        // condition: a move or a right release does not end a press.
        machine.push_mouse(condition, 0, 50, 50);
        EXPECT_EQ(button_still_down(), down) << condition;
    }
}

// ---- A look at it -------------------------------------------------------------------

int showcase_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW:
            win_set_origin(w, 2);
            draw_text(w, 16, 8, "Text buttons:", 0);
            draw_text_button(w, 16, 24, " OK ", false, 0, 15, 15, 0);
            draw_text_button(w, 64, 24, " Cancel ", true, 0, 15, 15, 0);
            draw_text(w, 16, 56, "Picture buttons and a picture:", 0);
            draw_picture_button(w, 16, 72, 25, 60, false);
            draw_picture_button(w, 56, 72, 26, 61, true);
            draw_picture_button(w, 96, 72, 35, 70, false);
            draw_picture(w, 176, 72, 114);
            draw_picture(w, 216, 72, 59);
            return 0;
        default:
            return win_default_handler(w, message, a, b);
    }
}

// Writes a screenshot when BH_SHOTS_DIR names a folder (a reviewer's look).
TEST_F(Controls, ScrollBarsAndButtonsOnScreen) {
    Window* a = win_create(0x31B, "Scroll bars at 0 and 5000", 12, &showcase_handler, 32, 48, 352,
                           224);
    // Set before the window is first painted, so no thumb has to be moved afterwards.
    a->vscroll_pos = 5000;
    win_open(a);
    Window* b = win_create(0x319, "Other way", 12, nullptr, 400, 288, 208, 160);
    b->hscroll_pos = 5000;
    win_open(b);
    win_update();
    // Content origin (32, 64): the buttons' text stands 4 below their tops.
    EXPECT_TRUE(shows(32 + 16, 64 + 24 + 4, " OK ", 0));
    EXPECT_TRUE(shows(32 + 64, 64 + 24 + 4, " Cancel ", 15));
    // The travel is 224 - 80 = 144, so half of it is 72; adding 32 for the start of the track and
    // 8 into the thumb gives the tested row.
    EXPECT_EQ(pixel(32 + 352 - 8, 48 + (224 - 80) / 2 + 40), 12) << "vertical thumb at 5000";
    EXPECT_EQ(pixel(32 + 24, 48 + 224 - 8), 12) << "horizontal thumb at 0";
    // Horizontal travel 208 - 64 = 144, half of it 72, then 16 for the arrow and 8 into the thumb:
    // x = 496.
    EXPECT_EQ(pixel(400 + (208 - 64) / 2 + 24, 288 + 160 - 8), 12);
    if (const char* shots = std::getenv("BH_SHOTS_DIR")) {
        present_display();
        EXPECT_TRUE(machine.write_screenshot(
            (std::filesystem::path(shots) / "controls_scrollbars_buttons.png").string()));
    }
}

}  // namespace
}  // namespace bh
