// The animation tick, its two tables and the menu commands that switch them.
#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "sim/clock.h"
#include "system/rules.h"
#include "ui/controls.h"
#include "ui/menu_hooks.h"
#include "ui/window.h"

namespace bh {

const AnimEntry anim_table[ANIM_SLOTS] = {
    {&traveller_step, &traveller_stop},   {&convoy_step, &convoy_stop},
    {&flicker_a_step, nullptr},           {&flicker_b_step, nullptr},
    {&helicopter_step, &helicopter_stop}, {&truck_step, &truck_stop},
};
const AnimEntry event_table[1] = {{&event_step, &event_stop}};

int anim_changed = 0;

namespace {

int countdown = SPEED_CHOICE_NORMAL;

// The map view shows map_image again, without what the stopped routines drew
// only onto the screen.
void redraw_map_if_changed() {
    if (!anim_changed || !map_view) return;
    const int saved = paint_mode;
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    win_redraw_content(map_view);
    paint_mode = saved;
    hit_flag = 0;
}

}  // namespace

int anim_countdown() {
    return countdown;
}

void anim_tick() {
    const MenuSettings& switches = menu_settings();
    if (switches.paused) return;
    // At Max speed the pictures stand still: the ticks belong to the steps.
    // Accidents keep to simulated time, one event step for each simulated
    // step, as at Normal speed, so they come as often a simulated day.
    if (switches.speed_choice == SPEED_CHOICE_MAX) {
        anim_changed = 0;
        if (switches.external_events && rule_on(RULE_EVENTS_AT_MAX))
            event_steps(sim_clock().steps_per_tick);
        return;
    }
    if (--countdown > 0) return;
    // A speed of 0 or less would stop the count for good: one event then.
    countdown = switches.speed_choice > 0 ? switches.speed_choice : 1;
    anim_changed = 0;
    if (switches.animation) {
        for (const AnimEntry& e : anim_table) e.step();
        challenge_fires_step();
    }
    if (switches.external_events) event_table[0].step();
}

void anim_off() {
    MenuSettings& switches = menu_settings();
    anim_changed = 0;
    if (switches.animation)
        for (const AnimEntry& e : anim_table)
            if (e.stop) e.stop();
    switches.animation = 0;
    redraw_map_if_changed();
}

void events_on() {
    MenuSettings& switches = menu_settings();
    // A fire that is burning now is put out first, or its flames would stay
    // in the tile map for good.
    event_table[0].stop();
    event_start();
    switches.external_events = 1;
}

void events_off() {
    MenuSettings& switches = menu_settings();
    anim_changed = 0;
    event_table[0].stop();
    switches.external_events = 0;
    redraw_map_if_changed();
}

void anim_install() {
    load_sprites();
    menu_hooks().anim_off = &anim_off;
    menu_hooks().events_on = &events_on;
    menu_hooks().events_off = &events_off;
    edit_view_before_move = &vehicles_off_edit_view;
    challenge_fires_install();
}

void anim_defaults() {
    countdown = menu_settings().speed_choice;
}

void anim_reset() {
    countdown = SPEED_CHOICE_NORMAL;
    anim_changed = 0;
    tile_anims_reset();
    vehicles_reset();
    accidents_reset();
    sprites_free();
    edit_view_before_move = nullptr;
}

}  // namespace bh
