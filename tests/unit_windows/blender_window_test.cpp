// The blenders' parts of their unit windows.
#include <gtest/gtest.h>

#include <string>

#include "system/rules.h"
#include "unit_windows/blend_fixture.h"
#include "unit_windows/blender_windows.h"
#include "unit_windows/unit_window.h"
#include "units/unit_io.h"

namespace bh {
namespace {

using test::KEY_DOWN;
using test::KEY_ENTER;
using test::KEY_ESC;
using test::KEY_UP;

// Drives the blenders' unit windows by simulated input and checks both the records behind them and
// the pixels on the screen. A test opens a window, queues the keys, mouse events and looks that a
// popup or dialog will consume, and then presses a button. The press is dispatched synchronously,
// so the script has to be queued before it, and the results can be asserted as soon as it returns.
// Fixed content coordinates tie the tests to the button layout.
class BlenderWindowTest : public test::BlendTest {
   protected:
    void SetUp() override {
        BlendTest::SetUp();
        unit_windows_reset();
        tank_status_window_reset();
        // Registration has to follow the base SetUp, which clears the unit type table and fills it
        // with the unit routines.
        register_unit_windows();
        register_blender_windows();
        network_evaluate();
        win_update();
    }
    void TearDown() override {
        unit_windows_reset();
        tank_status_window_reset();
        BlendTest::TearDown();
    }
    static Window* open(const char* name) {
        open_unit_window(unit(name));
        win_update();
        return unit_window_of(unit(name));
    }
    // A left press at a content point, handled at once (what it opens takes
    // the queued script).
    static void press_at(const Window* w, int x, int y) {
        mouse_x = sx(w, x);
        mouse_y = sy(w, y);
        mouse_events = MC_LEFT_PRESSED;
        dispatch_input(EV_MOUSE);
    }
    // Samples one pixel just inside the top left corner of the button whose left edge is at
    // content x; colour 13 there means it is drawn pressed.
    static bool pressed_look(const Window* w, int x) { return pixel(sx(w, x + 1), sy(w, 1)) == 13; }
    static Ref<Unit> gasoline() { return root()->unit_refs[UREF_GASOLINE_BLENDER]; }
    // Names come from the count before the append, so filling the list to 24 makes the last one
    // "extra 23", at index 23. A failed ASSERT leaves only this helper, not the calling test.
    void add_recipes_up_to(int n) {
        while (obj_count(root()->gasoline_recipes) < n) {
            const std::string name = "extra " + std::to_string(obj_count(root()->gasoline_recipes));
            const Ref<Recipe> r = recipe_new(name.c_str());
            get(r)->components = fractions_new({});
            ASSERT_TRUE(list_append(root()->gasoline_recipes, r));
        }
    }
};

TEST_F(BlenderWindowTest, TheBlendersRowsHaveTheirWindowsAndKeepTheirRoutines) {
    const auto rows = unit_types();
    EXPECT_EQ(rows[UT_GASOLINE_BLENDER].window, &gasoline_blender_window);
    EXPECT_EQ(rows[UT_GASOLINE_BLENDER].process, &gasoline_blender_process);
    // These three share one window routine, and their autoflow routine must survive the window
    // registration.
    for (int row : {UT_JET_BLENDER, UT_DIESEL_BLENDER, UT_FUEL_OIL_BLENDER}) {
        EXPECT_EQ(rows[static_cast<std::size_t>(row)].window, &simple_blender_window) << row;
        EXPECT_NE(rows[static_cast<std::size_t>(row)].autoflow, nullptr) << row;
    }
}

TEST_F(BlenderWindowTest, AutoflowSwitchesTheJetDieselAndFuelOilBlenders) {
    for (const char* name : {"Jet Blender", "Diesel Blender", "Fuel Oil Blender"}) {
        SCOPED_TRACE(name);
        const Ref<Unit> u = unit(name);
        // The starting state is read rather than assumed, so the checks hold whether the blender
        // begins in autoflow or not.
        const bool before = (get(u)->flags & UF_AUTOFLOW) != 0;
        Window* w = open(name);
        EXPECT_TRUE(content_shows(w, 8, 4, "HELP", 0));
        EXPECT_TRUE(content_shows(w, 72, 4, "AUTOFLOW", 0));
        EXPECT_EQ(pressed_look(w, 64), before);
        if (std::string(name) == "Jet Blender") shot("jet_blender.png");
        press_at(w, 72, 8);
        EXPECT_EQ((get(u)->flags & UF_AUTOFLOW) != 0, !before);
        EXPECT_EQ(pressed_look(w, 64), !before);
        // Upstream follows: the sender of the first input is switched too.
        const Ref<Unit> source = port_source_unit(u, 0);
        if (source && get(source)->unit_type != UT_TANK) {
            EXPECT_EQ((get(source)->flags & UF_AUTOFLOW) != 0, !before);
        }
        // The second press must undo the first, which shows that the button toggles instead of
        // only setting the flag.
        press_at(w, 72, 8);
        EXPECT_EQ((get(u)->flags & UF_AUTOFLOW) != 0, before);
        close_unit_window(w);
        win_update();
    }
}

TEST_F(BlenderWindowTest, PremAndRegMoveTheProductsFlowAndDemand) {
    const Ref<Unit> u = gasoline();
    ASSERT_EQ(param_value(u, 3), 0);
    // Driven by demand (not in autoflow): the active output is manual.
    if (get(u)->flags & UF_AUTOFLOW) gasoline_blender_autoflow(u, 0);
    // Flow and demand get different values, so a mix-up of the two would show: after PREM, port 9
    // must hold the demand of 15000, not 12000.
    set_port_flow(u, 8, 12000);
    set_port_demand(u, 8, 15000);
    Window* w = open("Gasoline Blender");
    // Parameter 3 picks the grade: 0 goes with the button at 288 and port 8, 1 with the button at
    // 336 and port 9.
    EXPECT_TRUE(pressed_look(w, 288));
    EXPECT_FALSE(pressed_look(w, 336));
    shot("gasoline_blender.png");

    press_at(w, 344, 8);  // PREM
    EXPECT_EQ(param_value(u, 3), 1);
    EXPECT_EQ(port_demand(u, 9), 15000);
    EXPECT_EQ(port_demand(u, 8), 0);
    EXPECT_EQ(port_flow(u, 8), 0);
    EXPECT_TRUE(port_flags(u, 9) & PF_MANUAL);
    EXPECT_FALSE(port_flags(u, 8) & PF_MANUAL);
    EXPECT_TRUE(pressed_look(w, 336));
    EXPECT_FALSE(pressed_look(w, 288));
    EXPECT_EQ(get(root()->working_recipe)->grade & 1, 1) << "one grade for blender and recipe";

    press_at(w, 344, 8);  // PREM again: nothing changes
    EXPECT_EQ(port_demand(u, 9), 15000);

    press_at(w, 296, 8);  // REG
    EXPECT_EQ(param_value(u, 3), 0);
    EXPECT_EQ(port_demand(u, 8), 15000);
    EXPECT_EQ(port_demand(u, 9), 0);
    EXPECT_TRUE(port_flags(u, 8) & PF_MANUAL);
}

TEST_F(BlenderWindowTest, RecipeChoosesARecipeAndTheWindowShowsItsName) {
    Window* w = open("Gasoline Blender");
    EXPECT_TRUE(content_shows(w, 144, 4, "->R117", 0));
    // The popup starts on the current recipe, index 0, so one step down and Enter picks index 1.
    keys({KEY_DOWN, KEY_ENTER});  // R32
    press_at(w, 72, 8);
    win_update();
    EXPECT_EQ(root()->selected_recipe, gasoline_recipe(1));
    EXPECT_EQ(name_of(root()->working_recipe), "R32");
    EXPECT_TRUE(content_shows(w, 144, 4, "->R32", 0));
    // No saved screen area may be left over once the popup has closed.
    EXPECT_EQ(saved_area_levels(), 0);
    EXPECT_FALSE(pressed_look(w, 64)) << "RECIPE released";

    keys({KEY_ESC});  // cancelled: nothing changes
    press_at(w, 72, 8);
    EXPECT_EQ(root()->selected_recipe, gasoline_recipe(1));
}

TEST_F(BlenderWindowTest, NewRecipeAtZeroThroughputHasNoSharesAndOpensTheEditor) {
    Window* w = open("Gasoline Blender");
    get(gasoline())->throughput = 0;
    std::string title, name;
    // Up from the first item wraps round to the last. These two keys go to the popup; the look and
    // the Esc queued after them reach the editor it opens.
    keys({KEY_UP, KEY_ENTER});  // the last item, "New Recipe"
    look([&] {
        title = win_top()->title;
        name = content_text(win_top(), 112, 16, 8, 0);
    });
    keys({KEY_ESC});
    press_at(w, 72, 8);
    EXPECT_EQ(title, "Blender Recipe");
    EXPECT_EQ(name, "new name");
    ASSERT_EQ(obj_count(root()->gasoline_recipes), 4);
    // Esc closes the editor but the new recipe stays in the list, as the selected one.
    EXPECT_EQ(root()->selected_recipe, gasoline_recipe(3));
    for (const Fraction& f : shares(gasoline_recipe(3))) EXPECT_EQ(f.fraction, 0.0);
    for (const Fraction& f : shares(root()->working_recipe)) EXPECT_EQ(f.fraction, 0.0);
}

TEST_F(BlenderWindowTest, TheNameFieldOpensTheEditor) {
    Window* w = open("Gasoline Blender");
    std::string title;
    look([&] { title = win_top()->title; });
    keys({KEY_ESC});
    press_at(w, 250, 8);
    EXPECT_EQ(title, "Blender Recipe");
    EXPECT_EQ(win_top(), w);
}

TEST_F(BlenderWindowTest, TheNameFieldShowsFourteenCharacters) {
    Recipe* r = get(root()->working_recipe);
    // Written before the window opens, so the first drawing already has the 30 character name.
    std::strcpy(get(r->name), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    Window* w = open("Gasoline Blender");
    EXPECT_TRUE(content_shows(w, 160, 4, "ABCDEFGHIJKLMN", 0));
    // Fourteen cells of 8 pixels from 160 end at 272, so the two cells from there must be blank.
    EXPECT_EQ(content_text(w, 272, 4, 2, 0), "  ");
}

TEST_F(BlenderWindowTest, WithTwentyFourRecipesNewRecipeCannotBeChosen) {
    // Enter on a greyed entry the arrows reach: they did before they passed
    // over greyed entries.
    set_rules_version(RULE_ROWS[RULE_ARROWS_SKIP_GREYED].version - 1);
    add_recipes_up_to(MAX_GASOLINE_RECIPES);
    Window* w = open("Gasoline Blender");
    // Nothing may be added or selected, and no editor may be left open over the window.
    keys({KEY_UP, KEY_ENTER});  // "New Recipe", disabled
    press_at(w, 72, 8);
    EXPECT_EQ(obj_count(root()->gasoline_recipes), MAX_GASOLINE_RECIPES);
    EXPECT_EQ(root()->selected_recipe, gasoline_recipe(0));
    EXPECT_EQ(win_top(), w);
}

TEST_F(BlenderWindowTest, ALongRecipeListStandsBesideTheButtonAndFitsTheScreen) {
    struct Case {
        int items, x, y;
    };
    // Asked for at (64, 112), the button's right edge at 144.
    const Case cases[] = {{4, 64, 112}, {23, 64, 112}, {24, 144, 96}, {25, 144, 80}, {40, 144, 16}};
    // Rows are 16 pixels high on a 480 pixel screen. From y 112, 23 rows end exactly at 480 and
    // the list stays put; 24 would end at 496, so it moves to the button's right edge and up to
    // 480 - 384 = 96. With 40 rows that sum is negative, and y stops at 16.
    for (const Case& c : cases) {
        const PopupPlace p = recipe_popup_place({64, 112}, 144, c.items);
        EXPECT_EQ(p.x, c.x) << c.items;
        EXPECT_EQ(p.y, c.y) << c.items;
    }

    add_recipes_up_to(MAX_GASOLINE_RECIPES);
    Window* w = open("Gasoline Blender");
    const int list_x = sx(w, 64 + 80) + 24;
    // The list has 25 rows, 24 recipes and "New Recipe", so it starts at 80; row 23 starts at 448,
    // and 8 more pixels reach its middle, 456.
    const int last_recipe_y = 480 - 16 * 25 + 16 * 23 + 8;
    // A quick click on RECIPE: its release is outside the list, which closes.
    machine.push_mouse(MC_LEFT_RELEASED, 0, sx(w, 72), sy(w, 8));
    press_at(w, 72, 8);
    EXPECT_EQ(root()->selected_recipe, gasoline_recipe(0));
    // Press, move to the last recipe and release there.
    machine.push_mouse(MC_MOVED, 1, list_x, last_recipe_y);
    machine.push_mouse(MC_LEFT_RELEASED, 0, list_x, last_recipe_y);
    press_at(w, 72, 8);
    EXPECT_EQ(root()->selected_recipe, gasoline_recipe(23));
    EXPECT_EQ(name_of(root()->working_recipe), "extra 23");

    bool on_screen = false;
    // Runs while the list is still up. The flag starts false, so a look that never ran fails the
    // test too.
    look([&] {
        // The list's last row, "New Recipe" (disabled), ends on the screen.
        on_screen = shows(list_x - 24 + 8, 480 - 16 + 4, "New Recipe", 12);
        shot("gasoline_recipe_list.png");
    });
    keys({KEY_ESC});
    press_at(w, 72, 8);
    EXPECT_TRUE(on_screen);
}

}  // namespace
}  // namespace bh
