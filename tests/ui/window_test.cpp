// The window stack: creation, stacking, routing of clicks and keys, the modal
// loop, dragging, the frame's parts and the repaint pass.
#include "ui/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/ui_fixture.h"

namespace bh {
namespace {

// One delivered message. The pointer serves for comparison and is not followed, because the
// window's record may already have been freed.
struct Seen {
    Window* w;
    int message;
};
// Shared by the tests through noting_handler, so SetUp empties it. Loops that open a window for
// each case clear it too, since a new record could get the address of a freed one.
std::vector<Seen> g_seen;

// Notes every message, then handles it as the default handler does.
int noting_handler(Window* w, int message, int a, int b) {
    g_seen.push_back({w, message});
    return win_default_handler(w, message, a, b);
}

// Sums the comparison as 0 or 1, so it tells how often a message came but nothing about the order.
int count(Window* w, int message) {
    int n = 0;
    for (const Seen& s : g_seen) n += s.w == w && s.message == message;
    return n;
}

class Windows : public test::UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        g_seen.clear();
    }
    // Opens without running win_update, so the window is still marked WS_REPAINT and undrawn until
    // the test calls that itself.
    Window* open_at(int x, int y, int w, int h, int flags = 0x301) {
        Window* win = win_create(flags, "Test", 12, noting_handler, x, y, w, h);
        win_open(win);
        return win;
    }
    // Sends a press straight to dispatch_input, past the event ring, and no release. A press on
    // the title bar or size box starts a drag that reads further events before this returns, so
    // the test must push those on the machine first.
    static void click(int x, int y) {
        mouse_x = x;
        mouse_y = y;
        mouse_events = MC_LEFT_PRESSED;
        dispatch_input(EV_MOUSE);
    }
    // Dispatches at once as click does; nothing is left in the ring for a modal loop to find.
    static void key(int code) {
        key_code = code;
        key_count = 1;
        dispatch_input(EV_KEY);
    }
};

TEST_F(Windows, CreationRoundsTheFrameDownToTheGrid) {
    struct Case {
        int x, y, w, h;
        WinRect frame;
    } cases[] = {
        {5, 21, 100, 50, {0, 16, 96, 64}},
        {16, 32, 160, 160, {16, 32, 176, 192}},
        {31, 47, 1, 1, {16, 32, 32, 48}},
    };
    // The two corners are rounded down to multiples of 16, not the size. From x 5 and width 100
    // the right edge is 105, which gives 96; from x 31 and width 1 the edges are 16 and 32, so
    // even one pixel gets a whole 16-pixel cell.
    for (const Case& c : cases) {
        Window* w = win_create(0x301, "x", 12, nullptr, c.x, c.y, c.w, c.h);
        const WinRect r = win_get_rect(w);
        EXPECT_EQ(r.x1, c.frame.x1);
        EXPECT_EQ(r.y1, c.frame.y1);
        EXPECT_EQ(r.x2, c.frame.x2);
        EXPECT_EQ(r.y2, c.frame.y2);
        EXPECT_FALSE(win_is_open(w));
        EXPECT_EQ(w->clip_list, nullptr);
    }
}

TEST_F(Windows, OriginModesAndSizesFollowBordersAndMargins) {
    Window* w = win_create(0x7B, "x", 12, nullptr, 64, 64, 320, 240);  // every border
    win_set_margins(w, 8, 4, 2, 6);
    EXPECT_EQ(win_size(w).width, 320);
    // The borders take 16 from the width and 32 from the height (320 to 304, 240 to 208). The
    // margins then take 8 + 2 and 4 + 6, which leaves 294 by 198.
    EXPECT_EQ(win_inner_size(w).width, 304);
    EXPECT_EQ(win_inner_size(w).height, 208);
    EXPECT_EQ(win_content_size(w).width, 294);
    EXPECT_EQ(win_content_size(w).height, 198);
    win_set_origin(w, 2);
    EXPECT_EQ(w->origin_x, 64 + 8);
    EXPECT_EQ(w->origin_y, 64 + 16 + 4);
    win_set_scroll(w, 32, 48);
    // Scrolling right or down moves the origin left or up, so the scroll amounts are subtracted
    // from the unscrolled origin of 72 and 84.
    EXPECT_EQ(w->origin_x, 64 + 8 - 32);
    EXPECT_EQ(w->origin_y, 64 + 16 + 4 - 48);
    mouse_x = 100;
    mouse_y = 100;
    EXPECT_EQ(win_pointer_pos(w).x, 100 - w->origin_x);
    win_set_origin(w, 0);
    EXPECT_EQ(w->origin_x, 64) << "each mode keeps its own scroll pair";
}

TEST_F(Windows, CentringUsesTheContentSizeOnTheGrid) {
    Window* w = win_create(0x301, "x", 12, nullptr, 64, 96, 160, 160);
    // Without margins the frame is exactly the content plus the title bar, which keeps the sums
    // below simple.
    win_set_margins(w, 0, 0, 0, 0);
    win_centre(w, 464, 128);
    // The position comes from the content alone: (640 - 464) / 2 = 88 rounds down to 80, and (480
    // - 128) / 2 = 176 is already on the grid. The title bar's 16 pixels are added to the height
    // but do not shift the top.
    EXPECT_EQ(w->x1, ((640 - 464) / 2) & ~15);
    EXPECT_EQ(w->y1, ((480 - 128) / 2) & ~15);
    EXPECT_EQ(w->x2 - w->x1, 464);
    EXPECT_EQ(w->y2 - w->y1, 128 + 16);
}

// Content taller than the screen (Save As on the 640 x 350 display) stands
// just below the menu bar, and so does content too tall to be centred below
// it (the feedstock screen with 14 crudes); content that fits is centred on
// the grid.
TEST_F(Windows, CentringContentTallerThanTheScreenStandsBelowTheBar) {
    struct Case {
        int screen_h, cw, ch, x, y;
    };
    // Rounding comes before the lower limit of 16. With 480 rows, content of 464 gives 8, which
    // rounds to 0 and is raised to 16, while content of 352 gives 64 and stays. Content of 352 on
    // 350 rows gives -1, which rounds to -16 and is raised as well.
    const Case cases[] = {
        {350, 464, 352, 80, 16},
        {480, 464, 352, 80, 64},
        {480, 576, 496, 32, 16},
        {480, 464, 464, 80, 16},
        {350, 464, 320, 80, 16},
    };
    // Centring reads this global, so it is put back after the loop for the code that runs later,
    // teardown included.
    const int saved = screen_height;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen_h << " rows, content " << c.ch);
        screen_height = c.screen_h;
        Window* w = win_create(0x301, "x", 12, nullptr, 16, 64, 160, 288);
        win_centre(w, c.cw, c.ch);
        EXPECT_EQ(w->x1, c.x);
        EXPECT_EQ(w->y1, c.y);
        EXPECT_EQ(w->y2 - w->y1, c.ch + 16);
        win_free_later(w);
    }
    screen_height = saved;
}

TEST_F(Windows, OpeningMarksOnlyTheNewWindowAndClosingMarksEveryWindow) {
    Window* a = open_at(32, 32, 160, 160);
    // Clears the repaint mark that opening the first window left on it; otherwise the check after
    // the second opening would find the old mark.
    win_update();
    Window* b = open_at(96, 96, 160, 160);
    EXPECT_FALSE(a->state & WS_REPAINT);
    EXPECT_TRUE(b->state & WS_REPAINT);
    EXPECT_EQ(win_top(), b);
    EXPECT_EQ(win_below(b), a);
    win_update();
    win_close(b);
    EXPECT_TRUE(a->state & WS_REPAINT);
    EXPECT_TRUE(background_window->state & WS_REPAINT);
    EXPECT_EQ(win_top(), a);
    EXPECT_EQ(count(a, MSG_ACTIVATE), 2) << "the new top window is activated again";
}

TEST_F(Windows, ReopeningAnOpenWindowOnlyActivatesIt) {
    Window* a = open_at(32, 32, 160, 160);
    Window* b = open_at(96, 96, 160, 160);
    win_open(a);
    EXPECT_EQ(win_top(), b) << "not raised";
    // One activation from the first opening and one from the second call.
    EXPECT_EQ(count(a, MSG_ACTIVATE), 2);
}

TEST_F(Windows, AClickRaisesAWindowBelowAndOnlyTheNextOneReachesIt) {
    Window* a = open_at(32, 32, 160, 160);
    Window* b = open_at(96, 96, 160, 160);
    // The point is left of the second window, which starts at x 96, and below the first one's
    // title bar, which ends at y 48. A press on the bar would start a drag instead of giving
    // MSG_CLICK.
    click(40, 60);
    EXPECT_EQ(win_top(), a);
    EXPECT_EQ(count(a, MSG_CLICK), 0);
    click(40, 60);
    EXPECT_EQ(count(a, MSG_CLICK), 1);
    EXPECT_EQ(win_below(a), b);
}

TEST_F(Windows, APinnedWindowBelowIgnoresClicks) {
    Window* pinned = open_at(32, 32, 160, 160, 0x301 | WF_PINNED);
    open_at(200, 200, 160, 160);
    click(40, 60);
    EXPECT_NE(win_top(), pinned);
    EXPECT_EQ(count(pinned, MSG_CLICK), 0);
}

int g_screen_clicks = 0;
int screen_handler(Window* w, int message, int a, int b) {
    if (message == MSG_CLICK) ++g_screen_clicks;
    return win_default_handler(w, message, a, b);
}

TEST_F(Windows, AClickOutsideEveryWindowReachesTheScreenWindow) {
    // The fixture has already set up the stack without a screen handler, so it is taken down
    // before being set up again with one.
    windows_reset();
    windows_init(&screen_handler);
    g_screen_clicks = 0;
    // The top 16 rows, where the menu bar stands, belong to the screen window; the background
    // window starts below them.
    EXPECT_EQ(win_at(100, 4), screen_window);
    EXPECT_EQ(win_at(100, 40), background_window);
    click(100, 4);
    EXPECT_EQ(g_screen_clicks, 1);
}

TEST_F(Windows, TheCloseBoxClosesBeforeTheHandlerSeesAClick) {
    Window* w = open_at(64, 64, 160, 160);
    click(64 + 4, 64 + 4);
    EXPECT_FALSE(win_is_open(w));
    EXPECT_EQ(count(w, MSG_CLOSE), 1);
    EXPECT_EQ(count(w, MSG_CLICK), 0);
    win_update();  // frees the record: nothing may touch it after this
}

TEST_F(Windows, KeysByTheDefaultHandler) {
    Window* w = open_at(64, 64, 160, 160, 0x341);
    // The answer is the key_code global, not the a and b arguments, which are 0 in both calls.
    EXPECT_EQ(win_send(w, MSG_KEY, 0, 0), 0);  // key_code 0 comes back as itself
    key_code = 'q';
    EXPECT_EQ(win_send(w, MSG_KEY, 0, 0), 'q');

    key(0x4400);  // F10 zooms to the screen below the menu bar ...
    EXPECT_EQ(win_get_rect(w).x1, 0);
    EXPECT_EQ(win_get_rect(w).y1, 16);
    EXPECT_EQ(win_size(w).width, 640);
    EXPECT_EQ(win_size(w).height, 464);
    key(0x4400);  // ... and back
    EXPECT_EQ(win_get_rect(w).x1, 64);
    EXPECT_EQ(win_get_rect(w).y1, 64);
    EXPECT_EQ(win_size(w).width, 160);

    key(27);  // Esc closes through MSG_CLOSE
    EXPECT_EQ(count(w, MSG_CLOSE), 1);
    EXPECT_FALSE(win_is_open(w));
    Window* v = open_at(64, 64, 160, 160);
    key(0x5D00);  // Shift-F10 too
    EXPECT_FALSE(win_is_open(v));
}

TEST_F(Windows, ResizingKeepsAtLeast80ByRounding) {
    Window* w = open_at(64, 64, 160, 160);
    struct Case {
        int a, b, width, height;
    } cases[] = {{50, 200, 80, 192 + 0}, {80, 80, 80, 80}, {0, -5, 80, 80}, {300, 130, 288, 128}};
    // Both sizes round down to 16 and are then held at 80 or more: 200 gives 192, 300 gives 288
    // and 130 gives 128, while 50, 0 and -5 all end at 80.
    for (const Case& c : cases) {
        win_send(w, MSG_RESIZE, c.a, c.b);
        EXPECT_EQ(win_size(w).width, c.width) << c.a;
        EXPECT_EQ(win_size(w).height, c.height) << c.b;
    }
}

int g_modal_clicks = 0;
// Closes with result 7 at the second click on its content.
int modal_handler(Window* w, int message, int a, int b) {
    // The counter moves on MSG_CLICK alone, because the test on the left stops the increment for
    // other messages.
    if (message == MSG_CLICK && ++g_modal_clicks == 2) {
        // The result is stored before closing, since win_run_modal returns it once the window is
        // closed. Freeing is just queued, so the record can still be read then.
        win_set_result(w, 7);
        win_close(w);
        win_free_later(w);
        return 0;
    }
    return win_default_handler(w, message, a, b);
}

TEST_F(Windows, AModalLoopIgnoresClicksOutsideAndReturnsItsResult) {
    Window* under = open_at(0, 16, 320, 320);
    win_set_origin(under, 2);
    g_modal_clicks = 0;
    Window* dialog = win_create(0x100, "", 12, modal_handler, 320, 320, 160, 96);
    // The whole script is pushed beforehand, because win_run_modal does not return until the
    // second press inside the dialog closes it.
    machine.push_mouse(MC_LEFT_PRESSED, 1, 100, 100);  // on the window below: ignored
    machine.push_mouse(MC_LEFT_RELEASED, 0, 100, 100);
    machine.push_mouse(MC_LEFT_PRESSED, 1, 340, 340);
    machine.push_mouse(MC_LEFT_RELEASED, 0, 340, 340);
    machine.push_ticks(3);
    machine.push_mouse(MC_LEFT_PRESSED, 1, 340, 340);
    EXPECT_EQ(win_run_modal(dialog), 7);
    EXPECT_EQ(g_modal_clicks, 2);
    EXPECT_EQ(win_top(), under);
    EXPECT_EQ(under->origin_mode, 2) << "the caller's origin mode is given back";
    EXPECT_EQ(count(under, MSG_CLICK), 0);
}

// The wheel turns a window's scroll bars through the messages of their
// arrows, a notch a message, to the window under the pointer whether it is
// on top or not; a window that scrolls only sideways takes the wheel
// sideways; one without scroll bars takes nothing.
TEST_F(Windows, TheWheelSendsTheArrowsMessagesToTheWindowUnderThePointer) {
    struct Case {
        const char* name;
        int flags;
        int dx, dy;
        int up, down, left, right;
    };
    // The amounts are notches, positive to the right and down, so a dy of -2 must arrive as two
    // MSG_SCROLL_UP.
    const Case cases[] = {
        {"down 3", 0x301 | WF_VSCROLL | WF_HSCROLL, 0, 3, 0, 3, 0, 0},
        {"up 2 and right 1", 0x301 | WF_VSCROLL | WF_HSCROLL, 1, -2, 2, 0, 0, 1},
        {"only a horizontal bar: down turns right", 0x301 | WF_HSCROLL, 0, 2, 0, 0, 0, 2},
        {"only a vertical bar: sideways turns nothing", 0x301 | WF_VSCROLL, -4, 1, 0, 1, 0, 0},
        {"no scroll bars", 0x301, 2, 2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen.clear();
        Window* w = open_at(64, 64, 256, 256, c.flags);
        Window* top = open_at(400, 300, 160, 96);  // on top, elsewhere
        // This point lies inside the first window, which spans x 64 to 320, and outside the top
        // one, which starts at x 400.
        wheel_x = 100;
        wheel_y = 150;
        wheel_dx = c.dx;
        wheel_dy = c.dy;
        dispatch_input(EV_WHEEL);
        EXPECT_EQ(count(w, MSG_SCROLL_UP), c.up);
        EXPECT_EQ(count(w, MSG_SCROLL_DOWN), c.down);
        EXPECT_EQ(count(w, MSG_SCROLL_LEFT), c.left);
        EXPECT_EQ(count(w, MSG_SCROLL_RIGHT), c.right);
        EXPECT_EQ(win_top(), top) << "the wheel raises nothing";
        win_close(top);
        win_close(w);
    }
}

TEST_F(Windows, AModalLoopTakesTheWheelOnlyOverItsOwnWindow) {
    Window* under = open_at(0, 16, 320, 320, 0x301 | WF_VSCROLL);
    Window* dialog = win_create(0x301 | WF_VSCROLL, "", 12, noting_handler, 320, 320, 160, 96);
    // A wheel event is pushed without a position, so the move before it decides which window it is
    // over: one notch falls on the lower window, the next two on the dialog.
    machine.push_mouse(MC_MOVED, 0, 100, 100);
    machine.push_wheel(0, 1);  // over the window below: not for the dialog
    machine.push_mouse(MC_MOVED, 0, 340, 360);
    machine.push_wheel(0, 2);
    machine.push_key(27);
    win_run_modal(dialog);
    EXPECT_EQ(count(under, MSG_SCROLL_DOWN), 0);
    EXPECT_EQ(count(dialog, MSG_SCROLL_DOWN), 2);
}

TEST_F(Windows, RunningAnOpenWindowModallyAnswersItsResultAtOnce) {
    Window* w = open_at(64, 64, 160, 160);
    win_set_result(w, 3);
    // No events are pushed, so the call must answer without waiting for input.
    EXPECT_EQ(win_run_modal(w), 3);
    EXPECT_TRUE(win_is_open(w));
}

TEST_F(Windows, ADraggedWindowLandsOnTheGridInsideTheScreen) {
    struct Case {
        int to_x, to_y;  // where the pointer is released
        int x1, y1;      // where the frame lands
    } cases[] = {
        {300, 250, 256, 240},  // pressed 40 and 6 pixels into the frame: 244 + 10 rounds up
        {5, 5, 0, 16},         // the top stays below the menu bar
        {639, 479, 480, 320},  // the frame stays on the screen
    };
    // The corner is the release point less the 40 and 6 of the press: (300, 250) gives 260 and
    // 244, which land on 256 and 240. (5, 5) gives -35 and -1, held at 0 and 16. (639, 479) gives
    // 599 and 473, held at 640 - 160 = 480 and 480 - 160 = 320.
    for (const Case& c : cases) {
        Window* w = open_at(64, 64, 160, 160);
        machine.push_mouse(MC_MOVED, 1, c.to_x, c.to_y);
        machine.push_mouse(MC_LEFT_RELEASED, 0, c.to_x, c.to_y);
        click(104, 70);  // on the title bar
        EXPECT_EQ(win_get_rect(w).x1, c.x1) << c.to_x;
        EXPECT_EQ(win_get_rect(w).y1, c.y1) << c.to_y;
        EXPECT_EQ(win_size(w).width, 160);
        EXPECT_EQ(count(w, MSG_MOVE), 1);
        EXPECT_EQ(count(w, MSG_CLICK), 0);
        win_close(w);
        g_seen.clear();
    }
}

TEST_F(Windows, TheDragOutlineLeavesNoTraceOnTheScreen) {
    Window* w = open_at(64, 64, 160, 160);
    win_update();
    const auto before = snapshot();
    machine.push_mouse(MC_MOVED, 1, 106, 70);
    machine.push_mouse(MC_LEFT_RELEASED, 0, 106, 70);
    click(104, 70);
    EXPECT_EQ(win_get_rect(w).x1, 64) << "a 2-pixel move rounds back";
    EXPECT_EQ(count(w, MSG_MOVE), 1);
    // The test runs no win_update after the drag, so the outline must have put back the pixels
    // itself.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Windows, ASizeBoxDragResizesOnTheGrid) {
    Window* w = open_at(64, 64, 160, 160, 0x303);
    mouse_x = 64 + 160 - 8;
    mouse_y = 64 + 160 - 8;
    machine.push_mouse(MC_MOVED, 1, 300, 250);
    machine.push_mouse(MC_LEFT_RELEASED, 0, 300, 250);
    click(mouse_x, mouse_y);
    // 310 rounds down to 304 and 260 to 256; less the corner at 64, the window becomes 240 by 192.
    EXPECT_EQ(win_size(w).width, ((300 + 10) & ~15) - 64);
    EXPECT_EQ(win_size(w).height, ((250 + 10) & ~15) - 64);
    EXPECT_EQ(count(w, MSG_RESIZE), 1);
}

TEST_F(Windows, ClosedRecordsAreFreedByTheRepaintPassButNeverAModalOne) {
    std::vector<Window*> many;
    for (int i = 0; i < 25; ++i) {
        Window* w = open_at(16 * i, 32, 160, 160);
        many.push_back(w);
    }
    for (Window* w : many) win_send(w, MSG_CLOSE, 0, 0);  // 25 wait: more than 20
    // The pointers in the list must not be followed after this pass, which frees the records.
    win_update();
    EXPECT_EQ(win_top(), background_window);

    Window* kept = open_at(64, 64, 160, 160);
    // Set by hand to stand for a modal loop that still needs the record after the window has
    // closed.
    kept->flags |= WF_MODAL;
    win_close(kept);
    win_free_later(kept);
    win_update();
    EXPECT_EQ(kept->title[0], 'T') << "a modal record stays alive";
    kept->flags &= ~WF_MODAL;
    win_update();
}

TEST_F(Windows, ARecordOpenedAgainAfterBeingQueuedIsNotFreed) {
    Window* w = open_at(64, 64, 160, 160);
    win_close(w);
    win_free_later(w);
    win_open(w);
    // The record is still queued from before it was reopened, so the pass must notice that it is
    // open and spare it.
    win_update();
    EXPECT_TRUE(win_is_open(w));
    EXPECT_EQ(win_top(), w);
}

TEST_F(Windows, CoveredPartsAreNotDrawnThrough) {
    Window* a = open_at(32, 32, 160, 160);
    Window* b = open_at(96, 96, 160, 160);
    win_update();
    // A's content is colour 12 only where B does not cover it.
    win_invalidate(a);
    // A marker in the area both windows share, in a colour that is neither one's content. Just the
    // lower window was invalidated, so a change here would mean it drew through the upper one.
    set_pixel(150, 150, 3);
    win_update();
    EXPECT_EQ(pixel(150, 150), 3) << "B's pixels untouched by A's repaint";
    EXPECT_EQ(pixel(60, 100), 12);
    (void)b;
}

TEST_F(Windows, AFrameOfFlags0x301) {
    Window* w = win_create(0x301, "A title much too long for this small dialog's bar", 12,
                           noting_handler, 64, 64, 160, 96);
    win_open(w);
    win_update();
    // The close box tile, then title-bar tiles to the right edge; the title cut
    // to the bar's 144 pixels: 18 characters from x 16, the last one under the
    // bevel's right edge.
    EXPECT_EQ(text_at(64 + 16, 64 + 4, 17, 0), "A title much too ");
    EXPECT_EQ(pixel(64, 64), 15) << "raised bevel: white top-left";
    EXPECT_EQ(pixel(64 + 159, 64 + 95), 0) << "raised bevel: black bottom-right";
    EXPECT_EQ(pixel(64 + 80, 64 + 60), 12) << "filled content";
    EXPECT_EQ(count(w, MSG_DRAW), 1);
}

TEST_F(Windows, ACentredShortTitle) {
    Window* w = win_create(0x301, "Help", 12, noting_handler, 64, 64, 160, 96);
    win_open(w);
    win_update();
    // Bar 16..160 (144 px); "Help" is 32 px wide; (144 - 32) / 2 = 56.
    EXPECT_TRUE(shows(64 + 16 + 56, 64 + 4, "Help", 0));
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// Closes itself the first time it is drawn, as a prompt does when its field
// is done.
int closes_when_drawn(Window* w, int message, int a, int b) {
    // MSG_DRAW comes from the repaint pass, so the window is already closed before its modal loop
    // has taken any input.
    if (message == MSG_DRAW) {
        win_set_result(w, 5);
        win_close(w);
        win_free_later(w);
        return 0;
    }
    return win_default_handler(w, message, a, b);
}

TEST_F(Windows, ADialogThatFinishesWhileDrawnLeavesTheNextEventQueued) {
    Window* under = open_at(0, 16, 320, 320);
    Window* dialog = win_create(0x100, "", 12, closes_when_drawn, 320, 320, 160, 96);
    InputEvent key{};
    key.kind = EV_KEY;
    key.what = 'k';
    key.state = 1;
    // Posted to the ring before the loop starts, so the key is already waiting when the dialog is
    // drawn. The loop must see that its window has closed before it takes another event, or the
    // key would be lost to the window below.
    post_event(key);
    EXPECT_EQ(win_run_modal(dialog), 5);
    EXPECT_EQ(ring_count(), 1) << "the key waits for the window below";
    EXPECT_EQ(count(under, MSG_KEY), 0);
}

}  // namespace
}  // namespace bh
