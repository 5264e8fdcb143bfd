// Window decorations of "barhav.til", drawn by tile number: 0 close box, 1 title
// bar piece, 2 zoom box, 3 size box, 4 up arrow, 5 vertical track, 7 down arrow,
// 8 left arrow, 9 horizontal track, 11 right arrow (6 and 10 repeat the tracks).
#include "assets.h"

namespace bh::assetgen {

namespace {

// The title bar: light cyan with a white top edge and a black bottom edge; the
// title text is written over rows 4 to 11 in black.
Canvas title_piece() {
    Canvas t(16, 16, CYAN);
    t.hline(0, 15, 0, WHITE);
    t.hline(0, 15, 1, WHITE);
    t.hline(0, 15, 14, GREY);
    t.hline(0, 15, 15, BLACK);
    return t;
}

// A small raised button sunk into the title bar.
void bar_button(Canvas& t) {
    t.fill(2, 2, 12, 12, LIGHT_GREY);
    t.frame(2, 2, 12, 12, BLACK);
    t.hline(3, 12, 3, WHITE);
    t.vline(3, 3, 12, WHITE);
    t.hline(3, 12, 12, DARK_GREY);
    t.vline(12, 3, 12, DARK_GREY);
}

Canvas arrow_button(int dir) {  // 0 up, 1 right, 2 down, 3 left
    Canvas t(16, 16, LIGHT_GREY);
    t.frame(0, 0, 16, 16, BLACK);
    t.hline(1, 14, 1, WHITE);
    t.vline(1, 1, 14, WHITE);
    t.hline(1, 14, 14, DARK_GREY);
    t.vline(14, 1, 14, DARK_GREY);
    t.hline(2, 13, 13, GREY);
    t.vline(13, 2, 13, GREY);
    // A solid triangle pointing `dir`: a base 8 pixels wide, a tip 2 wide, 5 deep.
    for (int i = 0; i < 5; ++i) {
        int a = 4 + i, b = 11 - i;  // its extent across
        if (dir == 0) t.hline(a, b, 10 - i, BLACK);
        if (dir == 2) t.hline(a, b, 5 + i, BLACK);
        if (dir == 3) t.vline(10 - i, a, b, BLACK);
        if (dir == 1) t.vline(5 + i, a, b, BLACK);
    }
    return t;
}

Canvas track(bool vertical) {
    Canvas t(16, 16, GREY);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x + y) % 2 == 0) t.set(x, y, LIGHT_GREY);
    if (vertical) {
        t.vline(0, 0, 15, BLACK);
        t.vline(1, 0, 15, DARK_GREY);
    } else {
        t.hline(0, 15, 0, BLACK);
        t.hline(0, 15, 1, DARK_GREY);
    }
    return t;
}

}  // namespace

std::vector<Canvas> build_window_tiles() {
    std::vector<Canvas> tiles(12, Canvas(16, 16, LIGHT_GREY));
    // 0: close box, a button with a cross.
    tiles[0] = title_piece();
    bar_button(tiles[0]);
    for (int i = 0; i < 6; ++i) {
        tiles[0].set(5 + i, 5 + i, BLACK);
        tiles[0].set(10 - i, 5 + i, BLACK);
    }
    tiles[1] = title_piece();
    // 2: zoom box, a button with a small window inside a big one.
    tiles[2] = title_piece();
    bar_button(tiles[2]);
    tiles[2].frame(5, 5, 7, 7, BLACK);
    tiles[2].frame(5, 5, 4, 4, BLACK);
    tiles[2].hline(5, 11, 6, BLACK);
    // 3: size box, two overlapping frames on a raised square.
    tiles[3] = arrow_button(0);
    tiles[3].fill(2, 2, 11, 11, LIGHT_GREY);
    tiles[3].frame(3, 3, 7, 7, BLACK);
    tiles[3].fill(6, 6, 7, 7, LIGHT_GREY);
    tiles[3].frame(6, 6, 7, 7, BLACK);
    tiles[3].fill(7, 7, 5, 5, WHITE);
    tiles[4] = arrow_button(0);
    tiles[5] = track(true);
    tiles[6] = track(true);
    tiles[7] = arrow_button(2);
    tiles[8] = arrow_button(3);
    tiles[9] = track(false);
    tiles[10] = track(false);
    tiles[11] = arrow_button(1);
    return tiles;
}

}  // namespace bh::assetgen
