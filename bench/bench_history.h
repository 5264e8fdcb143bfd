// A history as long as it grows: 400 days of hourly samples and a century of
// daily averages, each series a different saw-tooth, so plots and files cost
// what they cost after a century of play.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/history.h"

namespace bh::bench {

inline void fill_full_history() {
    History& h = history();
    h.clear();
    const std::int64_t hours = static_cast<std::int64_t>(HISTORY_DAILY_CAPACITY) * 24;
    for (std::int64_t i = 0; i < hours; ++i) {
        HistorySample s;
        s.hour = i;
        for (std::size_t k = 0; k < s.values.size(); ++k)
            s.values[k] = static_cast<double>((i * 7 + static_cast<std::int64_t>(k) * 13) % 97);
        h.add(s);
    }
}

}  // namespace bh::bench
