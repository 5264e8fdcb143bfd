#include "base/safe_file.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "base/os.h"

namespace bh {

namespace {

// Shared by temporary_name, which writes it, and temporary_owner, which looks for it; both must
// agree or leftovers are no longer recognised.
constexpr const char* TEMP_MARK = ".tmp-";

// Reasons say what failed and why, never the file's name: the caller's
// message names the file.
constexpr const char* NOT_PLAIN = "not a regular file";
constexpr const char* READ_ONLY = "the file is read-only";

std::string because(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

void set(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
}

// A seed set from outside serves one write only: next_seed clears the flag as it hands the seed
// out, and later writes draw from std::random_device again.
std::uint64_t g_seed = 0;
bool g_seed_set = false;

std::uint64_t next_seed() {
    if (g_seed_set) {
        g_seed_set = false;
        return g_seed;
    }
    std::random_device rd;
    return (std::uint64_t{rd()} << 32) ^ rd();
}

// A 64-bit mix (splitmix64): attempts of one seed give unrelated names.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// "a/b.cfg" gives "a", "/b.cfg" gives "/" and "b.cfg" gives ".", so the result can always be
// opened as a folder.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether `path` may be replaced: it does not exist, or it is a plain file
// (a link is not, whatever it points at).
bool replaceable(const std::string& path, std::string* reason) {
    os::Entry kind;
    bool read_only = false;
    if (!os::entry_at(path, kind, nullptr, nullptr, &read_only)) {
        set(reason, because("cannot create file", errno));
        return false;
    }
    if (kind == os::Entry::Missing) return true;
    if (kind != os::Entry::Plain) {
        set(reason, NOT_PLAIN);
        return false;
    }
    // A file its owner made read-only is one they mean to keep as it is
    // (renaming over it would work, the folder being writable).
    if (read_only) {
        set(reason, READ_ONLY);
        return false;
    }
    return true;
}

// The process id in a temporary name, or 0 when the name has not that shape.
long temporary_owner(const std::string& name) {
    // The last mark is the one that counts, because the target's own name may contain the same
    // text. A mark at position 0 has no target name before it and is refused.
    const std::size_t mark = name.rfind(TEMP_MARK);
    if (mark == std::string::npos || mark == 0) return 0;
    const std::string rest = name.substr(mark + std::strlen(TEMP_MARK));
    const std::size_t dash = rest.find('-');
    // One to ten digits, a dash and exactly eight more characters: "1234-0a1b2c3d" has its dash at
    // 4 and a length of 4 + 9 = 13.
    if (dash == std::string::npos || dash == 0 || dash > 10 || rest.size() != dash + 9) return 0;
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    // Capital hex digits are refused because temporary_name prints with %08x, which gives small
    // ones.
    for (std::size_t i = dash + 1; i < rest.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(rest[i])) ||
            std::isupper(static_cast<unsigned char>(rest[i])))
            return 0;
    return pid;
}

}  // namespace

// ---- Writing a whole file -------------------------------------------------------------

std::string temporary_name(const std::string& target, std::uint64_t seed, unsigned attempt) {
    char tail[48];
    std::snprintf(tail, sizeof tail, "%s%ld-%08x", TEMP_MARK, os::process_id(),
                  static_cast<unsigned>(mix(seed + attempt) & 0xFFFFFFFFu));
    return target + tail;
}

void set_temporary_seed(std::uint64_t seed) {
    g_seed = seed;
    g_seed_set = true;
}

namespace {

FileStepHook g_step_hook = nullptr;

// Whether the test hook fails this step; the step then fails with EIO.
bool step_fails(FileStep step, const std::string& target) {
    if (!g_step_hook || !g_step_hook(step, target)) return false;
    errno = EIO;
    return true;
}

}  // namespace

void set_file_step_hook(FileStepHook hook) {
    g_step_hook = hook;
}

bool PendingFile::write(const std::string& path, const void* data, std::size_t size,
                        std::string* reason) {
    abandon();
    if (path.empty()) {
        set(reason, "no file name");
        return false;
    }
    if (!replaceable(path, reason)) return false;
    const std::uint64_t seed = next_seed();
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < TEMPORARY_ATTEMPTS && fd < 0; ++attempt) {
        temp = temporary_name(path, seed, attempt);
        if (step_fails(FileStep::Create, path)) {
            set(reason, because("cannot create file", errno));
            return false;
        }
        // Created here and now, or not at all: whatever already has the name
        // (a file, a link, a pipe) is left alone and another name is tried.
        fd = os::create_new(temp);
        if (fd < 0 && errno != EEXIST) {
            set(reason, because("cannot create file", errno));
            return false;
        }
    }
    if (fd < 0) {
        set(reason, "cannot create file: no free temporary name");
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bool ok = true;
    for (std::size_t at = 0; ok && (at < size || at == 0); at += WRITE_PIECE) {
        const std::size_t n = std::min(WRITE_PIECE, size - at);
        if (step_fails(FileStep::Write, path)) {
            set(reason, because("write error", errno));
            ok = false;
        } else {
            ok = write_all(fd, bytes + at, n, reason);
        }
        if (size == 0) break;
    }
    if (ok && (step_fails(FileStep::Flush, path) || !os::flush(fd))) {
        set(reason, because("write error", errno));
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        set(reason, because("write error", errno));
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    path_ = path;
    temp_ = temp;
    return true;
}

bool PendingFile::commit(std::string* reason) {
    if (temp_.empty()) {
        set(reason, "nothing was written");
        return false;
    }
    // Looked at again just before the rename: a pipe or device put there
    // while we wrote is not replaced either.
    bool ok = replaceable(path_, reason);
    if (ok &&
        (step_fails(FileStep::Rename, path_) || !os::replace(temp_, path_))) {
        set(reason, because("write error", errno));
        ok = false;
    }
    if (!ok) {
        abandon();
        return false;
    }
    temp_.clear();
    os::flush_folder(folder_of(path_));  // the rename itself on disk
    return true;
}

void PendingFile::abandon() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool write_file_replacing(const std::string& path, const void* data, std::size_t size,
                          std::string* reason) {
    PendingFile file;
    return file.write(path, data, size, reason) && file.commit(reason);
}

int remove_stale_temporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = temporary_owner(name);
        if (pid <= 0 || pid == os::process_id()) continue;
        // Only the temporaries of our own files: another program may use the
        // same shape of name for its own (an editor's "thesis.odt.tmp-...").
        if (!is_own_temporary_target(name.substr(0, name.rfind(TEMP_MARK)))) continue;
        // A process of that number still runs: it may be writing right now.
        if (os::process_runs(pid)) continue;
        const std::string path = folder == "." ? name : folder + "/" + name;
        os::Entry kind;
        bool mine = false;
        if (!os::entry_at(path, kind, &mine) || kind != os::Entry::Plain || !mine) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// ---- Files kept open for writing --------------------------------------------------------

int open_for_writing(const std::string& path, KeepOpen how, std::string* reason) {
    const int fd = os::open_writing(path, how != KeepOpen::Existing, how == KeepOpen::Append);
    if (fd < 0) {
        // O_NOFOLLOW answers a link with ELOOP, which says nothing to a player.
        set(reason, errno == ELOOP ? std::string("a symbolic link") : because("cannot open file", errno));
        return -1;
    }
    if (!os::plain_file(fd)) {
        ::close(fd);
        set(reason, NOT_PLAIN);
        return -1;
    }
    // Emptied only now that it is known to be a plain file.
    if (how == KeepOpen::Truncate && !os::truncate(fd)) {
        set(reason, because("cannot open file", errno));
        ::close(fd);
        return -1;
    }
    os::set_blocking(fd);
    return fd;
}

// write may accept less than it is given: if 4 of 10 bytes are taken, `p` moves on by 4 and the
// loop continues with 6. A call interrupted by a signal is repeated unchanged.
bool write_all(int fd, const void* data, std::size_t size, std::string* reason) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno, so it is reported as a full disk; without this exit the
        // loop would never end.
        if (n <= 0) {
            set(reason, because("write error", n < 0 ? errno : ENOSPC));
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// ---- Reading ----------------------------------------------------------------------------

ReadFile::ReadFile(ReadFile&& other) noexcept
    : fd_(other.fd_), size_(other.size_), failed_(other.failed_) {
    // The descriptor has one owner: with -1 left behind, the moved-from object's destructor closes
    // nothing.
    other.fd_ = -1;
}

ReadFile& ReadFile::operator=(ReadFile&& other) noexcept {
    // Without this test, moving an object onto itself would close its own descriptor.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        size_ = other.size_;
        failed_ = other.failed_;
        other.fd_ = -1;
    }
    return *this;
}

ReadFile::~ReadFile() { close(); }

bool ReadFile::open(const std::string& path, std::string* reason) {
    close();
    failed_ = false;
    if (path.empty()) {
        set(reason, "no file name");
        return false;
    }
    // Non-blocking: opening a pipe with no writer would wait for ever.
    const int fd = os::open_reading(path);
    if (fd < 0) {
        set(reason, because("cannot open file", errno));
        return false;
    }
    std::uint64_t size = 0;
    if (!os::plain_file(fd, &size)) {
        set(reason, NOT_PLAIN);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = size;
    return true;
}

// Repeats short reads until `n` bytes are in, the file ends or an error occurs. Bytes read before
// an error still count in the result, so callers tell an error from the end of the file by
// failed().
std::size_t ReadFile::read(void* data, std::size_t n) {
    if (fd_ < 0) return 0;
    auto* p = static_cast<std::uint8_t*>(data);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd_, p + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) failed_ = true;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

bool ReadFile::seek(std::uint64_t offset) {
    return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

void ReadFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// With a 100-byte file and a limit of 64, 64 bytes are requested. The second resize cuts `out` to
// what arrived, in case the file has shrunk since it was opened. On failure `out` is empty.
bool read_file_bounded(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                       std::string* reason) {
    out.clear();
    ReadFile f;
    if (!f.open(path, reason)) return false;
    // Never more than the file said it held when opened, nor than the format uses.
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(f.size(), limit));
    out.resize(want);
    out.resize(f.read(out.data(), want));
    if (f.failed()) {
        set(reason, because("read error", errno ? errno : EIO));
        out.clear();
        return false;
    }
    return true;
}

// ---- Names ------------------------------------------------------------------------------

bool same_ignoring_case(const std::string& a, const std::string& b) {
    // The sizes must be compared first: std::equal walks the length of `a` and would run past a
    // shorter `b`.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char above 127 can have,
               // hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ends_with_ignoring_case(const std::string& name, const std::string& tail) {
    // The length test comes first because the subtraction below would wrap around for a name
    // shorter than `tail`.
    return name.size() >= tail.size() &&
           same_ignoring_case(name.substr(name.size() - tail.size()), tail);
}

// Dots and slashes fail too, so "game.rec" is refused and any extension has to be handled apart
// from the name.
bool plain_name_ok(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_';
    });
}

const char* const GAME_FILE_NAMES[] = {
    "barhav.cfg",
    "barhav.opt",
    "barhav.scr",
    "barhav.pal",
    "barhav.ttl",
    "barhav.til",
    "barhav.fnt",
    "barhav4.til",
    "barhav16.til",
    "barhav.tbl",
    "bhchop.spr",
    "bhchop4.spr",
    "bhtruck.spr",
    "barhav.hlp",
    "barhav.dat",
    "barhav.log",
    "barhav.bak",
    "db.log",
    // The shipped recording: a recording of that name would take its place.
    "tour.rec",
};
// Taken from the array itself, so the count follows when a name is added.
const std::size_t GAME_FILE_NAME_COUNT = std::size(GAME_FILE_NAMES);

bool is_game_file_name(const std::string& name) {
    return std::any_of(std::begin(GAME_FILE_NAMES), std::end(GAME_FILE_NAMES),
                       [&](const char* game) { return same_ignoring_case(name, game); });
}

bool is_own_temporary_target(const std::string& target) {
    if (is_game_file_name(target)) return true;
    for (const char* tail : {".dat", ".hst", ".png"})
        if (target.size() > std::strlen(tail) && ends_with_ignoring_case(target, tail)) return true;
    return false;
}

}  // namespace bh
