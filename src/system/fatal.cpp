#include <cstdio>
#include <cstdlib>

#include "host/host.h"
#include "system/fatal.h"
#include "system/trace.h"

namespace bh {

ShutdownHooks& shutdown_hooks() {
    static ShutdownHooks hooks;
    return hooks;
}

void fatal_error_args(const char* format, std::span<const FmtArg> args) {
    // Put the machine back first, in the order that undoes start-up.
    ShutdownHooks& h = shutdown_hooks();
    // The autosave first, while a playback still plays: its refinery is the
    // recording's and is not saved. A fault while saving comes back here and
    // still closes the recording.
    if (h.autosave) {
        // Once only: a fault while saving ends here the second time round.
        void (*save)() = h.autosave;
        h.autosave = nullptr;
        save();
    }
    if (h.recorder_close) {
        // Once only, even if closing the recording itself ends in an error.
        void (*close_recording)() = h.recorder_close;
        h.recorder_close = nullptr;
        close_recording();
    }
    if (h.sound_shutdown) h.sound_shutdown();
    if (h.timer_remove) h.timer_remove();
    if (h.mouse_shutdown) h.mouse_shutdown();
    if (h.restore_video_mode) h.restore_video_mode();
    if (h.mouse_shutdown) h.mouse_shutdown();
    trace_close();
    const std::string message = trace_format(format, args);
    std::fputs(message.c_str(), stdout);
    std::fflush(stdout);
    if (has_host()) host().exit(1);
    std::exit(1);
}

}  // namespace bh
