#include "sim/sim_hooks.h"

namespace bh {

SimHooks& sim_hooks() {
    static SimHooks hooks;
    return hooks;
}

void refresh_unit_windows(int mode) {
    if (sim_hooks().refresh_unit_windows) sim_hooks().refresh_unit_windows(mode);
}

}  // namespace bh
