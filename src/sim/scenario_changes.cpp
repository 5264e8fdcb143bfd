#include "sim/scenario_changes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/clock.h"
#include "sim/model.h"
#include "store/store.h"

namespace bh {

namespace {

// The scenario as a save writes it, and the clock, when it was last in a
// file: a copy of 32000 bytes at most, taken at a save or a load, compared
// only when the File menu asks.
struct SavedMark {
    bool taken = false;
    std::vector<std::uint8_t> bytes;
    std::int64_t sim_seconds = 0;
};

SavedMark& mark() {
    static SavedMark m;
    return m;
}

// The store's bytes as a save writes them: a save closes every unit window
// first, so a unit's note of its open window is no part of the scenario.
std::vector<std::uint8_t> as_saved() {
    const ObjectStore& s = store();
    std::vector<std::uint8_t> bytes(s.base(), s.base() + s.top());
    const RefineryRecord* root = the_refinery();
    if (!root) return bytes;
    // Each unit once at most, however the chain runs.
    std::size_t left = s.top() / sizeof(Unit) + 1;
    for (Ref<Unit> u = root->units; u && u.off + sizeof(Unit) <= s.top() && left > 0; --left) {
        std::memset(bytes.data() + u.off + offsetof(Unit, window), 0, sizeof(Unit::window));
        std::memset(bytes.data() + u.off + offsetof(Unit, window_open), 0,
                    sizeof(Unit::window_open));
        u = get(u)->next;
    }
    return bytes;
}

}  // namespace

bool scenario_changed() {
    const SavedMark& m = mark();
    if (!m.taken || sim_clock().sim_seconds != m.sim_seconds) return true;
    return as_saved() != m.bytes;
}

void scenario_mark_saved() {
    SavedMark& m = mark();
    m.bytes = as_saved();
    m.sim_seconds = sim_clock().sim_seconds;
    m.taken = true;
}

void scenario_changes_reset() {
    mark() = SavedMark{};
}

}  // namespace bh
