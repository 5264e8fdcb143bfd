#include "unit_windows/install.h"

#include "unit_windows/blender_windows.h"
#include "unit_windows/crude_assay.h"
#include "unit_windows/crude_unit_window.h"
#include "unit_windows/recipe_editor.h"
#include "unit_windows/unit_window.h"

namespace bh {

void unit_windows_install() {
    // The generic window first: the crude unit and the blenders put their
    // own routines over its rows.
    register_unit_windows();
    register_crude_windows();
    register_crude_unit_window();
    register_blender_windows();
    register_recipe_editor();
}

}  // namespace bh
