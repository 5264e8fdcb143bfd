// Sound hooks. The program calls them at fixed points; there is no sound
// output, so they do nothing. They stay so that the points are kept if sound
// is ever added.
#pragma once

namespace bh {

void sound_startup();
void title_music();
void sound_shutdown();
void sound_off();
void sound_on();

}  // namespace bh
