// The one way the program touches files.
//
// Writers never write through a link and never replace anything but a plain
// file: a whole file is written to a fresh temporary name beside it (created
// exclusively, so a link planted there is never followed), flushed to disk and
// renamed over the target. Files the program keeps open and adds to (logs,
// recordings) are opened without following a link and only when they are
// plain files.
//
// Readers open without blocking (a pipe or a device never stalls the
// program), take only plain files, and read no more than the caller's format
// can use. Every refusal comes with a reason that names the file and says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bh {

// ---- Writing a whole file -------------------------------------------------------------

// Writes `size` bytes to a temporary file beside `path`, flushes it to disk and
// renames it over `path`. Refuses a `path` that exists and is not a plain file
// (a link, a pipe, a device, a folder), or is a plain file its owner made
// read-only ("the file is read-only"). On any failure the temporary file is
// removed, `path` is left exactly as it was, the answer is false and `reason`
// (when given) says why: "not a regular file", "cannot create file: ..." or
// "write error: ...", with the system's own words. Reasons never repeat the
// file's name; the caller's message says it.
bool write_file_replacing(const std::string& path, const void* data, std::size_t size,
                          std::string* reason = nullptr);

// A whole file written in two steps, for files that must change together (a
// scenario and its history): write() puts the bytes in a temporary file beside
// `path`, flushed to disk and closed; commit() renames it over `path`. Until
// then `path` is untouched, and a pending file never committed is removed
// (abandon, or the destructor). Refusals and reasons as write_file_replacing's.
class PendingFile {
   public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { abandon(); }

    bool write(const std::string& path, const void* data, std::size_t size,
               std::string* reason = nullptr);
    bool commit(std::string* reason = nullptr);
    void abandon();

   private:
    std::string path_;
    std::string temp_;
};

// The steps of a whole-file write, for tests that stop or fail the Nth one.
enum class FileStep { Create, Write, Flush, Rename };
// Called before every step of every whole-file write (a write of more than
// WRITE_PIECE bytes takes several Write steps); answering true makes the step
// fail as the system would (EIO). A test that stops the process inside the
// hook sees what a kill at that moment leaves. Null (the default): no hook.
using FileStepHook = bool (*)(FileStep step, const std::string& target);
void set_file_step_hook(FileStepHook hook);
inline constexpr std::size_t WRITE_PIECE = 256 * 1024;

// The temporary name for `target` at the given attempt: the target's name, then
// ".tmp-", the process id and eight hexadecimal digits drawn from `seed` and
// `attempt`. A name of this shape whose process is gone is a leftover of a
// killed write, which remove_stale_temporaries clears away.
std::string temporary_name(const std::string& target, std::uint64_t seed, unsigned attempt);
// The seed the next write draws its temporary names from (tests: so that they
// can plant something at those very names). Without it the seed is random.
void set_temporary_seed(std::uint64_t seed);
// How many names a write tries before it gives up.
inline constexpr unsigned TEMPORARY_ATTEMPTS = 64;

// Removes the leftovers of killed writes in `folder`: plain files of ours whose
// name has the temporary shape, is the temporary of a file the game writes
// (see is_own_temporary_target) and whose process no longer runs. Another
// program's temporary of the same shape is left alone. Answers how many were
// removed.
int remove_stale_temporaries(const std::string& folder = ".");

// ---- Files kept open for writing --------------------------------------------------------

enum class KeepOpen {
    Truncate,  // created or emptied
    Append,    // created or kept, writes go to the end
    Existing,  // must exist already; kept as it is
};

// Opens `path` for writing without following a link; refuses anything but a
// plain file. Answers the descriptor, or -1 with `reason` set.
int open_for_writing(const std::string& path, KeepOpen how, std::string* reason);
// Writes all `size` bytes (retrying short writes); false with `reason` set on
// failure.
bool write_all(int fd, const void* data, std::size_t size, std::string* reason);

// ---- Reading ----------------------------------------------------------------------------

// A plain file open for reading. Opening never blocks and refuses anything but
// a plain file; reads stop at the end of the file.
class ReadFile {
   public:
    ReadFile() = default;
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;
    ReadFile(ReadFile&& other) noexcept;
    ReadFile& operator=(ReadFile&& other) noexcept;
    ~ReadFile();

    // False with `reason` set ("cannot open file: No such file or directory",
    // "not a regular file", ...).
    bool open(const std::string& path, std::string* reason = nullptr);
    bool is_open() const { return fd_ >= 0; }
    // The file's length when it was opened.
    std::uint64_t size() const { return size_; }
    // Reads up to `n` bytes; answers the bytes read (fewer only at the end of
    // the file or on an error, see failed()).
    std::size_t read(void* data, std::size_t n);
    bool seek(std::uint64_t offset);
    bool failed() const { return failed_; }
    void close();

   private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool failed_ = false;
};

// Reads at most `limit` bytes from the start of the plain file at `path` into
// `out`. False with `reason` set when the file cannot be opened or read.
bool read_file_bounded(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                       std::string* reason = nullptr);

// ---- Names ------------------------------------------------------------------------------

// Whether two names are the same when letter case is ignored, as file names
// were on the system the game was made for.
bool same_ignoring_case(const std::string& a, const std::string& b);
// Whether `name` ends with `tail`, letter case ignored (".dat", ".rec").
bool ends_with_ignoring_case(const std::string& name, const std::string& tail);

// A plain name: letters, digits, "-" and "_" only, so it names a file in the
// current folder and nothing else. An empty name passes (callers decide what
// it means).
bool plain_name_ok(const std::string& name);

// The names of the files the game reads and writes by itself, which no name
// a player gives may take.
extern const char* const GAME_FILE_NAMES[];
extern const std::size_t GAME_FILE_NAME_COUNT;
// Whether `name` is one of them (letter case ignored).
bool is_game_file_name(const std::string& name);
// Whether `target` is a file the game writes whole through a temporary: a
// game file, a scenario (".dat"), a history (".hst") or a picture (".png").
bool is_own_temporary_target(const std::string& target);

}  // namespace bh
