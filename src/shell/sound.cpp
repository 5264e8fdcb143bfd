#include "shell/sound.h"

namespace bh {

void sound_startup() {}
void title_music() {}
void sound_shutdown() {}
void sound_off() {}
void sound_on() {}

}  // namespace bh
