/*
 * Draws the control panels of the blender units inside a unit window and acts on clicks in them,
 * with the same calls serving both. The panels are reached through the unit type table, which
 * register_blender_windows fills in. The simple panel has just an autoflow button; the gasoline
 * one adds a recipe pop-up, the working recipe's name, which opens the editor, and a choice of two
 * grades. Picking a recipe selects it first and then derives the grade from it. Changes made
 * through the controls are followed by unit_window_changed.
 */
#include "unit_windows/blender_windows.h"

#include <algorithm>

#include "unit_windows/recipe_editor.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "unit_windows/unit_window.h"
#include "ui/popup.h"
#include "units/unit_routines.h"

namespace bh {

namespace {

constexpr int FILL = 12;
constexpr int TEXT = 0;
constexpr int PAD = 8;

// An offset from the x, y handed to the panel, not from the window's corner.
struct Place {
    int x, y;
};
constexpr Place SIMPLE_AUTOFLOW{64, 0};
constexpr Place RECIPE{64, 0};
constexpr int RECIPE_STEPS = 5;
constexpr Place RECIPE_POPUP{64, 16};
constexpr Place GASOLINE_AUTOFLOW{64, 16};
// The working recipe's name field: "->" and as much of the name as fits.
constexpr int NAME_FIELD_X1 = 144, NAME_FIELD_X2 = 272;
constexpr int NAME_X = 160;
// (272 - 160) / 8 = 14 characters.
constexpr int NAME_CHARS = (NAME_FIELD_X2 - NAME_X) / 8;
constexpr Place REG{288, 0};
constexpr Place PREM{336, 0};
// A step is 16 pixels, so REG covers 288 to 336 and PREM starts right where it ends.
constexpr int GRADE_STEPS = 3;

// The grade is the unit's fourth parameter; a unit with fewer parameters counts as regular.
bool premium(Ref<Unit> u) {
    const std::span<UnitParameter> p = unit_params(u);
    return p.size() > 3 && p[3].value != 0;
}

// The recipe pop-up: every gasoline recipe and "New Recipe" (disabled while
// there is no room for one more). Answers the chosen recipe, or null with
// `make_new` set for "New Recipe"; null otherwise.
Ref<Recipe> recipe_popup(Window* w, int x, int y, bool& make_new) {
    make_new = false;
    const RefineryRecord* root = the_refinery();
    if (!root) return Ref<Recipe>::null();
    const std::span<Ref<Recipe>> all = list_items(root->gasoline_recipes);
    // Capped so that the rows and the extra "New Recipe" row fit in the items array.
    const std::span<Ref<Recipe>> recipes =
        all.first(std::min<std::size_t>(all.size(), MAX_GASOLINE_RECIPES));
    PopupItem items[MAX_GASOLINE_RECIPES + 1];
    int n = 0;
    for (const Ref<Recipe> ref : recipes) {
        const Recipe* r = get(ref);
        // A null recipe keeps a blank, disabled row instead of being skipped, because the row
        // number is used below as the index into recipes.
        items[n++] = PopupItem{r ? text(r->name) : "", static_cast<std::int16_t>(r ? 0 : 1)};
    }
    items[n] = PopupItem{"New Recipe", static_cast<std::int16_t>(gasoline_recipe_room() ? 0 : 1)};
    // On the screen rather than in the window, so that a long list is
    // neither cut by the window's edge nor runs off the screen.
    const PopupPlace at = recipe_popup_place({w->origin_x + x, w->origin_y + y},
                                             w->origin_x + x + 16 * RECIPE_STEPS, n + 1);
    const int chosen = popup_list(screen_window, at.x, at.y, 1, items, n + 1, PAD, PAD);
    if (chosen < 0) return Ref<Recipe>::null();
    // "New Recipe" is the row after the last recipe: with three recipes they are rows 0 to 2 and
    // it is row 3.
    if (chosen == n) {
        make_new = true;
        return Ref<Recipe>::null();
    }
    return recipes[static_cast<std::size_t>(chosen)];
}

// Called once the button has been hit, when paint_mode is still hit-test. It switches to drawing
// so that the button can be shown pressed while the pop-up is open and released afterwards.
void recipe_button(Window* w, Ref<Unit> u, int x, int y) {
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    unit_button(w, x + RECIPE.x, y + RECIPE.y, RECIPE_STEPS, "RECIPE", TEXT, true);
    bool make_new = false;
    const Ref<Recipe> chosen = recipe_popup(w, x + RECIPE_POPUP.x, y + RECIPE_POPUP.y, make_new);
    // Set again rather than relying on the pop-up to have left them alone.
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    unit_button(w, x + RECIPE.x, y + RECIPE.y, RECIPE_STEPS, "RECIPE", TEXT, false);
    if (chosen) {
        // The selection comes first because gasoline_grade_from_recipe is given no recipe and has
        // to find the selected one.
        recipe_select(chosen);
        gasoline_grade_from_recipe();
        win_invalidate_content(w);
    } else if (make_new) {
        // If no recipe could be made, the selection stays as it was and the editor is not opened.
        if (const Ref<Recipe> made = gasoline_new_recipe_from_blend(u)) {
            recipe_select(made);
            gasoline_grade_from_recipe();
            win_invalidate_content(w);
            recipe_editor_open();
        }
    }
    unit_window_changed(w, u, x, y);
}

}  // namespace

// A list that would pass the bottom of the screen moves beside the button and up. At a screen
// height of 480, ten rows from y = 400 would end at 560, so they start at 320; forty rows would
// start at -160 and are held at 16, below the menu bar.
PopupPlace recipe_popup_place(PopupPlace below, int beside_x, int items) {
    const int height = 16 * items;
    if (below.y + height <= screen_height) return below;
    return {beside_x, std::max(screen_height - height, MENU_BAR_HEIGHT)};
}

void simple_blender_window(Window* w, Ref<Unit> u, int x, int y, int mode) {
    unit_help_routine(w, u, x, y, mode);
    // The help routine runs in every mode, but the controls need the full mode and a unit that
    // still exists.
    if (!(mode & UW_FULL) || !get(u)) return;
    if (autoflow_button(w, u, x + SIMPLE_AUTOFLOW.x, y + SIMPLE_AUTOFLOW.y))
        unit_window_changed(w, u, x, y);
}

void gasoline_blender_window(Window* w, Ref<Unit> u, int x, int y, int mode) {
    unit_help_routine(w, u, x, y, mode);
    if (!(mode & UW_FULL) || !get(u)) return;

    if (unit_button(w, x + RECIPE.x, y + RECIPE.y, RECIPE_STEPS, "RECIPE", TEXT, false)) {
        recipe_button(w, u, x, y);
        return;
    }
    if (autoflow_button(w, u, x + GASOLINE_AUTOFLOW.x, y + GASOLINE_AUTOFLOW.y)) {
        unit_window_changed(w, u, x, y);
        return;
    }

    hit_flag = 0;
    // The fill is both the field's background and its click target, so it comes before the text
    // and has hit_flag cleared ahead of it.
    draw_fill(w, x + NAME_FIELD_X1, y, x + NAME_FIELD_X2, y + 16, FILL);
    if (take_hit()) {
        recipe_editor_open();
        win_invalidate_content(w);
        unit_window_changed(w, u, x, y);
        return;
    }
    draw_text(w, x + NAME_FIELD_X1, y + 4, "->", TEXT);
    const RefineryRecord* root = the_refinery();
    const Recipe* working = root ? get(root->working_recipe) : nullptr;
    if (working && working->name)
        draw_textn(w, x + NAME_X, y + 4, get(working->name),
                   std::min<int>(NAME_CHARS, static_cast<int>(obj_size(working->name))), TEXT);

    // Each pass reads the grade afresh. A click on REG while PREM is lit sets grade 0 and goes
    // round again; now REG is the lit one, so a second hit on it leaves the loop, as does a pass
    // with no hit. This relies on gasoline_set_grade changing the parameter that premium reads.
    for (;;) {
        const bool prem = premium(u);
        if (unit_button(w, x + REG.x, y + REG.y, GRADE_STEPS, "REG", TEXT, !prem)) {
            if (!prem) break;
            gasoline_set_grade(u, 0);
        } else if (unit_button(w, x + PREM.x, y + PREM.y, GRADE_STEPS, "PREM", TEXT, prem)) {
            if (prem) break;
            gasoline_set_grade(u, 1);
        } else {
            break;
        }
        unit_window_changed(w, u, x, y);
    }
}

void register_blender_windows() {
    // The span refers to the shared table itself, so these assignments take effect there.
    const std::span<UnitType, UNIT_TYPE_COUNT> rows = unit_types();
    rows[UT_GASOLINE_BLENDER].window = &gasoline_blender_window;
    rows[UT_JET_BLENDER].window = &simple_blender_window;
    rows[UT_DIESEL_BLENDER].window = &simple_blender_window;
    rows[UT_FUEL_OIL_BLENDER].window = &simple_blender_window;
}

}  // namespace bh
