// The unit windows' fixture with the crude unit's own window routine in its
// row, the crude choice and editor ready, and helpers for vertical drags and
// for looking at dialogs from inside their waits.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "unit_windows/crude_assay.h"
#include "unit_windows/unit_window_fixture.h"
#include "support/looks.h"
#include "ui/fields.h"
#include "ui/popup.h"
#include "unit_windows/crude_unit_window.h"

namespace bh::test {

inline constexpr int ENTER = 13, ESC = 27, CTRL_L = 12;
inline constexpr int UP = 0x4800, DOWN = 0x5000;

class CrudeWindowTest : public UnitWindowTest {
   protected:
    void SetUp() override {
        UnitWindowTest::SetUp();
        register_crude_unit_window();
        fields_reset();
        popup_reset();
        machine.set_stall_limit(2000);
        looks().clear();
        control_hooks().log_entry = &run_next_look;
        network_evaluate();
    }
    void TearDown() override {
        looks().clear();
        popup_reset();
        UnitWindowTest::TearDown();
    }

    void keys(const std::vector<int>& codes) {
        for (int k : codes) machine.push_key(static_cast<std::uint16_t>(k));
    }
    // Queues Ctrl-L, which runs `f` from inside the wait that takes it.
    void at_look(std::function<void()> f) {
        keys({CTRL_L});
        looks().push_back(std::move(f));
    }
    // A press at content (x, y), moves to each of `ys` in turn (same x), and
    // the release at the last one.
    static void drag_y(const Window* w, int x, int y, const std::vector<int>& ys) {
        double_click_on = false;
        int last = y;
        for (int to : ys) {
            mouse_event_handler(MC_MOVED, 1, sx(w, x), sy(w, to), 0, 0);
            last = to;
        }
        mouse_event_handler(MC_LEFT_RELEASED, 0, sx(w, x), sy(w, last), 0, 0);
        click(w, x, y);
    }
    void shot(const char* name) {
        if (const char* shots = std::getenv("BH_SHOTS_DIR")) {
            win_update();
            present_display();
            machine.write_screenshot(std::string(shots) + "/" + name);
        }
    }
    static Ref<Material> crude(int i) {
        return list_items(the_refinery()->crudes)[static_cast<std::size_t>(i)];
    }
    static double flow(Ref<Unit> u, int p) { return stream_on(u, p)->flow; }
};

}  // namespace bh::test
