/*
 * Runs the recipe editor and the recipe chooser through their own input loops. A test first queues
 * keys, clicks and looks, then makes the call that opens the dialog; that call takes the queue in
 * order and returns once an Esc, a close box or a choice ends it. What the screen shows has to be
 * read in a look, while the dialog is still open, and is often kept in a local for checking
 * afterwards. The editor changes the working recipe, and SAVE carries it over to the recipe in the
 * gasoline list, so many tests compare the two.
 */
#include "unit_windows/recipe_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plan/planning.h"
#include "sim/default_refinery.h"
#include "system/rules.h"
#include "ui/menu_hooks.h"
#include "unit_windows/blend_fixture.h"
#include "unit_windows/quality.h"

namespace bh {
namespace {

using test::KEY_DEL;
using test::KEY_DOWN;
using test::KEY_ENTER;
using test::KEY_ESC;
using test::KEY_SHIFT_TAB;
using test::KEY_TAB;
using test::KEY_UP;

class RecipeEditorTest : public test::BlendTest {
   protected:
    void SetUp() override {
        BlendTest::SetUp();
        network_evaluate();  // the reformate's octane is the reformer's severity
    }
    // Empties the percentage field being edited and types `text`.
    void retype(const std::string& text) {
        // Five deletes, one for each character of a value such as 15.00.
        keys({KEY_DEL, KEY_DEL, KEY_DEL, KEY_DEL, KEY_DEL});
        type(text);
    }
    // Black on white, or white on black while the field is entered with its
    // value selected.
    static std::string percent_shown(const Window* w, int i) {
        // A '?' means the text could not be read in colour 0, so the field is read again in colour
        // 15. The row for component i is at y 84 for the first and 196 for the eighth.
        const std::string plain = content_text(w, 144, 16 * (i + 5) + 4, 5, 0);
        return plain.find('?') == std::string::npos ? plain
                                                     : content_text(w, 144, 16 * (i + 5) + 4, 5, 15);
    }
    // Six characters, so a total below 100 comes with a leading space, as in " 92.00".
    static std::string total_shown(const Window* w) { return content_text(w, 136, 228, 6, 0); }
    static std::string spec_shown(const Window* w) {
        // The left figure is the octane and the right one the RVP, joined by a bar so that one
        // comparison checks both.
        return content_text(w, 208, 260, 5, 0) + "|" + content_text(w, 296, 260, 5, 0);
    }
    static std::string actual_shown(const Window* w) {
        return content_text(w, 208, 276, 5, 0) + "|" + content_text(w, 296, 276, 5, 0);
    }
    static std::string verdicts_shown(const Window* w) {
        // Nine characters, the length of "Give Away"; the shorter "Off Spec " therefore ends in a
        // space.
        return content_text(w, 192, 292, 9, 0) + "|" + content_text(w, 288, 292, 9, 0);
    }
    // A press on the editor's button at content x (SAVE 0, REG 288, PREM 336).
    void press(int x) {
        // The click is queued before the editor is open, so there is no window to ask. The place
        // is worked out from the content size instead, which must stay the same as the size the
        // first test checks.
        const WinPoint at = centred_content(384, 336);
        click_at(at.x + x + 8, at.y + 8);
    }
    // SAVE shows pressed for six ticks and takes no input meanwhile.
    void save() {
        press(0);
        // The ticks stand in the queue behind the click, so whatever a test queues after save() is
        // taken only when the button is up again.
        machine.push_ticks(6);
    }
    void close_box() {
        const WinPoint at = centred_content(384, 336);
        // 12 pixels above the content is in the title bar, where the close box sits at the left.
        click_at(at.x + 4, at.y - 12);
    }
    static double working_share(int i) {
        // Shares are kept as fractions: 15.00 in the editor is 0.15 here.
        return shares(root()->working_recipe)[static_cast<std::size_t>(i)].fraction;
    }
};

TEST_F(RecipeEditorTest, R117OpensWithItsPercentagesTotalSpecificationAndVerdicts) {
    bool looked = false;
    look([&] {
        looked = true;
        const Window* w = win_top();
        EXPECT_STREQ(w->title, "Blender Recipe");
        EXPECT_EQ(win_content_size(w).width, 384);
        EXPECT_EQ(win_content_size(w).height, 336);
        const char* expected[] = {"15.00", "15.00", "15.00", "15.00",
                                  "10.00", "10.00", "10.00", "10.00"};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(percent_shown(w, i), expected[i]) << i;
        EXPECT_EQ(total_shown(w), "100.00");
        EXPECT_EQ(spec_shown(w), " 87.0| 11.0");
        EXPECT_EQ(actual_shown(w), " 87.7| 13.1");
        // Octane 87.7 is above the 87.0 asked for, which gives quality away; RVP 13.1 is over the
        // limit of 11.0, which is off specification.
        EXPECT_EQ(verdicts_shown(w), "Give Away|Off Spec ");
        EXPECT_TRUE(content_shows(w, 112, 16, "R117", 0));
        // Component rows: name, then octane and RVP under the result columns.
        const Material* c4 = get(shares(root()->working_recipe)[0].material);
        EXPECT_TRUE(content_shows(w, 32, 82, "C4", c4->colour));
        EXPECT_TRUE(content_shows(w, 208, 82, " 93.0", c4->colour));
        EXPECT_TRUE(content_shows(w, 296, 82, " 52.0", c4->colour));
        EXPECT_TRUE(content_shows(w, 0 + 8, 4, "SAVE", 0));
        EXPECT_TRUE(content_shows(w, 288 + 8, 4, "REG", 0));
        EXPECT_TRUE(content_shows(w, 336 + 8, 4, "PREM", 0));
        shot("recipe_editor.png");
    });
    // Queued after the look, so the look finds the editor open and the Esc then ends the call
    // below. Without it the editor would have nothing to close it.
    keys({KEY_ESC});
    recipe_editor_open();
    EXPECT_TRUE(looked);
    EXPECT_EQ(win_top(), background_window);
}

TEST_F(RecipeEditorTest, TypingTwentyForC4MakesTheTotal105AndTheBlendFollowsAtOnce) {
    std::string total, actual;
    retype("20");
    keys({KEY_TAB});
    look([&] {
        total = total_shown(win_top());
        actual = actual_shown(win_top());
    });
    close_box();
    recipe_editor_open();
    EXPECT_EQ(total, "105.00");
    // 20 + 3 x 15 + 4 x 10 = 105. The shares go in as typed, not scaled back to 100, and the
    // figures are printed to the same width as the editor's.
    std::vector<double> p = {20, 15, 15, 15, 10, 10, 10, 10};
    const BlendQuality q = blend_quality(p);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%5.1f|%5.1f", q.octane, q.rvp);
    EXPECT_EQ(actual, expected);
    // Guards against an editor that shows the old blend: the expected figures must differ from
    // those it opened with.
    EXPECT_NE(actual, " 87.7| 13.1");
    // The close box keeps the shares in the working recipe, not in the list.
    EXPECT_DOUBLE_EQ(working_share(0), 0.20);
    EXPECT_DOUBLE_EQ(shares(gasoline_recipe(0))[0].fraction, 0.15);
}

// A long value and then a short one in the same field: every number box is
// cleared as wide as the row lets its number run, so no digit is left over.
TEST_F(RecipeEditorTest, AShortValueAfterALongOneLeavesNoDigitsBehind) {
    std::string long_total, total, actual;
    retype("99999");
    keys({KEY_TAB});
    look([&] { long_total = content_text(win_top(), 136, 228, 9, 0); });
    // The Tab had moved on to the second field; Shift-Tab goes back to the one holding the long
    // value.
    keys({KEY_SHIFT_TAB});
    retype("15");
    keys({KEY_TAB});
    look([&] {
        total = content_text(win_top(), 136, 228, 9, 0);
        actual = content_text(win_top(), 208, 276, 10, 0) + "|" +
                 content_text(win_top(), 296, 276, 8, 0);
    });
    close_box();
    recipe_editor_open();
    // 99999 + 85 = 100084, nine characters with its decimals. The later total of 100.00 needs six,
    // so the same nine columns must end in three blanks.
    EXPECT_EQ(long_total, "100084.00");
    EXPECT_EQ(total, "100.00   ");
    EXPECT_EQ(actual, " 87.7     | 13.1   ");
}

// PREM in the editor is the blender's grade too: the blender fills the
// premium tank and its window shows PREM; Esc puts both back.
TEST_F(RecipeEditorTest, PremShowsThePremiumSpecificationAndTheBlenderMakesPremium) {
    const Ref<Unit> blender = root()->unit_refs[UREF_GASOLINE_BLENDER];
    // Parameter 3 of the blender is its grade, 0 for regular and 1 for premium; the low bit of the
    // recipe's grade has to agree with it.
    ASSERT_EQ(unit_params(blender)[3].value, 0);
    std::string required, verdicts;
    press(336);
    look([&] {
        required = spec_shown(win_top());
        verdicts = verdicts_shown(win_top());
        shot("recipe_editor_premium.png");
    });
    close_box();
    recipe_editor_open();
    EXPECT_EQ(required, " 91.0| 11.0");
    // The shares are untouched, so the octane that was more than enough for 87.0 now falls short
    // of 91.0, while the RVP is still over 11.0.
    EXPECT_EQ(verdicts, "Off Spec |Off Spec ");
    EXPECT_EQ(get(root()->working_recipe)->grade & 1, 1);
    EXPECT_EQ(unit_params(blender)[3].value, 1);

    keys({KEY_ESC});
    recipe_editor_open();
    EXPECT_EQ(get(root()->working_recipe)->grade & 1, 1) << "closed by its close box: kept";
    // This opening started from premium, so Esc after REG has to bring back premium, in the recipe
    // and in the blender alike, and not the regular grade of the scenario.
    press(288);  // REG
    keys({KEY_ESC});
    recipe_editor_open();
    EXPECT_EQ(get(root()->working_recipe)->grade & 1, 1) << "Esc puts the grade back";
    EXPECT_EQ(unit_params(blender)[3].value, 1);
}

TEST_F(RecipeEditorTest, APremiumMinimumOf93ReadsAs93InTheEditor) {
    // These keys are meant for the specifications form opened below, whose first field takes the
    // 93; the editor gets only what is queued after that form has closed.
    keys({KEY_DEL, KEY_DEL, KEY_DEL, KEY_DEL, KEY_DEL});
    type("93");
    keys({KEY_ESC});
    product_specifications_open();
    get(root()->working_recipe)->grade = 1;
    std::string required;
    look([&] { required = spec_shown(win_top()); });
    keys({KEY_ESC});
    recipe_editor_open();
    EXPECT_EQ(required, " 93.0| 11.0");
}

TEST_F(RecipeEditorTest, SavedSharesComeBackWhenTheRecipeIsChosenAgain) {
    retype("20");
    keys({KEY_TAB});
    save();
    keys({KEY_ESC});
    recipe_editor_open();
    EXPECT_DOUBLE_EQ(shares(gasoline_recipe(0))[0].fraction, 0.20);

    // Choosing R32 replaces the working recipe, so the 20.00 seen after going back to the first
    // recipe can only have come from the list.
    recipe_select(gasoline_recipe(1));
    EXPECT_EQ(name_of(root()->working_recipe), "R32");
    recipe_select(gasoline_recipe(0));
    std::string shown;
    look([&] { shown = percent_shown(win_top(), 0); });
    keys({KEY_ESC});
    recipe_editor_open();
    EXPECT_EQ(shown, "20.00");
}

TEST_F(RecipeEditorTest, ANegativePercentageIsRefusedAndTheFieldEditedAgain) {
    std::string first, total, why;
    retype("-5");
    keys({KEY_ENTER});
    look([&] {
        first = percent_shown(win_top(), 0);
        why = field_refusal_shown();
    });
    // The refusal left the input in the same field. Had it moved on, the 7 would have gone to the
    // second component and the first share would still be 0.15.
    retype("7");  // still in the first field
    keys({KEY_TAB});
    look([&] { total = total_shown(win_top()); });
    close_box();
    recipe_editor_open();
    EXPECT_EQ(first, "15.00") << "the old share stays";
    EXPECT_EQ(why, "A share cannot be below 0 percent.") << "said under the field";
    // 7 in place of 15 leaves 7 + 85 = 92.
    EXPECT_EQ(total, " 92.00");
    EXPECT_DOUBLE_EQ(working_share(0), 0.07);
}

TEST_F(RecipeEditorTest, EscPutsBackNameGradeAndSharesAsTheyWereOnOpening) {
    retype("30");
    keys({KEY_TAB});
    press(336);  // PREM
    // The form starts again at the first field after the click: go to the name.
    for (int i = 0; i < 8; ++i) keys({KEY_TAB});
    for (int i = 0; i < 20; ++i) keys({KEY_DEL});
    type("Winter");
    keys({KEY_TAB});
    keys({KEY_ESC});
    recipe_editor_open();
    const Recipe* r = get(root()->working_recipe);
    EXPECT_EQ(name_of(root()->working_recipe), "R117");
    // The four characters of "R117" and the ending zero: the count has to go back together with
    // the text.
    EXPECT_EQ(obj_count(r->name), 5);
    EXPECT_EQ(r->grade & 1, 0);
    EXPECT_DOUBLE_EQ(working_share(0), 0.15);
}

TEST_F(RecipeEditorTest, EscAfterSaveGoesBackToTheSavedRecipe) {
    retype("25");
    keys({KEY_TAB});
    save();
    // SAVE moves the point Esc returns to: the 40 typed here is dropped for the saved 25, not for
    // the 15 the editor opened with.
    retype("40");  // the form starts again at the first field
    keys({KEY_TAB});
    keys({KEY_ESC});
    recipe_editor_open();
    EXPECT_DOUBLE_EQ(working_share(0), 0.25);
    EXPECT_DOUBLE_EQ(shares(gasoline_recipe(0))[0].fraction, 0.25);
}

TEST_F(RecipeEditorTest, TheNameIsWrittenWithinItsRoomAndCounted) {
    // A recipe name from a file with room for four characters, right
    // before another object.
    Recipe* r = get(root()->working_recipe);
    r->name = obj_new_string("ab", 4);
    // Placed right behind the short name, so a name written past its room would change this
    // object's text or size.
    const TextRef after = obj_new_string("guard", 5);
    for (int i = 0; i < 8; ++i) keys({KEY_TAB});
    for (int i = 0; i < 20; ++i) keys({KEY_DEL});
    type("Summer blend for July");
    keys({KEY_TAB});
    close_box();
    recipe_editor_open();
    r = get(root()->working_recipe);
    // Four characters fit, so the typed name is cut to "Summ", and its count is 5 with the ending
    // zero.
    EXPECT_EQ(std::string(text(r->name)), "Summ");
    EXPECT_EQ(obj_count(r->name), 5);
    EXPECT_STREQ(text(after), "guard");
    EXPECT_EQ(obj_size(after), 6);
}

TEST_F(RecipeEditorTest, ANameLongerThanTheFieldStaysWholeUnlessItIsEdited) {
    Recipe* r = get(root()->working_recipe);
    std::strcpy(get(r->name), "Regular summer blend, low RVP");  // 29 characters
    // A share is edited and the name field left alone, so the recipe does change while the long
    // name must not be cut to what the field can show.
    retype("16");
    keys({KEY_TAB});
    close_box();
    recipe_editor_open();
    EXPECT_EQ(name_of(root()->working_recipe), "Regular summer blend, low RVP");
    // strcpy writes only the characters and leaves the object's count alone, so this 30, 29
    // characters and the zero, is the editor's doing.
    EXPECT_EQ(obj_count(get(root()->working_recipe)->name), 30);
}

TEST_F(RecipeEditorTest, ATypedNameIsCountedWithItsZero) {
    // Eight Tabs pass the eight percentage fields and end in the name; the twenty deletes that
    // follow are more than "R117" needs.
    for (int i = 0; i < 8; ++i) keys({KEY_TAB});
    for (int i = 0; i < 20; ++i) keys({KEY_DEL});
    type("Summer");
    keys({KEY_TAB});
    save();
    keys({KEY_ESC});
    recipe_editor_open();
    EXPECT_EQ(name_of(root()->working_recipe), "Summer");
    EXPECT_EQ(obj_count(get(root()->working_recipe)->name), 7);
    // SAVE carries the name to the recipe in the list as well, not just the shares.
    EXPECT_EQ(name_of(gasoline_recipe(0)), "Summer");
}

// ---- The "Blender Recipes" chooser ----------------------------------------------------

class ChooserTest : public RecipeEditorTest {
   protected:
    // Does nothing when the list already has n recipes. A failed ASSERT in here ends only this
    // helper; the test that called it goes on.
    void add_recipes_up_to(int n) {
        while (obj_count(root()->gasoline_recipes) < n) {
            const Ref<Recipe> r = recipe_new("extra");
            get(r)->components = fractions_new({});
            ASSERT_TRUE(list_append(root()->gasoline_recipes, r));
        }
    }
    // The text comes padded to twenty characters, so tests compare only its beginning.
    static std::string editor_name() { return content_text(win_top(), 112, 16, 20, 0); }
};

TEST_F(ChooserTest, TheMenuSlotIsTheChooser) {
    // The hooks are emptied first, so the routine found below must have been put there by the
    // registration.
    menu_hooks() = MenuHooks{};
    register_recipe_editor();
    EXPECT_EQ(menu_hooks().blender_recipes, &blender_recipes_choose);
}

TEST_F(ChooserTest, ChoosingARecipeSelectsItAndOpensItInTheEditor) {
    std::string name;
    keys({KEY_ENTER});            // Gasoline
    // The first list picks the product and the second the recipe; one Down goes from R117 to R32.
    keys({KEY_DOWN, KEY_ENTER});  // R32
    look([&] { name = editor_name(); });
    keys({KEY_ESC});
    blender_recipes_choose();
    EXPECT_EQ(name.substr(0, 3), "R32");
    EXPECT_EQ(root()->selected_recipe, gasoline_recipe(1));
    EXPECT_EQ(name_of(root()->working_recipe), "R32");
    // Both lists save the screen under them; a level above 0 would mean one was left without its
    // picture put back.
    EXPECT_EQ(saved_area_levels(), 0);
}

TEST_F(ChooserTest, OnlyGasolineCanBeChosenAndCancellingPutsBackTheProductList) {
    // Enter on a greyed entry the arrows reach: they did before they passed
    // over greyed entries.
    set_rules_version(RULE_ROWS[RULE_ARROWS_SKIP_GREYED].version - 1);
    const int levels = saved_area_levels();
    keys({KEY_DOWN, KEY_ENTER});  // Jet, disabled: nothing is chosen
    blender_recipes_choose();
    EXPECT_EQ(saved_area_levels(), levels);
    EXPECT_EQ(root()->selected_recipe, gasoline_recipe(0));
    EXPECT_EQ(win_top(), background_window);
}

TEST_F(ChooserTest, NewRecipeAtZeroThroughputHasNoSharesAndOpens) {
    get(root()->unit_refs[UREF_GASOLINE_BLENDER])->throughput = 0;
    std::string name;
    keys({KEY_ENTER});          // Gasoline
    // Up from the first entry goes round to the last one, so "new recipe" is reached whatever the
    // number of recipes.
    keys({KEY_UP, KEY_ENTER});  // the last item: "new recipe"
    look([&] { name = editor_name(); });
    keys({KEY_ESC});
    blender_recipes_choose();
    // The scenario starts with three recipes, so the new one is the fourth, at index 3.
    ASSERT_EQ(obj_count(root()->gasoline_recipes), 4);
    const Ref<Recipe> made = gasoline_recipe(3);
    EXPECT_EQ(root()->selected_recipe, made);
    EXPECT_EQ(name.substr(0, 8), "new name");
    for (const Fraction& f : shares(made)) EXPECT_EQ(f.fraction, 0.0);
}

TEST_F(ChooserTest, TheListShowsNineteenRecipesAndNewRecipe) {
    add_recipes_up_to(22);
    keys({KEY_ENTER});                  // Gasoline
    keys({KEY_UP, KEY_UP, KEY_ENTER});  // the item above "new recipe"
    keys({KEY_ESC});
    blender_recipes_choose();
    // The first Up goes round to "new recipe" and the second to the entry above it, the nineteenth
    // recipe at index 18. Recipes 20 to 22 are in the store but not in the list shown.
    EXPECT_EQ(root()->selected_recipe, gasoline_recipe(18));
}

TEST_F(ChooserTest, WithoutRoomNewRecipeCannotBeChosen) {
    // Enter on a greyed entry the arrows reach: they did before they passed
    // over greyed entries.
    set_rules_version(RULE_ROWS[RULE_ARROWS_SKIP_GREYED].version - 1);
    struct Case {
        const char* what;
        int recipes;
        bool fill_store;
    };
    for (const Case c : {Case{"24 recipes", 24, false}, Case{"a full store", 3, true}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh scenario, so the recipes added for the first do not count
        // in the second, which needs the plain three.
        new_scenario();
        network_evaluate();
        add_recipes_up_to(c.recipes);
        if (c.fill_store) {
            // Leave less room than a recipe takes.
            const std::uint32_t left = ObjectStore::limit() - store().top();
            // Takes up the store but for about 100 bytes, so the refusal comes from the lack of
            // room and not from the number of recipes.
            obj_new_string("", static_cast<std::uint16_t>(left - HEADER_SIZE - 100));
        }
        const int before = obj_count(root()->gasoline_recipes);
        keys({KEY_ENTER});          // Gasoline
        keys({KEY_UP, KEY_ENTER});  // "new recipe", disabled
        blender_recipes_choose();
        EXPECT_EQ(obj_count(root()->gasoline_recipes), before);
        EXPECT_EQ(root()->selected_recipe, gasoline_recipe(0));
        EXPECT_EQ(win_top(), background_window);
        EXPECT_FALSE(gasoline_recipe_room());
        // The routine behind the entry has to refuse by itself too, not just rely on the entry
        // being greyed.
        EXPECT_FALSE(gasoline_new_recipe_from_blend(root()->unit_refs[UREF_GASOLINE_BLENDER]));
        restore_all_areas();
    }
}

}  // namespace
}  // namespace bh
