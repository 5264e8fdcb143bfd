// The "Crude Assay" editor: its layout, the gravity and cut total displays,
// what it refuses, and what Esc and the close box keep.
#include <cmath>

#include "system/sound.h"
#include "unit_windows/crude_fixture.h"

namespace bh::test {
namespace {

class AssayTest : public CrudeTest {
   protected:
    Ref<Material> light() { return crude(0); }
    // The content point of cut i's field.
    static int cut_y(int i) { return 160 + 16 * i; }
    // The fields in order: 0 name, 1 specific gravity, 2 sulfur, 3.. the cuts.
    void to_field(int from, int to) {
        for (int i = from; i < to; ++i) keys({TAB});
    }
    // Runs the editor on the light crude with what the test queued; answers
    // the beeps the machine sounded meanwhile (a refusal's tones). Nothing
    // is written to the console.
    int beeps_while_editing() {
        const std::size_t before = machine.beeps().size();
        const std::string out = stdout_of([&] { open_crude_assay(light()); });
        EXPECT_EQ(out, "");
        int n = 0;
        for (std::size_t i = before; i < machine.beeps().size(); ++i)
            n += machine.beeps()[i].hz == BEEP_HZ && machine.beeps()[i].ms == BEEP_MS;
        return n;
    }
};

TEST_F(AssayTest, TheDialogShowsTheCrude) {
    bool looked = false;
    at_look([&] {
        looked = true;
        Window* w = win_top();
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->title, "Crude Assay");
        EXPECT_EQ(w->x1, 48);
        EXPECT_EQ(w->y1, 64);
        EXPECT_EQ(win_content_size(w).width, 400);
        EXPECT_EQ(win_content_size(w).height, 352) << "(8 + 14) × 16";
        EXPECT_TRUE(shows(ex(48), ey(16), "Name:", 0));
        // The name, edited first, is selected: white on black.
        EXPECT_TRUE(shows(ex(88), ey(12) + 4, "light", 15));
        EXPECT_TRUE(shows(ex(64), ey(52), "API Gravity:", 0));
        EXPECT_TRUE(shows(ex(240), ey(52), "33.03", 0)) << "from the specific gravity 0.86";
        EXPECT_TRUE(shows(ex(64), ey(68), "Specific Gravity:", 0));
        EXPECT_TRUE(shows(ex(240), ey(68), " 0.86", 0));
        EXPECT_TRUE(shows(ex(64), ey(100), "Sulfur:", 0));
        EXPECT_TRUE(shows(ex(240), ey(100), " 1.90", 0));
        EXPECT_TRUE(shows(ex(288), ey(100), "wt%", 0));
        EXPECT_TRUE(shows(ex(64), ey(132), "Cuts:           Percent by Volume", 0));
        const std::span<Fraction> assay = fractions_of(m(light()).assay);
        const Material* jet = get(assay[3].material);
        EXPECT_TRUE(shows(ex(96), ey(164 + 48), text(jet->name), jet->colour));
        EXPECT_TRUE(shows(ex(240), ey(cut_y(3)) + 4, "27.60", 0));
        EXPECT_TRUE(shows(ex(160), ey(164 + 16 * 7 + 32), "Total:", 0));
        EXPECT_TRUE(shows(ex(232), ey(19 * 16 + 2), "100.00", 0));
        shot("crude_assay.png");
    });
    keys({ESC});
    open_crude_assay(light());
    EXPECT_TRUE(looked);
    EXPECT_EQ(win_top(), background_window);
}

TEST_F(AssayTest, TheApiGravityFollowsTheSpecificGravity) {
    struct Case {
        const char* typed;
        double api;
        const char* shown;
    };
    // The box is cleared 10 characters wide, as wide as the smallest gravity
    // the field takes makes the API gravity.
    const Case cases[] = {{"0.86", 141.5 / 0.86 - 131.5, "33.03     "},
                          {"0", 0, " 0.00     "},
                          {"1", 10, "10.00     "},
                          {"0.001", 141.5 / 0.001 - 131.5, "141368.50 "},
                          {".0001", 141.5 / 0.0001 - 131.5, "1414868.50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bool looked = false;
        to_field(0, 1);
        set_field(c.typed);
        at_look([&] {
            looked = true;
            EXPECT_TRUE(shows(ex(240), ey(52), c.shown, 0));
        });
        click_close_box();
        open_crude_assay(light());
        EXPECT_TRUE(looked);
        EXPECT_NEAR(m(light()).api_gravity, c.api, 1e-9);
    }
}

// A long API gravity, then a short one: nothing of the long one stays.
TEST_F(AssayTest, AShortApiGravityAfterALongOneLeavesNoDigitsBehind) {
    std::string shown;
    to_field(0, 1);
    set_field("0.001");
    keys({SHIFT_TAB});
    set_field("0.86");
    at_look([&] { shown = text_at(ex(240), ey(52), 10, 0); });
    click_close_box();
    open_crude_assay(light());
    EXPECT_EQ(shown, "33.03     ");
}

TEST_F(AssayTest, ClosingRewritesTheApiGravityFromTheSpecificGravity) {
    EXPECT_EQ(m(light()).api_gravity, 33.1);
    click_close_box();
    open_crude_assay(light());
    EXPECT_NEAR(m(light()).api_gravity, 33.03, 0.005);
    EXPECT_NE(m(light()).api_gravity, 33.1);
}

TEST_F(AssayTest, TheRewrittenApiGravityReachesTheSulfurPlant) {
    // 100000 barrels a day of the light crude: 142.80 tons of sulfur at the
    // stored API gravity 33.1, 142.86 once the editor has rewritten it.
    const Ref<Unit> crude_unit = root().unit_refs[UREF_CRUDE_UNIT];
    get(unit_ports(crude_unit)[0].stream)->flow = 100000;
    Ref<Unit> sulfur_plant{0};
    for (Ref<Unit> u = root().units; u; u = get(u)->next)
        if (get(u)->unit_type == UT_SULFUR_PLANT) sulfur_plant = u;
    ASSERT_TRUE(sulfur_plant);
    auto tons = [&] {
        sulfur_plant_process(sulfur_plant);
        return get(unit_ports(sulfur_plant)[12].stream)->flow;
    };
    EXPECT_NEAR(tons(), 142.80, 0.005);
    click_close_box();
    open_crude_assay(root().crude);
    EXPECT_NEAR(tons(), 142.86, 0.005);
}

TEST_F(AssayTest, TheCutsCannotTotalMoreThan100) {
    // Cut 0 from 1.4 to 0 and cut 1 from 6 to 6.4: 99.00. Then 2 more into
    // cut 0 is refused with two beeps and cut 0 is edited again; 1 is taken.
    to_field(0, 3);
    set_field("0");
    set_field("6.4");
    keys({SHIFT_TAB, SHIFT_TAB});
    set_field("2");
    bool looked = false;
    at_look([&] {
        looked = true;
        EXPECT_TRUE(shows(ex(232), ey(19 * 16 + 2), " 99.00", 0));
    });
    set_field("1");
    bool full = false;
    at_look([&] { full = shows(ex(232), ey(19 * 16 + 2), "100.00", 0); });
    click_close_box();
    EXPECT_EQ(beeps_while_editing(), 2) << "the refusal";
    EXPECT_TRUE(looked);
    EXPECT_TRUE(full);
    EXPECT_NEAR(fraction(light(), 0), 0.01, 1e-12);
    EXPECT_NEAR(fraction(light(), 1), 0.064, 1e-12);
}

TEST_F(AssayTest, CutsThatShow100AreAFullCrude) {
    // These sum a hair above 100 in floating point; every field must still
    // take its own value and let Tab leave it.
    const char* values[] = {"27.02", "25.84", "17.46", "2.40", "12.23", "5.14", "8.68", "1.23"};
    to_field(0, 3);
    for (int i = 0; i < 8; ++i) set_field("0");
    to_field(0, 3);  // Tab on the last field went round to the name
    for (const char* v : values) set_field(v);
    keys({SHIFT_TAB});
    set_field("1.23", SHIFT_TAB);  // the last cut again
    set_field("8.68");
    click_close_box();
    EXPECT_EQ(beeps_while_editing(), 0);
    double sum = 0;
    for (int i = 0; i < 8; ++i) sum += fraction(light(), i) * 100;
    EXPECT_NEAR(sum, 100, 1e-9);
    EXPECT_NEAR(fraction(light(), 0), 0.2702, 1e-12);
    EXPECT_NEAR(fraction(light(), 7), 0.0123, 1e-12);
}

TEST_F(AssayTest, NegativeAndOutOfRangeValuesAreRefused) {
    struct Case {
        const char* name;
        int field;
        const char* typed;
        const char* why;  // under the field while it is edited again
    };
    const Case cases[] = {
        {"negative specific gravity", 1, "-0.5", "The specific gravity cannot be below 0."},
        {"negative sulfur", 2, "-1", "Sulfur is from 0 to 100 weight percent."},
        {"sulfur above 100", 2, "101", "Sulfur is from 0 to 100 weight percent."},
        {"negative cut", 5, "-5", "A cut cannot be below 0 percent."},
        {"cuts above 100 in all", 5, "99", "The cuts would total more than 100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double sg = m(light()).specific_gravity, sulfur = m(light()).sulfur;
        const double cuts[3] = {fraction(light(), 0), fraction(light(), 1), fraction(light(), 2)};
        to_field(0, c.field);
        set_field(c.typed);
        int stayed = -1;
        std::string why;
        at_look([&] {
            stayed = field_index;
            why = field_refusal_shown();
            if (c.field == 2 && c.typed[0] == '1') shot("assay_refused_sulfur.png");
        });
        click_close_box();
        EXPECT_EQ(beeps_while_editing(), 2);
        EXPECT_EQ(stayed, c.field) << "the field is edited again";
        EXPECT_EQ(why, c.why);
        EXPECT_NEAR(m(light()).specific_gravity, sg, 1e-12);
        EXPECT_NEAR(m(light()).sulfur, sulfur, 1e-12);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(fraction(light(), i), cuts[i], 1e-12);
    }
}

TEST_F(AssayTest, EscPutsEverythingBackAndTheCloseBoxKeepsEveryEdit) {
    const std::string name = text(m(light()).name);
    const double api = m(light()).api_gravity, sg = m(light()).specific_gravity;
    const double sulfur = m(light()).sulfur;
    const double cut0 = fraction(light(), 0);

    auto edit = [&](int leave) {
        set_field("Texas sweet");
        set_field("0.8");
        set_field("2.5");
        set_field("0.4", leave);
    };
    edit(TAB);
    keys({ESC});
    open_crude_assay(light());
    EXPECT_EQ(text(m(light()).name), name);
    EXPECT_EQ(m(light()).api_gravity, api);
    EXPECT_EQ(m(light()).specific_gravity, sg);
    EXPECT_EQ(m(light()).sulfur, sulfur);
    EXPECT_EQ(fraction(light(), 0), cut0);

    // The last cut is typed but not left: the close box keeps it too.
    edit(CTRL_L);
    click_close_box();
    open_crude_assay(light());
    EXPECT_STREQ(text(m(light()).name), "Texas sweet");
    EXPECT_EQ(m(light()).specific_gravity, 0.8);
    EXPECT_NEAR(m(light()).api_gravity, 141.5 / 0.8 - 131.5, 1e-9);
    EXPECT_NEAR(m(light()).sulfur, 0.025, 1e-12);
    EXPECT_NEAR(fraction(light(), 0), 0.004, 1e-12);
}

TEST_F(AssayTest, TheNameNeverOutgrowsItsRoom) {
    // A crude from a file whose name has room for 5 characters, followed in
    // the store by another object.
    const Ref<Material> small = material_new("abc", 5, UOM_BPOD, 0, 0, 0, 0, 0, 0);
    get(small)->assay = fractions_of(m(light()).assay).empty()
                            ? Ref<Fraction>::null()
                            : fractions_new({{fractions_of(m(light()).assay)[0].material, 1.0}});
    const std::uint32_t after = get(small)->name.off + obj_size(get(small)->name);
    const std::vector<std::uint8_t> next(store().base() + after, store().base() + after + 32);
    set_field("abcdefghijklmnop");
    click_close_box();
    open_crude_assay(small);
    EXPECT_STREQ(text(get(small)->name), "abcde");
    EXPECT_EQ(std::vector<std::uint8_t>(store().base() + after, store().base() + after + 32), next);
}

}  // namespace
}  // namespace bh::test
