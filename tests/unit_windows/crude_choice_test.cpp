// The crude choice: the three built-in crudes, the custom list, "new crude"
// and where it is offered, and the list kept on the screen.
#include "system/rules.h"
#include "unit_windows/crude_fixture.h"

namespace bh::test {
namespace {

struct ChoiceCase {
    const char* name;
    std::vector<int> keys;  // in the two lists
    int flags;
    int next_crude;  // index in crudes
    bool editor;     // the assay editor opened on it
};

TEST_F(CrudeTest, ChoosingSetsOnlyTheNextCrude) {
    const ChoiceCase cases[] = {
        {"Light", {ENTER}, 0, 0, false},
        {"Medium", {DOWN, ENTER}, 0, 1, false},
        {"Heavy", {UP, UP, ENTER}, 0, 2, false},
        {"Medium from the menu opens the editor", {DOWN, ENTER}, 2, 1, true},
        {"the first custom crude", {UP, ENTER, ENTER}, 0, 3, false},
        {"the last custom crude", {UP, ENTER, UP, UP, ENTER}, 0, 7, false},
        {"a custom crude from the menu", {UP, ENTER, DOWN, ENTER}, 2, 4, true},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        root().next_crude = crude(2);
        const Ref<Material> charged = root().crude;
        bool editor_seen = false;
        keys(c.keys);
        // In the editor Ctrl-L looks and Esc closes it. Without one no key
        // is left: an editor that opened anyway would stall the test.
        if (c.editor) {
            at_look([&] {
                editor_seen = win_top() != nullptr && win_top()->title != nullptr &&
                              std::strcmp(win_top()->title, "Crude Assay") == 0;
            });
            keys({ESC});
        }
        crude_choice(screen_window, 400, 80, c.flags);
        EXPECT_EQ(root().next_crude, crude(c.next_crude));
        EXPECT_EQ(root().crude, charged) << "the crude unit runs on until the next purchase";
        EXPECT_EQ(editor_seen, c.editor);
        EXPECT_EQ(saved_area_levels(), 0);
        EXPECT_EQ(crudes().size(), 8u);
        EXPECT_EQ(win_top(), background_window);
    }
}

TEST_F(CrudeTest, CancellingChangesNothing) {
    root().next_crude = crude(2);
    for (const std::vector<int>& k : {std::vector<int>{ESC}, std::vector<int>{UP, ENTER, ESC}}) {
        keys(k);
        crude_choice(screen_window, 400, 80, 2);
        EXPECT_EQ(root().next_crude, crude(2));
        EXPECT_EQ(win_top(), background_window);
        EXPECT_EQ(saved_area_levels(), 0);
    }
}

TEST_F(CrudeTest, ANewCrudeIsMadeFromTheNextCrudesCutsAndAlwaysOpensInTheEditor) {
    root().next_crude = crude(1);
    bool editor_seen = false;
    // " Custom ", then Up to "new crude" (the last item); in the editor Ctrl-L
    // looks and the close box closes.
    keys({UP, ENTER, UP, ENTER});
    at_look([&] { editor_seen = win_top() != background_window; });
    click_close_box();
    crude_choice(screen_window, 400, 80, 0);  // from the crude unit: flag 0
    EXPECT_TRUE(editor_seen);
    ASSERT_EQ(crudes().size(), 9u);
    const Ref<Material> made = crude(8);
    EXPECT_EQ(root().next_crude, made);
    EXPECT_STREQ(text(m(made).name), "new name");
    EXPECT_EQ(obj_size(m(made).name), 31) << "room for 30 characters";
    EXPECT_EQ(m(made).uom, UOM_BPOD);
    EXPECT_EQ(m(made).colour, 0);
    EXPECT_EQ(m(made).price, 0);
    EXPECT_EQ(m(made).specific_gravity, 0);
    EXPECT_EQ(m(made).api_gravity, 0) << "a specific gravity of 0 gives an API gravity of 0";
    const double expected[8] = {0.014, 0.06, 0.11, 0.27, 0.19, 0.08, 0.09, 0.186};
    const std::span<Fraction> model = fractions_of(m(crude(1)).assay);
    const std::span<Fraction> assay = fractions_of(m(made).assay);
    ASSERT_EQ(assay.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(assay[i].material, model[i].material) << i;
        EXPECT_NEAR(assay[i].fraction, expected[i], 1e-12) << i;
    }
}

TEST_F(CrudeTest, NewCrudeIsOfferedOnlyWhileThereIsRoom) {
    // Enter on a greyed entry the arrows reach: they did before they passed
    // over greyed entries.
    set_rules_version(RULE_ROWS[RULE_ARROWS_SKIP_GREYED].version - 1);
    EXPECT_TRUE(can_make_new_crude());
    // Up to 14 crudes (what the feedstock screen lists), then disabled.
    while (crudes().size() < static_cast<std::size_t>(NEW_CRUDE_LIMIT)) ASSERT_TRUE(crude_new());
    EXPECT_FALSE(can_make_new_crude());
    EXPECT_FALSE(crude_new());
    keys({UP, ENTER, UP, ENTER});  // Enter on the disabled "new crude"
    crude_choice(screen_window, 400, 80, 0);
    EXPECT_EQ(crudes().size(), static_cast<std::size_t>(NEW_CRUDE_LIMIT));
    EXPECT_EQ(root().next_crude, crude(0)) << "nothing chosen";
}

TEST_F(CrudeTest, NewCrudeIsDisabledWhenTheStoreIsNearlyFull) {
    // Fill the store to a little less than a new crude needs.
    const std::uint32_t free_bytes = ObjectStore::limit() - store().top();
    ASSERT_GT(free_bytes, 300u + HEADER_SIZE);
    obj_create(nullptr, 0, OBJ_STRING, 1,
               static_cast<std::uint16_t>(free_bytes - HEADER_SIZE - 200));
    EXPECT_FALSE(can_make_new_crude());
    EXPECT_FALSE(crude_new());
    EXPECT_EQ(crudes().size(), 8u);
}

TEST_F(CrudeTest, ACustomListLongerThanTwentyItemsIsShownAPageAtATime) {
    // Enter on a greyed entry the arrows reach: they did before they passed
    // over greyed entries.
    set_rules_version(RULE_ROWS[RULE_ARROWS_SKIP_GREYED].version - 1);
    // A scenario from a file may hold 25 crudes (the list is full): 22 custom
    // crudes, more than the 19 a list shows beside "new crude". The first page
    // holds 18 of them, "new crude" and "more crudes"; the second the last 4.
    while (crudes().size() < LIST_SLOTS)
        list_append(root().crudes, material_new("extra", 30, UOM_BPOD, 0, 0, 0, 0, 0, 0));
    std::strcpy(get(m(crude(24)).name), "the last");
    bool looked = false;
    // " Custom "; Up from the first item to "more crudes"; on the second page
    // Up past "more crudes" and the disabled "new crude" to the last crude.
    keys({UP, ENTER, UP, ENTER});
    at_look([&] {
        looked = true;
        // (the list's black edge covers the first column of its texts)
        EXPECT_TRUE(shows(440, 128 + 4, "xtra", 15)) << "the first item chosen";
        EXPECT_TRUE(shows(440, 128 + 3 * 16 + 4, "he last", 0));
        EXPECT_TRUE(shows(440, 128 + 4 * 16 + 4, "ew crude", 12)) << "disabled: the list is full";
        EXPECT_TRUE(shows(440, 128 + 5 * 16 + 4, "ore crude", 0));
        EXPECT_EQ(saved_area_levels(), 2) << "the first list and this page";
        shot("crude_custom_second_page.png");
    });
    keys({UP, UP, UP, ENTER});
    crude_choice(screen_window, 400, 80, 0);
    EXPECT_TRUE(looked);
    EXPECT_EQ(root().next_crude, crude(24));
    EXPECT_EQ(saved_area_levels(), 0);
}

TEST_F(CrudeTest, AfterTheLastPageComesTheFirst) {
    while (crudes().size() < LIST_SLOTS)
        list_append(root().crudes, material_new("extra", 30, UOM_BPOD, 0, 0, 0, 0, 0, 0));
    // Page one, page two, page one again: its first crude.
    keys({UP, ENTER, UP, ENTER, UP, ENTER, ENTER});
    crude_choice(screen_window, 400, 80, 0);
    EXPECT_EQ(root().next_crude, crude(3));
}

TEST_F(CrudeTest, TheCustomListStaysOnTheScreen) {
    // From the menu the custom list starts at x 432; a 30-character name
    // would carry it to x 672.
    const std::string long_name(30, 'W');
    std::strcpy(get(m(crude(4)).name), long_name.c_str());
    bool looked = false;
    keys({UP, ENTER});
    at_look([&] {
        looked = true;
        // 6 items of 240 pixels: the list stands at x 400 to 639, from y 128.
        // (the black edges of the list cover the outer columns of its texts)
        EXPECT_TRUE(shows(408, 128 + 16 + 4, long_name.substr(1, 28), 0));
        EXPECT_EQ(pixel(639, 128 + 16 + 8), 0) << "the right edge is on the screen";
        EXPECT_EQ(pixel(638, 128 + 16 + 8), 15);
        EXPECT_TRUE(shows(408, 128 + 5 * 16 + 4, "ew crude", 0));
        shot("crude_custom_list.png");
    });
    keys({ESC});
    crude_choice(screen_window, 400, 80, 2);
    EXPECT_TRUE(looked);
}

TEST_F(CrudeTest, ACustomListThatWouldOverfillTheSavedAreasIsPagedAndDropsNoCrude) {
    // Enter on a greyed entry the arrows reach: they did before they passed
    // over greyed entries.
    set_rules_version(RULE_ROWS[RULE_ARROWS_SKIP_GREYED].version - 1);
    // Menus already hold most of the saved-area buffer; 21 long names would
    // need 240 × 352 pixels more. Each page takes what is left: 9 crudes,
    // "new crude" and "more crudes".
    for (int i = 0; i < 16; ++i)
        list_append(root().crudes, material_new("a crude with a thirty-char name", 30, UOM_BPOD, 0,
                                                0, 0, 0, 0, 0));
    std::strcpy(get(m(crude(23)).name), "the newest crude");
    save_area(screen_window, 0, 200, 320, 300);  // 16000 bytes
    int levels = 0;
    keys({UP, ENTER});
    at_look([&] { levels = saved_area_levels(); });
    // Two pages on, Up past "more crudes" and "new crude": the last crude.
    keys({UP, ENTER, UP, ENTER, UP, UP, UP, ENTER});
    EXPECT_NO_THROW(crude_choice(screen_window, 400, 80, 0));
    EXPECT_EQ(levels, 3) << "the area above, the first list and the custom list";
    EXPECT_EQ(root().next_crude, crude(23));
    EXPECT_EQ(saved_area_levels(), 0);
    EXPECT_EQ(crudes().size(), 24u) << "none made";
}

TEST_F(CrudeTest, NewCrudeStandsOnEveryPage) {
    // Thirteen crudes with long names and little room left in the buffer:
    // pages of five crudes, "new crude" and "more crudes".
    for (int i = 0; i < 5; ++i)
        list_append(root().crudes, material_new("a crude with a thirty-char name", 30, UOM_BPOD, 0,
                                                0, 0, 0, 0, 0));
    save_area(screen_window, 0, 200, 320, 350);  // 24000 bytes
    bool editor_seen = false;
    // The second page's "new crude", two above its last item.
    keys({UP, ENTER, UP, ENTER, UP, UP, ENTER});
    at_look([&] { editor_seen = win_top() != background_window; });
    click_close_box();
    crude_choice(screen_window, 400, 80, 0);
    EXPECT_TRUE(editor_seen);
    ASSERT_EQ(crudes().size(), 14u);
    EXPECT_EQ(root().next_crude, crude(13));
    EXPECT_STREQ(text(m(crude(13)).name), "new name");
    restore_all_areas();
}

TEST_F(CrudeTest, TheMenuEntryRunsTheCrudeChoice) {
    menu_hooks() = MenuHooks{};
    register_crude_windows();
    ASSERT_NE(menu_hooks().crude_selection, nullptr);
    bool editor_seen = false;
    keys({DOWN, DOWN, ENTER});
    at_look([&] { editor_seen = win_top() != background_window; });
    keys({ESC});
    menu_hooks().crude_selection(screen_window, 400, 80, CRUDE_CHOICE_OPENS_ASSAY);
    EXPECT_EQ(root().next_crude, crude(2));
    EXPECT_TRUE(editor_seen);
    menu_hooks() = MenuHooks{};
}

}  // namespace
}  // namespace bh::test
