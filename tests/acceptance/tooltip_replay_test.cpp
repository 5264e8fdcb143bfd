// tip_box.rec (tests/replays, made under rules version 6) played headless: the
// pointer rests on the crude unit window's ALK neighbour box and a white box
// below it names the Alkylation Plant, on both displays.
#include <gtest/gtest.h>

#include <string>

#include "support/game_run.h"

namespace {

using bh::test::Screen;

class TooltipReplay : public bh::test::GameRunTest {};

TEST_F(TooltipReplay, AStillPointerOnANeighbourBoxNamesItsUnit) {
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "640x350" : "640x480");
        bh::test::write_file("barhav.cfg", small ? "e" : "");
        use("tip_box.rec");
        EXPECT_EQ(bh::test::run_game("--headless --no-title --seed 1 --open-unit \"Crude Unit\" -P "
                                     "tip_box.rec --quit-after-playback --screenshot shot.png")
                      .status,
                  1);
        const Screen s = screen("shot.png");
        ASSERT_EQ(s.pic.height, small ? 350 : 480);
        bool named = false;
        for (int y = 16; y + 8 <= s.pic.height && !named; ++y)
            for (int x = 0; x + 8 * 16 <= 640 && !named; x += 8)
                named = s.shows(x, y, "Alkylation Plant", 0);
        EXPECT_TRUE(named);
    }
}

}  // namespace
