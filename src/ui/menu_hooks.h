// Commands that the menus and the edit view's tools reach, filled in by the
// windows that carry them out. A null slot does nothing (its caller only puts
// back the saved screen areas, as for a command that has finished).
//
// The settings the menus keep live here too, beside the hooks, because the
// animation reads them on every tick (speed, pause, animation and external
// events) while the menu bar only sets them.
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
    // Operating Plan > Advisor.
    void (*advisor)() = nullptr;
    // The report list and the budget list at (x, y) in w, putting back
    // `levels` saved areas when they close (Refinery menu and edit view tools).
    void (*evaluation)(Window* w, int x, int y, int levels) = nullptr;
    void (*budget)(Window* w, int x, int y, int levels) = nullptr;
    // External Events " On" / " Off" and Animation " Off". They set or clear
    // the matching flag of menu_settings() themselves.
    void (*events_on)() = nullptr;
    void (*events_off)() = nullptr;
    void (*anim_off)() = nullptr;
    // The money on the menu bar: the window of the cash and the profits.
    void (*money)() = nullptr;
};
MenuHooks& menu_hooks();

// Speed choices: timer events per animation step.
enum : int {
    SPEED_CHOICE_NORMAL = 9,
    SPEED_CHOICE_ULTRA = 1,
    SPEED_CHOICE_FAST = 2,
    SPEED_CHOICE_SLOW = 18,
    // Max speed runs many steps a tick and holds the animation.
    SPEED_CHOICE_MAX = -1
};

struct MenuSettings {
    int speed_choice = SPEED_CHOICE_NORMAL;
    int paused = 0;  // both ways of pausing toggle this one flag
    int animation = 1;
    int external_events = 0;
    int sound = 1;
    // The machine has a sound output: the Sound entry is enabled (during
    // playback: the recording was made with it enabled).
    int sound_available = 0;
    // The running scenario is written to "autosave.dat" at every simulated
    // midnight and on the way out.
    int autosave = 1;
};
MenuSettings& menu_settings();

}  // namespace bh
