// What the stand-ins for the views and the unit windows were asked to do.
#pragma once

#include <vector>

#include "sim/model.h"

namespace bh::test {

struct StubCalls {
    int views_rebuilt = 0;
    int map_shown = 0;
    int edit_shown = 0;
    int unit_windows_closed = 0;
    std::vector<Ref<Unit>> opened;
};
extern StubCalls stub_calls;

}  // namespace bh::test
