#include "unit_windows/recipe_editor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "gfx/draw.h"
#include "system/events.h"
#include "system/rules.h"
#include "system/sound.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"
#include "unit_windows/quality.h"
#include "unit_windows/unit_window.h"
#include "units/unit_routines.h"

namespace bh {

namespace {

constexpr int FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;
constexpr int FILL = 12;
constexpr int TEXT = 0;
constexpr int CONTENT_WIDTH = 384;
constexpr int CONTENT_HEIGHT = 336;
constexpr int BUTTON_STEPS = 3;
constexpr int SAVE_WAIT = 5;  // wait_ticks(5): the pressed SAVE shows for six ticks

constexpr int PERCENT_X = 144;
constexpr int PERCENT_WIDTH = 5;
constexpr int NAME_X = 112;
constexpr int NAME_Y = 12;

// The chooser's lists.
constexpr int PRODUCTS_X = 424;
constexpr int PRODUCTS_Y = 96;
constexpr int RECIPES_X = 504;
constexpr int PAD = 8;

// A recipe's grade, name and shares as they were, to put back.
struct RecipeCopy {
    std::int16_t grade = 0;
    std::vector<char> name;  // the name object's bytes
    std::uint16_t name_count = 0;
    std::vector<double> fractions;
};

struct Editor {
    double percent[RECIPE_COMPONENTS] = {};
    double scratch = 0;  // a percentage while it is typed, until it is accepted
    int count = 0;       // components shown
    char name[RECIPE_NAME_FIELD + 1] = {};
    int name_column = 0;
    RecipeCopy saved;  // the working recipe when opened or last saved
};

Editor& editor() {
    static Editor e;
    return e;
}

Ref<Recipe> working_ref() {
    const RefineryRecord* r = the_refinery();
    return r ? r->working_recipe : Ref<Recipe>::null();
}

RecipeCopy copy_of(Ref<Recipe> ref) {
    RecipeCopy c;
    const Recipe* r = get(ref);
    if (!r) return c;
    c.grade = r->grade;
    if (r->name) {
        const char* bytes = get(r->name);
        c.name.assign(bytes, bytes + obj_size(r->name));
        c.name_count = obj_count(r->name);
    }
    // A copy of the value: the record is packed, so its double may sit at any address.
    for (const Fraction& f : fractions_of(r->components)) c.fractions.push_back(double{f.fraction});
    return c;
}

void put_back(Ref<Recipe> ref, const RecipeCopy& c) {
    Recipe* r = get(ref);
    if (!r) return;
    r->grade = c.grade;
    if (r->name && obj_size(r->name) == c.name.size()) {
        std::memcpy(get(r->name), c.name.data(), c.name.size());
        obj_set_count(r->name, c.name_count);
    }
    const std::span<Fraction> comps = fractions_of(r->components);
    for (std::size_t i = 0; i < comps.size() && i < c.fractions.size(); ++i)
        comps[i].fraction = c.fractions[i];
}

// The recipe's name as the field holds it: at most the field's width, and
// never more than the string's own bytes.
void name_from_recipe(const Recipe* r, char* out) {
    std::memset(out, 0, RECIPE_NAME_FIELD + 1);
    if (!r || !r->name) return;
    const char* s = get(r->name);
    const std::size_t room = obj_size(r->name);
    std::size_t n = 0;
    while (n < room && n < RECIPE_NAME_FIELD && s[n]) ++n;
    std::memcpy(out, s, n);
}

// Writes the typed name into the recipe's string, cut to the room it has,
// and sets the string's count to the text's length and its zero.
void name_into_recipe(Recipe* r, const char* name) {
    if (!r || !r->name) return;
    const std::uint16_t room = obj_size(r->name);
    if (room == 0) return;
    const std::size_t n = std::min<std::size_t>(std::strlen(name), room - 1u);
    char* dst = get(r->name);
    std::memset(dst, 0, room);
    std::memcpy(dst, name, n);
    obj_set_count(r->name, static_cast<std::uint16_t>(n + 1));
}

// Sets the name string's count to its text and the zero (making sure the
// text ends inside its room).
void count_name(Recipe* r) {
    if (!r || !r->name) return;
    const std::uint16_t room = obj_size(r->name);
    if (room == 0) return;
    char* s = get(r->name);
    std::size_t n = 0;
    while (n < room && s[n]) ++n;
    if (n == room) s[--n] = '\0';
    obj_set_count(r->name, static_cast<std::uint16_t>(n + 1));
}

void percentages_from(const Recipe* r, Editor& e) {
    const std::span<Fraction> comps = r ? fractions_of(r->components) : std::span<Fraction>{};
    e.count = static_cast<int>(std::min<std::size_t>(comps.size(), RECIPE_COMPONENTS));
    for (int i = 0; i < RECIPE_COMPONENTS; ++i)
        e.percent[i] = i < e.count ? comps[static_cast<std::size_t>(i)].fraction * 100 : 0.0;
}

std::span<const double> shown_percentages() {
    Editor& e = editor();
    return {e.percent, static_cast<std::size_t>(e.count)};
}

// After each change of a percentage field: a negative share is refused (the
// old one stays and the field is edited again); then the result rows follow.
void percent_changed(Window* w, int* answer, int index) {
    if (*answer == EDIT_ESCAPE) return;
    Editor& e = editor();
    // Answer 0: the field was only drawn or passed over, nothing was typed.
    if (*answer != EDIT_NONE && index >= 0 && index < e.count) {
        if (e.scratch >= 0 && std::isfinite(e.scratch)) {
            e.percent[index] = e.scratch;
        } else {
            // Under today's rules the refusal is heard and says why.
            if (rule_on(RULE_REFUSALS_SAY_WHY)) {
                sound_beep();
                sound_beep();
                field_refusal("A share cannot be below 0 percent.");
            }
            if (*answer > 0) *answer = EDIT_STAY;
        }
    }
    draw_result_rows(w, shown_percentages());
}

int button(Window* w, int x, int y, const char* label, bool pressed) {
    return unit_button(w, x, y, BUTTON_STEPS, label, TEXT, pressed);
}

void save_button(Window* w) {
    if (!button(w, 0, 0, "SAVE", false)) return;
    const int mode = paint_mode;
    paint_mode = PAINT_DRAW;
    button(w, 0, 0, "SAVE", true);
    recipe_store();
    editor().saved = copy_of(working_ref());
    wait_ticks(SAVE_WAIT);
    button(w, 0, 0, "SAVE", false);
    paint_mode = mode;
    hit_flag = 0;
}

// REG and PREM show the recipe's grade bit; a click on the other one flips
// it, and both are drawn again.
void grade_buttons(Window* w, int cw, Recipe* r) {
    for (;;) {
        const bool premium = (r->grade & 1) != 0;
        if (button(w, cw - 96, 0, "REG", !premium)) {
            if (!premium) break;
            r->grade = static_cast<std::int16_t>(r->grade & ~1);
        } else if (button(w, cw - 48, 0, "PREM", premium)) {
            if (premium) break;
            r->grade = static_cast<std::int16_t>(r->grade | 1);
        } else {
            break;
        }
        // The blender makes the grade its recipe names.
        gasoline_grade_from_recipe();
        network_evaluate();
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
    }
}

}  // namespace

int recipe_editor_handler(Window* w, int message, int a, int b) {
    if (message != MSG_DRAW && message != MSG_CLICK) return win_default_handler(w, message, a, b);
    win_set_origin(w, ORIGIN_CONTENT);
    Recipe* r = get(working_ref());
    if (!r) return 0;
    Editor& e = editor();
    const WinSize c = win_content_size(w);

    save_button(w);
    grade_buttons(w, c.width, r);

    draw_text(w, 64, 16, "Name:", TEXT);
    draw_hline(w, 64, 104, 25, TEXT);
    draw_box(w, 16, 32, c.width - 16, c.height - 16, FILL);
    draw_hline(w, 16, c.width - 16, 64, TEXT);
    draw_text(w, 32, 36, "                                 Vapor", TEXT);
    draw_text(w, 32, 50, "Component    Percent  Octane    Pressure", TEXT);
    const std::span<Fraction> comps = fractions_of(r->components);
    for (int i = 0; i < e.count; ++i)
        draw_component_row(w, i, comps[static_cast<std::size_t>(i)].material, e.name_column);
    draw_text(w, 32, 228, "Total:                Octane      RVP", TEXT);
    draw_text(w, 96, 260, "Spec:", TEXT);
    draw_text(w, 96, 276, "Actual:", TEXT);
    draw_result_rows(w, shown_percentages());

    const int answer = edit_form(w, form_fields, form_field_count);
    r = get(working_ref());
    if (!r) return 0;
    if (answer == 0) {
        const std::span<Fraction> now = fractions_of(r->components);
        for (int i = 0; i < e.count && static_cast<std::size_t>(i) < now.size(); ++i)
            now[static_cast<std::size_t>(i)].fraction = e.percent[i] / 100;
        // A name longer than the field (from a file) stays whole unless the
        // player changed what the field shows of it.
        char shown[RECIPE_NAME_FIELD + 1];
        name_from_recipe(r, shown);
        if (std::strcmp(shown, e.name) != 0)
            name_into_recipe(r, e.name);
        else
            count_name(r);
    } else {
        // Esc: the recipe as it was when the dialog opened or was last saved.
        put_back(working_ref(), e.saved);
        gasoline_grade_from_recipe();
        network_evaluate();
        percentages_from(r, e);
        name_from_recipe(r, e.name);
    }
    return 0;
}

void recipe_editor_open() {
    const Recipe* r = get(working_ref());
    if (!r) return;
    Editor& e = editor();
    percentages_from(r, e);
    e.scratch = 0;
    name_from_recipe(r, e.name);
    e.name_column = component_name_column();
    e.saved = copy_of(working_ref());

    form_clear();
    for (int i = 0; i < e.count; ++i) {
        form_add(PERCENT_X, 16 * (i + 5), PERCENT_WIDTH, &e.percent[i], FIELD_DOUBLE,
                 &percent_changed);
        // Typed into the scratch value first, so that a refused share leaves
        // the old one in place.
        form_fields[form_field_count - 1].result = &e.scratch;
    }
    form_add(NAME_X, NAME_Y, RECIPE_NAME_FIELD, e.name, FIELD_TEXT);

    Window* w = win_create(FLAGS, "Blender Recipe", FILL, &recipe_editor_handler, 16, 64, 160, 288);
    win_centre(w, CONTENT_WIDTH, CONTENT_HEIGHT);
    win_run_modal(w);
}

void blender_recipes_choose() {
    const PopupItem products[] = {
        {"Gasoline", 0},
        {"Jet", 1},
        {"Diesel", 1},
        {"Fuel Oil", 1},
    };
    const int product = popup_list(screen_window, PRODUCTS_X, PRODUCTS_Y, 0, products, 4, PAD, PAD);
    if (product < 0) {
        restore_areas(1);
        return;
    }
    const RefineryRecord* root = the_refinery();
    if (!root) return;
    const ListRef<Recipe> lists[] = {root->gasoline_recipes, root->jet_recipes,
                                     root->diesel_recipes, root->fuel_oil_recipes};
    const std::span<Ref<Recipe>> all = list_items(lists[product]);
    const std::span<Ref<Recipe>> recipes =
        all.first(std::min<std::size_t>(all.size(), CHOOSER_MAX_RECIPES));

    PopupItem items[CHOOSER_MAX_RECIPES + 1];
    int n = 0;
    for (const Ref<Recipe> ref : recipes) {
        const Recipe* r = get(ref);
        items[n++] = PopupItem{r ? text(r->name) : "", static_cast<std::int16_t>(r ? 0 : 1)};
    }
    const bool gasoline = product == 0;
    const Ref<Unit> blender = root->unit_refs[UREF_GASOLINE_BLENDER];
    // Without room for one more recipe the entry cannot be chosen.
    const bool can_make = gasoline && blender && gasoline_recipe_room();
    items[n] = PopupItem{"new recipe", static_cast<std::int16_t>(!gasoline || can_make ? 0 : 1)};
    const int chosen =
        popup_list(screen_window, RECIPES_X, PRODUCTS_Y + 16 * product, 1, items, n + 1, PAD, PAD);
    if (chosen < 0) return;

    Ref<Recipe> recipe = Ref<Recipe>::null();
    if (chosen < n) {
        recipe = recipes[static_cast<std::size_t>(chosen)];
    } else if (gasoline) {
        recipe = gasoline_new_recipe_from_blend(blender);
    }
    restore_all_areas();
    if (!recipe || !gasoline) return;
    recipe_select(recipe);
    gasoline_grade_from_recipe();
    network_evaluate();
    recipe_editor_open();
}

void register_recipe_editor() {
    menu_hooks().blender_recipes = &blender_recipes_choose;
}

}  // namespace bh
