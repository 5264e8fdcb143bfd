// Things that are not plain files, made in a test's own folder: pipes, device
// nodes, links; and a file-size limit that makes writes fail as a full disk
// does. Windows has none of these (its tests skip the cases, saying why, see
// support/platform.h); only clear_folder and dead_pid work there.
#pragma once

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/platform.h"

namespace bh::test {

// Removes everything in the current folder but the names in `keep`.
inline void clear_folder(const std::vector<std::string>& keep = {}) {
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string name = e.path().filename().string();
        if (std::find(keep.begin(), keep.end(), name) == keep.end())
            std::filesystem::remove_all(e.path());
    }
}

#ifdef _WIN32
// None of the special files can be made; the tests that need them skip.
inline bool make_fifo(const std::string&) {
    return false;
}
inline bool make_zero_device(const std::string&) {
    return false;
}
inline const char* const NO_DEVICE_NODES = "Windows has no device nodes in its folders";
struct NodeLook {
    int type = 0;
    bool operator==(const NodeLook&) const = default;
};
inline NodeLook look_at(const std::string& path) {
    std::error_code ec;
    return {static_cast<int>(std::filesystem::symlink_status(path, ec).type())};
}
// A process number no process has: Windows numbers them in fours.
inline long dead_pid() {
    return 0x7FFFFFF1;
}
// The number of a process that runs (not this one).
long live_pid();
// No limit can be set: writes do not fail (the tests that need them skip).
class FileSizeLimit {
   public:
    explicit FileSizeLimit(long long) {}
};
#else
inline bool make_fifo(const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

// A character device like the system's zero device (1, 5), made here; false
// when we may not make one (not root).
inline bool make_zero_device(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
}
inline const char* const NO_DEVICE_NODES =
    "device nodes need root: the device case is skipped";

// What stands at `path`, without following a link: its type bits and device
// number, so that a test can tell that a node was left exactly as it was.
struct NodeLook {
    mode_t type = 0;
    dev_t rdev = 0;
    ino_t inode = 0;
    bool operator==(const NodeLook&) const = default;
};
inline NodeLook look_at(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {static_cast<mode_t>(st.st_mode & S_IFMT), st.st_rdev, st.st_ino};
}

inline long live_pid() {
    return static_cast<long>(::getppid());
}

// The number of a process that has ended.
inline pid_t dead_pid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// While it lives, no file may grow past `bytes`: writes beyond fail with
// "File too large", as writes to a full disk fail.
class FileSizeLimit {
   public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

   private:
    rlimit old_{};
    sighandler_t old_handler_ = nullptr;
};

#endif

}  // namespace bh::test
