#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "unit_windows/blend_fixture.h"
#include "plan/planning.h"
#include "ui/menu_hooks.h"

namespace bh {
namespace {

class PlanningTest : public test::BlendTest {
   protected:
    static Material* product(int index) { return get(root()->material_refs[index]); }
    static Material* crude(int i) {
        return get(list_items(root()->crudes)[static_cast<std::size_t>(i)]);
    }
    // Empties the field being edited (its width at most `width`) and types
    // `text` into it, then moves on with Tab.
    void enter(const std::string& text, int width = 5) {
        for (int i = 0; i < width; ++i) keys({test::KEY_DEL});
        type(text);
        keys({test::KEY_TAB});
    }
    // The content size and title of the dialog, read from inside it.
    void look_at_window(WinSize* size, std::string* title) {
        look([=] {
            Window* w = win_top();
            *size = win_content_size(w);
            *title = w->title ? w->title : "";
        });
    }
};

TEST_F(PlanningTest, TheMenuReachesTheThreeScreens) {
    menu_hooks() = MenuHooks{};
    register_planning_screens();
    EXPECT_EQ(menu_hooks().sales_forecast, &sales_forecast_open);
    EXPECT_EQ(menu_hooks().feedstock_supply, &feedstock_supply_open);
    EXPECT_EQ(menu_hooks().product_specifications, &product_specifications_open);
}

TEST_F(PlanningTest, TheForecastStepsThroughDemandThenPriceOfEachProductThenTheComment) {
    WinSize size;
    std::string title;
    look_at_window(&size, &title);
    // LPG, premium, unleaded, jet, diesel, fuel oil, asphalt.
    const int products[] = {MREF_C3,     MREF_PREM_GASO, MREF_REG_GASO, MREF_JET_A,
                            MREF_DIESEL, MREF_FUEL_OIL,  MREF_ASPHALT};
    for (int i = 0; i < 7; ++i) {
        enter(std::to_string(10 + i), 4);
        enter(std::to_string(30 + i) + ".5");
    }
    enter("steady demand", 40);
    keys({test::KEY_ESC});
    sales_forecast_open();

    EXPECT_EQ(title, "Sales Forecast");
    EXPECT_EQ(size.width, 464);
    EXPECT_EQ(size.height, 288);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(product(products[i])->rate, 10 + i);
        EXPECT_DOUBLE_EQ(product(products[i])->price, 30 + i + 0.5);
    }
    EXPECT_STREQ(root()->forecast_comment, "steady demand");
    ASSERT_EQ(form_field_count, 15);
    EXPECT_EQ(form_fields[0].x, 240);
    EXPECT_EQ(form_fields[0].y, 112);
    EXPECT_EQ(form_fields[0].width, 4);
    EXPECT_EQ(form_fields[0].kind, FIELD_INT16);
    EXPECT_EQ(form_fields[13].x, 392);
    EXPECT_EQ(form_fields[13].y, 208);
    EXPECT_EQ(form_fields[13].width, 5);
    EXPECT_EQ(form_fields[13].kind, FIELD_DOUBLE);
    EXPECT_EQ(form_fields[14].x, 112);
    EXPECT_EQ(form_fields[14].y, 240);
    EXPECT_EQ(form_fields[14].width, 40);
}

TEST_F(PlanningTest, AFortyFirstCommentCharacterIsRefusedAndZerosFollowTheText) {
    // A comment from a file that fills its whole room.
    std::memset(root()->forecast_comment, 'x', sizeof root()->forecast_comment);
    for (int i = 0; i < 14; ++i) keys({test::KEY_TAB});
    for (int i = 0; i < 40; ++i) keys({test::KEY_DEL});
    type(std::string(40, 'a') + "bcd");
    keys({test::KEY_ENTER, test::KEY_ESC});
    sales_forecast_open();

    const char* c = root()->forecast_comment;
    EXPECT_EQ(std::string(c), std::string(40, 'a'));
    EXPECT_EQ(c[40], 0);
}

TEST_F(PlanningTest, ThereIsNoCancelAValueIsKeptAsTypedWhenEscCloses) {
    for (int i = 0; i < 5; ++i) keys({test::KEY_DEL});
    type("93");
    keys({test::KEY_ESC});
    product_specifications_open();
    EXPECT_DOUBLE_EQ(root()->premium_octane_spec, 93);
    EXPECT_EQ(win_top(), background_window) << "Esc closed the screen";
}

TEST_F(PlanningTest, TheSpecificationsEditTheFourLimitsInRowOrder) {
    WinSize size;
    std::string title;
    look_at_window(&size, &title);
    enter("92.5");
    enter("10.5");
    enter("88");
    enter("12");
    keys({test::KEY_ESC});
    product_specifications_open();
    EXPECT_EQ(title, "Product Specifications");
    EXPECT_EQ(size.width, 432);
    EXPECT_EQ(size.height, 160);
    EXPECT_DOUBLE_EQ(root()->premium_octane_spec, 92.5);
    EXPECT_DOUBLE_EQ(root()->premium_rvp_spec, 10.5);
    EXPECT_DOUBLE_EQ(root()->regular_octane_spec, 88);
    EXPECT_DOUBLE_EQ(root()->regular_rvp_spec, 12);
}

TEST_F(PlanningTest, TheFeedstockScreenFitsEightCrudesIn368PixelsAnd23Fields) {
    WinSize size;
    std::string title;
    look_at_window(&size, &title);
    keys({test::KEY_ESC});
    feedstock_supply_open();
    EXPECT_EQ(title, "Feedstock/Supply Availabilities & Costs");
    EXPECT_EQ(size.width, 464);
    EXPECT_EQ(size.height, 368);
    ASSERT_EQ(form_field_count, 23);

    struct Expected {
        int field, x, y, width, kind;
        const void* value;
    };
    const int e = 16 * (8 + 7);
    const Expected fields[] = {
        {0, 288, 112, 4, FIELD_INT16, &crude(0)->rate},
        {1, 392, 112, 5, FIELD_DOUBLE, &crude(0)->price},
        {15, 392, 16 * 14, 5, FIELD_DOUBLE, &crude(7)->price},
        {16, 288, e + 16, 4, FIELD_INT16, &product(MREF_MTBE)->rate},
        {19, 392, e + 32, 5, FIELD_DOUBLE, &product(MREF_IC4)->price},
        {20, 144, e + 64, 5, FIELD_DOUBLE, &product(MREF_NATURAL_GAS)->price},
        {21, 144, e + 80, 5, FIELD_DOUBLE, &root()->fuel_gas_price},
        {22, 144, e + 96, 5, FIELD_DOUBLE, &root()->electricity_price},
    };
    for (const Expected& f : fields) {
        SCOPED_TRACE(f.field);
        const FormField& got = form_fields[f.field];
        EXPECT_EQ(got.x, f.x);
        EXPECT_EQ(got.y, f.y);
        EXPECT_EQ(got.width, f.width);
        EXPECT_EQ(got.kind, f.kind);
        EXPECT_EQ(got.value, f.value);
        EXPECT_EQ(got.result, f.value);
    }
}

// The feedstock screen stays below the menu bar: it has as many crude rows as
// the field table and the screen hold, and a scroll bar when the crudes are
// more than its rows.
TEST_F(PlanningTest, TheFeedstockScreenFitsBelowTheMenuBar) {
    struct Case {
        int display;
        int crudes;
        int rows;
    };
    const Case cases[] = {
        {DISPLAY_VGA, 8, 8},    {DISPLAY_VGA, 13, 13}, {DISPLAY_VGA, 14, 13},
        {DISPLAY_VGA, 20, 13},  {DISPLAY_EGAHI, 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display << ", " << c.crudes << " crudes");
        display_type = static_cast<std::uint8_t>(c.display);
        init_screen();
        ListRef<Material> crudes = root()->crudes;
        while (obj_count(crudes) < c.crudes)
            ASSERT_TRUE(list_append(crudes, material_new("Extra crude", 30, UOM_BPOD, 0, 0, 0, 0, 0, 0)));
        WinRect frame;
        WinSize size;
        int flags = 0;
        look([&] {
            Window* w = win_top();
            frame = win_get_rect(w);
            size = win_content_size(w);
            flags = w->flags;
        });
        keys({test::KEY_ESC});
        feedstock_supply_open();
        EXPECT_GE(frame.y1, MENU_BAR_HEIGHT);
        EXPECT_LE(frame.y2, screen_height);
        EXPECT_EQ(size.height, 16 * c.rows + 240);
        EXPECT_EQ((flags & WF_VSCROLL) != 0, c.crudes > c.rows);
        EXPECT_EQ(form_field_count, 2 * c.rows + 7);
        EXPECT_EQ(form_fields[2 * c.rows].y, 16 * (c.rows + 7) + 16) << "MTBE below the last row";
    }
}

// Sixteen crudes on the 640 x 480 display: thirteen rows. Down from the last
// row brings the next crudes into it, Up from the first row takes them back,
// and the scroll bar's arrow moves the rows too; a value typed in a row goes
// to the crude it shows.
TEST_F(PlanningTest, TheCrudeRowsScrollThroughEveryCrude) {
    ListRef<Material> crudes = root()->crudes;
    std::vector<std::string> names;
    for (int i = 8; i < 16; ++i) names.push_back("Extra crude " + std::to_string(i));
    for (const std::string& n : names)
        ASSERT_TRUE(list_append(crudes, material_new(n.c_str(), 30, UOM_BPOD, 0, 0, 0, 0, 0, 0)));
    const std::int16_t thirteenth = crude(12)->rate;
    auto row_shows = [&](int row, int i) {
        return content_shows(win_top(), 48, 116 + 16 * row, text(crude(i)->name), 0);
    };
    bool looked = false;
    // From the first crude's amount down twelve rows to the last, three more:
    // the rows show crudes 3 to 15, the last row the sixteenth crude.
    keys(std::vector<int>(15, test::KEY_DOWN));
    enter("77", 4);
    look([&] {
        looked = true;
        EXPECT_TRUE(row_shows(0, 3));
        EXPECT_TRUE(row_shows(12, 15));
        EXPECT_TRUE(content_shows(win_top(), 288, 16 * 19 + 4, "  77", 0));
        EXPECT_EQ(win_top()->vscroll_pos, 10000) << "the thumb at the end of its track";
        shot("feedstock_scrolled.png");
    });
    // Shift-Tab back to the amount, then up to the first row and three more.
    keys({test::KEY_SHIFT_TAB});
    keys(std::vector<int>(15, test::KEY_UP));
    look([&] {
        EXPECT_TRUE(row_shows(0, 0));
        EXPECT_EQ(win_top()->vscroll_pos, 0);
    });
    // The scroll bar's down arrow, in the bottom right corner of the frame:
    // one row.
    const WinPoint content = centred_content(464, 16 * 13 + 240);
    click_at(content.x + 464 + 8, content.y + 16 * 13 + 240 - 8);
    look([&] { EXPECT_TRUE(row_shows(0, 1)); });
    keys({test::KEY_ESC});
    feedstock_supply_open();
    EXPECT_TRUE(looked);
    EXPECT_EQ(looks_run(), 3);
    EXPECT_EQ(crude(15)->rate, 77);
    EXPECT_EQ(crude(12)->rate, thirteenth);
}

TEST_F(PlanningTest, LabelsStandInTheirPlacesAndProductsInTheirColours) {
    bool looked = false;
    look([&] {
        looked = true;
        const Window* w = win_top();
        EXPECT_TRUE(content_shows(w, 32, 68, "Product                  Demand", 0));
        EXPECT_TRUE(content_shows(w, 32, 116, "LPG", product(MREF_C3)->colour));
        EXPECT_TRUE(
            content_shows(w, 32, 132, "Gasoline:  Premium", product(MREF_PREM_GASO)->colour));
        EXPECT_TRUE(content_shows(w, 32, 212, "Asphalt", product(MREF_ASPHALT)->colour));
        EXPECT_TRUE(content_shows(w, 32, 244, "Comments:", 0));
        shot("sales_forecast.png");
    });
    keys({test::KEY_ESC});
    sales_forecast_open();
    EXPECT_TRUE(looked);
}

TEST_F(PlanningTest, TheFeedstockScreenNamesEachCrudeAndTheUtilities) {
    bool looked = false;
    look([&] {
        looked = true;
        const Window* w = win_top();
        EXPECT_TRUE(content_shows(w, 32, 100, "Crude", 0));
        const char* first = text(crude(0)->name);
        EXPECT_TRUE(content_shows(w, 48, 116, first, 0)) << first;
        const int e = 16 * 15;
        EXPECT_TRUE(content_shows(w, 32, e + 20, "MTBE", 0));
        EXPECT_TRUE(content_shows(w, 32, e + 100, "Electricity", 0));
        shot("feedstock_supply.png");
    });
    keys({test::KEY_ESC});
    feedstock_supply_open();
    EXPECT_TRUE(looked);
}

TEST_F(PlanningTest, TheSpecificationScreenShowsItsLimits) {
    bool looked = false;
    look([&] {
        looked = true;
        const Window* w = win_top();
        EXPECT_TRUE(content_shows(w, 32, 100, "Gasoline:  Premium", 0));
        // The first field is being edited: its value is selected, white on black.
        EXPECT_TRUE(content_shows(w, 224, 100, "91.00", 15));
        EXPECT_TRUE(content_shows(w, 352, 116, "11.00", 0));
        shot("product_specifications.png");
    });
    keys({test::KEY_ESC});
    product_specifications_open();
    EXPECT_TRUE(looked);
}

TEST_F(PlanningTest, TheCloseBoxClosesTheScreen) {
    look([&] {
        const Window* w = win_top();
        click(w, 4, -12);  // the close box on the title bar
    });
    product_specifications_open();
    EXPECT_EQ(win_top(), background_window);
}

}  // namespace
}  // namespace bh
