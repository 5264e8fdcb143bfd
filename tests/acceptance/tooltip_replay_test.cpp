// tip_box.rec and tip_map.rec (tests/replays, made under rules version 6)
// played headless: the pointer rests on the crude unit window's ALK neighbour
// box, or on the crude unit's picture on the map, and a white box below it
// names the unit, on both displays.
#include <gtest/gtest.h>

#include <string>

#include "support/game_run.h"

namespace {

using bh::test::Screen;

class TooltipReplay : public bh::test::GameRunTest {};

struct TipCase {
    const char* recording;
    const char* options;
    std::string name;
};

TEST_F(TooltipReplay, AStillPointerNamesTheUnitUnderIt) {
    const TipCase cases[] = {
        {"tip_box.rec", "--open-unit \"Crude Unit\" ", "Alkylation Plant"},
        {"tip_map.rec", "", "Crude Unit"},
    };
    for (const TipCase& c : cases) {
        for (const bool small : {false, true}) {
            SCOPED_TRACE(std::string(c.recording) + (small ? " 640x350" : " 640x480"));
            bh::test::write_file("barhav.cfg", small ? "e" : "");
            use(c.recording);
            EXPECT_EQ(bh::test::run_game(std::string("--headless --no-title --seed 1 ") +
                                         c.options + "-P " + c.recording +
                                         " --quit-after-playback --screenshot shot.png")
                          .status,
                      1);
            const Screen s = screen("shot.png");
            ASSERT_EQ(s.pic.height, small ? 350 : 480);
            bool named = false;
            const int n = static_cast<int>(c.name.size());
            for (int y = 16; y + 8 <= s.pic.height && !named; ++y)
                for (int x = 0; x + 8 * n <= 640 && !named; x += 8)
                    named = s.shows(x, y, c.name, 0);
            EXPECT_TRUE(named);
        }
    }
}

}  // namespace
