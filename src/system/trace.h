// The trace log: lines written to "db.log" in categories named by one
// character; all categories are off unless enabled.
#pragma once

#include "system/message_format.h"

namespace bh {

inline constexpr const char* TRACE_FILE = "db.log";

void trace_open();
void trace_enable(const char* list);
void trace_disable(const char* list);
bool trace_enabled(unsigned char category);
void trace_args(unsigned char category, const char* format, std::span<const FmtArg> args);
void trace_close();
// A line written whatever categories are on: problems the player should be
// able to find afterwards (a missing data file, a scenario that would not load).
void trace_notice_args(const char* format, std::span<const FmtArg> args);

template <typename... Args>
void trace(unsigned char category, const char* format, const Args&... args) {
    if (!trace_enabled(category)) return;
    const FmtArg list[] = {FmtArg(args)..., FmtArg()};
    trace_args(category, format, std::span<const FmtArg>(list, sizeof...(Args)));
}

template <typename... Args>
void trace_notice(const char* format, const Args&... args) {
    const FmtArg list[] = {FmtArg(args)..., FmtArg()};
    trace_notice_args(format, std::span<const FmtArg>(list, sizeof...(Args)));
}

}  // namespace bh
