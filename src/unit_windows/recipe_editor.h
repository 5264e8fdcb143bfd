// The "Blender Recipe" dialog, which edits the gasoline blender's working
// recipe (name, grade and the eight component percentages) against the
// product specification, and the "Blender Recipes" chooser of the menu bar.
#pragma once

#include "sim/model.h"
#include "ui/window.h"

namespace bh {

// The recipe name field's width; the store's name has room for more, or (in
// a loaded file) perhaps for less.
inline constexpr int RECIPE_NAME_FIELD = 20;
// The chooser's recipe list shows at most this many recipes before
// "new recipe".
inline constexpr int CHOOSER_MAX_RECIPES = 19;

// Opens the editor on the working recipe and runs it until it is closed.
// Esc puts back the recipe as it was when the dialog opened or was last
// saved; the close box keeps the changes in the working recipe.
void recipe_editor_open();
int recipe_editor_handler(Window* w, int message, int a, int b);

// The menu's "Blender Recipes": a product list, then that product's recipes
// and "new recipe"; the chosen recipe is selected and opened in the editor.
void blender_recipes_choose();

// Fills the menu bar's "Blender Recipes" slot.
void register_recipe_editor();

}  // namespace bh
