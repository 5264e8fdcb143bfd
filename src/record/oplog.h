// The operator log: dated notes that the player types with Ctrl-L, appended to
// "barhav.log"; the first entry of a run moves the previous run's log aside.
#pragma once

namespace bh {

inline constexpr const char* LOG_FILE = "barhav.log";
inline constexpr const char* LOG_BACKUP_FILE = "barhav.bak";

void log_entry();
void rotate_log();
void oplog_reset();  // tests: the next entry is again the first of the run

}  // namespace bh
