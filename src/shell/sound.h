// The sound hooks the program calls at fixed points: start-up opens the
// machine's sound output and tells the Options menu whether there is one (its
// Sound entry is enabled only then), the Sound list's On and Off switch the
// game's beeps and alarms, and every way out closes the output.
#pragma once

namespace bh {

void sound_startup();
// There is no title music.
void title_music();
void sound_shutdown();
void sound_off();
void sound_on();

}  // namespace bh
