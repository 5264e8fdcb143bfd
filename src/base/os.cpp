/*
 * Turns each system service into one function with a branch chosen at compile time, so callers see
 * the same results and, where a failure has a reason, the same errno style. No state is kept
 * between calls; descriptors belong to the caller, who closes them. Order matters to a caller that
 * keeps a file open: open_writing, then plain_file, then truncate, then set_blocking, so nothing
 * is emptied before its kind is known. A whole-file write goes create_new, flush, replace,
 * flush_folder, which puts the bytes on disk before the name points at them.
 */
#include "base/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <signal.h>
#endif

namespace bh::os {

#ifdef _WIN32
namespace {

// Asks for the length first, then converts. The length is passed explicitly, so no terminator is
// counted: the two UTF-8 bytes of "é" give n = 1.
std::wstring wide(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Here -1 makes the count include the terminating null: L"abc" gives n = 4 and a string of 3. So n
// is 1 for an empty text and 0 for a failed conversion, and both answer "".
std::string narrow(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string s(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

// Without _O_BINARY the runtime would turn each "\n" written into "\r\n" and change file sizes.
int open_wide(const std::string& path, int flags) {
    return ::_wopen(wide(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

}  // namespace
#endif

bool entry_at(const std::string& path, Entry& kind, bool* mine, std::uint64_t* size,
              bool* read_only) {
#ifdef _WIN32
    // A reparse point (a link or a junction) is not a plain file.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const bool found = GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data);
    const DWORD attributes = found ? data.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
    if (mine) *mine = true;
    // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296. The widening must
    // come before the shift. For a missing name, data is still all zero, so the size is 0.
    if (size) *size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    if (read_only) *read_only = found && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
            kind = Entry::Missing;
            return true;
        }
        // Callers turn errno into the player's message, so the Windows code is mapped to one
        // strerror knows.
        errno = e == ERROR_ACCESS_DENIED ? EACCES : EIO;
        return false;
    }
    const bool other = attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                     FILE_ATTRIBUTE_DEVICE);
    kind = other ? Entry::Other : Entry::Plain;
    return true;
#else
    struct stat st {};
    // lstat looks at the link itself, so a link to a plain file comes out as Other. For a missing
    // name, the optional results keep whatever the caller put in them.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return false;
        kind = Entry::Missing;
        return true;
    }
    kind = S_ISREG(st.st_mode) ? Entry::Plain : Entry::Other;
    if (mine) *mine = st.st_uid == ::geteuid();
    if (size) *size = static_cast<std::uint64_t>(st.st_size);
    if (read_only) *read_only = (st.st_mode & S_IWUSR) == 0;
    return true;
#endif
}

int create_new(const std::string& path) {
#ifdef _WIN32
    // Windows makes no link with an ordinary user's rights; O_EXCL refuses
    // any name that exists.
    return open_wide(path, _O_WRONLY | _O_CREAT | _O_EXCL);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
}

int open_writing(const std::string& path, bool create, bool append) {
#ifdef _WIN32
    // There is no O_NOFOLLOW here, so the name is looked at before opening. When the look itself
    // fails, _wopen goes ahead and sets its own errno.
    Entry kind = Entry::Missing;
    if (entry_at(path, kind) && kind == Entry::Other) {
        errno = EISDIR;
        return -1;
    }
    return open_wide(path, _O_WRONLY | (create ? _O_CREAT : 0) | (append ? _O_APPEND : 0));
#else
    // O_NONBLOCK makes a pipe without a reader fail at once instead of waiting for one;
    // set_blocking takes the flag off later.
    return ::open(path.c_str(),
                  O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0) |
                      (append ? O_APPEND : 0),
                  0666);
#endif
}

int open_reading(const std::string& path) {
#ifdef _WIN32
    return open_wide(path, _O_RDONLY);
#else
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
}

bool plain_file(int fd, std::uint64_t* size) {
#ifdef _WIN32
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0 || !(st.st_mode & _S_IFREG)) return false;
#else
    struct stat st {};
    // Asks the open descriptor, not the name, so the answer holds even if the name has since been
    // given to another file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
#endif
    if (size) *size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

void set_blocking(int fd) {
#ifdef _WIN32
    (void)fd;  // files are never opened non-blocking there
#else
    const int fl = ::fcntl(fd, F_GETFL);
    // Only the one bit is cleared; O_APPEND and the other flags stay as they were.
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
#endif
}

bool truncate(int fd) {
#ifdef _WIN32
    return ::_chsize_s(fd, 0) == 0;
#else
    // The write position does not move, so this suits a descriptor that has just been opened and
    // still stands at 0.
    return ::ftruncate(fd, 0) == 0;
#endif
}

bool flush(int fd) {
#ifdef _WIN32
    return ::_commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

bool flush_data(int fd) {
#ifdef _WIN32
    return ::_commit(fd) == 0;
#else
    return ::fdatasync(fd) == 0;
#endif
}

void flush_folder(const std::string& folder) {
#ifdef _WIN32
    (void)folder;  // NTFS journals the rename itself; a folder cannot be opened to flush
#else
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

bool replace(const std::string& from, const std::string& to) {
#ifdef _WIN32
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
#else
    // rename works only within one file system, which is why temporary names are made beside their
    // target.
    return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

long process_id() {
#ifdef _WIN32
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(::getpid());
#endif
}

bool process_runs(long pid) {
#ifdef _WIN32
    HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!p) return GetLastError() == ERROR_ACCESS_DENIED;  // someone else's: it runs
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so the exit
    // code has to be asked too.
    const bool runs = GetExitCodeProcess(p, &code) && code == STILL_ACTIVE;
    CloseHandle(p);
    return runs;
#else
    // Signal 0 is delivered to nobody and only checks. EPERM means the process exists but is
    // another user's, so only ESRCH counts as gone. The pid must be positive, since 0 and negative
    // numbers address groups of processes.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

bool local_time(std::time_t t, std::tm& out) {
#ifdef _WIN32
    return ::localtime_s(&out, &t) == 0;
#else
    return ::localtime_r(&t, &out) != nullptr;
#endif
}

std::string program_path() {
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    // A return equal to the buffer's length means the name was cut off, so it is refused.
    if (n == 0 || n >= std::size(buffer)) return {};
    return narrow(buffer);
#else
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    // readlink adds no terminator, so the length has to come from n.
    return std::string(buffer, static_cast<std::size_t>(n));
#endif
}

char path_list_separator() {
#ifdef _WIN32
    return ';';  // "C:\..." has a colon of its own
#else
    return ':';
#endif
}

std::string player_folder() {
#ifdef _WIN32
    const wchar_t* app_data = ::_wgetenv(L"APPDATA");
    if (app_data && app_data[0]) return narrow(app_data) + "\\Barrelhaven";
    return {};
#else
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over and HOME is tried next, so the folder never depends
    // on where the game was started.
    if (data_home && data_home[0] == '/') return std::string(data_home) + "/barrelhaven";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/barrelhaven";
    return {};
#endif
}

}  // namespace bh::os
