// Commands that the menus and the edit view's tools reach, filled in by the
// windows that carry them out. A null slot does nothing (its caller only puts
// back the saved screen areas, as for a command that has finished).
#pragma once

namespace bh {

struct Window;

struct MenuHooks {
    // Refinery menu.
    void (*sales_forecast)() = nullptr;
    void (*product_specifications)() = nullptr;
    void (*feedstock_supply)() = nullptr;
    // The crude choice at (x, y) in w; flags 2: choosing also opens the assay.
    void (*crude_selection)(Window* w, int x, int y, int flags) = nullptr;
    void (*blender_recipes)() = nullptr;
    // The report list and the budget list at (x, y) in w, putting back
    // `levels` saved areas when they close (Refinery menu and edit view tools).
    void (*evaluation)(Window* w, int x, int y, int levels) = nullptr;
    void (*budget)(Window* w, int x, int y, int levels) = nullptr;
    // External Events " On" / " Off" and Animation " Off".
    void (*events_on)() = nullptr;
    void (*events_off)() = nullptr;
    void (*anim_off)() = nullptr;
};
MenuHooks& menu_hooks();

}  // namespace bh
