// The few calls on files, processes and time whose form differs between the
// systems the game runs on (POSIX and Windows). Everything above base/ asks
// here and nowhere else; each function has one branch per system, in os.cpp.
//
// Descriptors are the C runtime's (read, write, close work on them on both
// systems), always in binary mode and never inherited by a child process.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace bh::os {

// What a name stands for, looked at without following a link.
enum class Entry {
    Missing,  // nothing has the name
    Plain,    // a plain file (of our own user, for `mine`)
    Other,    // a folder, a link, a pipe, a device, ...
};
// Looks at `path`; false with errno set when it cannot be looked at (other
// than for being missing). `mine` (when given) says whether the entry belongs
// to the user the program runs as (always so on Windows); `size` (when given)
// is a plain file's length; `read_only` (when given) whether its owner made it
// read-only (the owner's write permission, the read-only attribute).
bool entry_at(const std::string& path, Entry& kind, bool* mine = nullptr,
              std::uint64_t* size = nullptr, bool* read_only = nullptr);

// Creates `path` for writing, failing (errno EEXIST) when anything already
// has the name; a link there is never followed.
int create_new(const std::string& path);
// Opens `path` for writing without following a link and without waiting on a
// pipe (the caller checks that it is a plain file): `create` makes it when
// missing, `append` sends every write to the end. -1 with errno set on
// failure (ELOOP for a link).
int open_writing(const std::string& path, bool create, bool append);
// Opens `path` for reading without waiting on a pipe; -1 with errno set.
int open_reading(const std::string& path);
// After open_writing: whether the descriptor is a plain file, and its size.
bool plain_file(int fd, std::uint64_t* size = nullptr);
// Sets the descriptor back to blocking writes (a no-op where opening never
// set it otherwise).
void set_blocking(int fd);
// Empties an open file.
bool truncate(int fd);

// Flushes a file's bytes and its size to the disk (fsync).
bool flush(int fd);
// Flushes a file's bytes to the disk, the cheaper way where there is one
// (fdatasync).
bool flush_data(int fd);
// Flushes a folder's entries (a rename just made in it) to the disk, where
// the system allows it; a folder that cannot be flushed is no error.
void flush_folder(const std::string& folder);
// Renames `from` over `to`, replacing a file there in one step.
bool replace(const std::string& from, const std::string& to);

// This process's id, and whether a process of that id runs.
long process_id();
bool process_runs(long pid);

// The local time of `t` (thread-safe); false when the system cannot tell it.
bool local_time(std::time_t t, std::tm& out);

// The full name of the running program, or "" when the system cannot tell it.
std::string program_path();
// What separates folders in a list of them (BARRELHAVEN_DATA_PATH): ':' or ';'.
char path_list_separator();
// The folder the player's files go in when the game is started as players
// start it: $XDG_DATA_HOME/barrelhaven (~/.local/share/barrelhaven), or
// %APPDATA%\Barrelhaven on Windows. "" when the environment names no home.
std::string player_folder();

}  // namespace bh::os
