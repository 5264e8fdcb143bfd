// The program's one way out.
//
// `fatal_error` puts the machine back as it was found, closes the trace log,
// prints its message and exits with status 1. Quitting normally uses it too.
#pragma once

#include "system/message_format.h"

namespace bh {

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
    // Writes the running scenario to its autosave file, when it is sound.
    void (*autosave)() = nullptr;
    void (*sound_shutdown)() = nullptr;
    void (*timer_remove)() = nullptr;
    void (*mouse_shutdown)() = nullptr;
    void (*restore_video_mode)() = nullptr;
};
ShutdownHooks& shutdown_hooks();

}  // namespace bh
