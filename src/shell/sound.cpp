/*
 * Start-up stores in the menu settings whether the output opened, then applies their sound setting
 * even if it did not.
 */
#include "shell/sound.h"

#include "system/sound.h"
#include "ui/menu_hooks.h"

namespace bh {

void sound_startup() {
    menu_settings().sound_available = sound_open() ? 1 : 0;
    sound_set_on(menu_settings().sound != 0);
}

void title_music() {}

void sound_shutdown() { sound_close(); }

void sound_off() { sound_set_on(false); }

void sound_on() { sound_set_on(true); }

}  // namespace bh
