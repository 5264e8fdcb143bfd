// The program's one way out, and the trace log.
//
// `fatal_error` puts the machine back as it was found, closes the trace log,
// prints its message and exits with status 1. Quitting normally uses it too.
// `trace` writes lines to "db.log" in categories named by one character; all
// categories are off unless enabled. Both format with `trace_format`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

namespace bh {

// One argument of the program's formatter: an integer or a text. Integer
// conversions take the width they name (%d 16 bits, %ld 32 bits) from `value`.
struct FmtArg {
    std::int64_t value = 0;
    const char* text = nullptr;
    bool is_text = false;

    FmtArg() = default;
    template <typename T>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    FmtArg(T v) : value(static_cast<std::int64_t>(v)) {}
    FmtArg(const char* s) : text(s), is_text(true) {}
    FmtArg(char* s) : text(s), is_text(true) {}
    FmtArg(const std::string& s) : text(s.c_str()), is_text(true) {}
};

// Fatal and trace texts are built in a 140-byte buffer: at most 139 characters.
inline constexpr std::size_t MESSAGE_MAX = 139;

// Formats `format` with `args` (conversions %% %d %ld %D %u %lu %U %x %lx %X %c
// %s, flags "-" and "0", width and precision as digits or "*"). The result is
// cut at `max_chars` characters.
std::string trace_format(const char* format, std::span<const FmtArg> args,
                         std::size_t max_chars = MESSAGE_MAX);
inline std::string trace_format(const char* format, std::initializer_list<FmtArg> args,
                                std::size_t max_chars = MESSAGE_MAX) {
    return trace_format(format, std::span<const FmtArg>(args.begin(), args.size()), max_chars);
}

[[noreturn]] void fatal_error_args(const char* format, std::span<const FmtArg> args);

template <typename... Args>
[[noreturn]] void fatal_error(const char* format, const Args&... args) {
    const FmtArg list[] = {FmtArg(args)..., FmtArg()};
    fatal_error_args(format, std::span<const FmtArg>(list, sizeof...(Args)));
}

// The program's name, as printed by Ctrl-X's farewell.
inline constexpr const char* PROGRAM_NAME = "Barrelhaven";

// Restore steps run by fatal_error before it prints. Each part of the program
// that changes the machine registers its undo here when it does so.
struct ShutdownHooks {
    // Runs first: closes a recording with everything written so far, so that
    // every way out (Ctrl-X, Quit, a tick limit, an error) keeps it whole.
    void (*recorder_close)() = nullptr;
    void (*sound_shutdown)() = nullptr;
    void (*timer_remove)() = nullptr;
    void (*mouse_shutdown)() = nullptr;
    void (*restore_video_mode)() = nullptr;
};
ShutdownHooks& shutdown_hooks();

// --- Trace log ---
inline constexpr const char* TRACE_FILE = "db.log";

void trace_open();
void trace_enable(const char* list);
void trace_disable(const char* list);
bool trace_enabled(unsigned char category);
void trace_args(unsigned char category, const char* format, std::span<const FmtArg> args);
void trace_close();

template <typename... Args>
void trace(unsigned char category, const char* format, const Args&... args) {
    if (!trace_enabled(category)) return;
    const FmtArg list[] = {FmtArg(args)..., FmtArg()};
    trace_args(category, format, std::span<const FmtArg>(list, sizeof...(Args)));
}

}  // namespace bh
