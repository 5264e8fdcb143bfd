// The operator log: dated notes that the player types with Ctrl-L, appended to
// "barhav.log"; the first entry of a run moves the previous run's log aside to
// "barhav.bak" and says so in a notice that goes away by itself.
//
// Each entry is a line end, a header with the simulated and the real date and
// time, a blank line, and the typed lines indented by three spaces. Line ends
// are CR LF on every machine.
#pragma once

namespace bh {

inline constexpr const char* LOG_FILE = "barhav.log";
inline constexpr const char* LOG_BACKUP_FILE = "barhav.bak";

// Ctrl-L: opens the log-entry window modally; closing it writes the entry.
// Does nothing while the window is already open.
void log_entry();
// The once-per-run rename of the old log, with its notice.
void rotate_log();
void oplog_reset();  // tests: the next entry is again the first of the run

}  // namespace bh
