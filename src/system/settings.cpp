/*
 * Keeps key and value texts in a sorted map in memory and mirrors them to one file. Loading parses
 * the whole file before any value is taken over; reads then come from the map alone, and each
 * accepted change rewrites the file in full. A file that could not be read or parsed sets a flag,
 * which makes the next write rename it out of the way first. Freezing cuts off reads and changes
 * but leaves the map as it is.
 */
#include "system/settings.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "base/os.h"
#include "base/safe_file.h"
#include "system/notice.h"

namespace bh {
namespace {

constexpr const char* HEADER = "barrelhaven settings 1";
// Far more than any settings file the game writes; a bigger file is not ours.
constexpr std::size_t SETTINGS_LIMIT = 64 * 1024;
constexpr const char* NOTICE_KEY = "settings";

struct Settings {
    std::string file;
    // std::less<> lets find() take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> values;
    bool frozen = false;
    // The file on disk could not be read as settings: it is moved aside
    // before the first write rather than replaced.
    bool damaged = false;
};

Settings& state() {
    static Settings s;
    return s;
}

// '=' is not among the allowed characters, so the first '=' of a line always ends the key.
bool key_ok(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Control characters are refused because a line break inside a value would split it into two lines
// of the file. The loop reads unsigned chars so that bytes from 0x80 up pass instead of counting
// as negative. An empty value is fine.
bool value_ok(std::string_view value) {
    if (value.size() > 1024) return false;
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// One bad line refuses the whole text, but `out` may already hold the lines before it, so the
// caller must pass a map it can throw away. A key that appears twice keeps its last value.
bool parse(const std::vector<std::uint8_t>& bytes, std::map<std::string, std::string, std::less<>>& out,
           std::string* problem) {
    const std::string text(bytes.begin(), bytes.end());
    std::size_t at = 0;
    int line_no = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line_no == 1) {
            if (line != HEADER) {
                if (problem) *problem = "it is not a settings file of this game";
                return false;
            }
            continue;
        }
        if (line.empty()) continue;
        // Split at the first '=' only: "a=b=c" gives the key "a" and the value "b=c".
        const std::size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? line : line.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (eq == std::string::npos || !key_ok(key) || !value_ok(value)) {
            if (problem) *problem = "line " + std::to_string(line_no) + " is not a setting";
            return false;
        }
        out[key] = value;
    }
    if (line_no == 0) {
        if (problem) *problem = "it is empty";
        return false;
    }
    return true;
}

// A path that cannot be examined counts as present, so a load goes on to try reading it and a
// backup name in doubt is passed over.
bool present(const std::string& path) {
    os::Entry kind = os::Entry::Missing;
    return !os::entry_at(path, kind) || kind != os::Entry::Missing;
}

// Moves a damaged file to the first free NAME.bad, NAME.bad2, ...
bool keep_aside(const std::string& file) {
    if (!present(file)) return true;
    for (int n = 1; n < 100; ++n) {
        const std::string to = file + ".bad" + (n == 1 ? std::string() : std::to_string(n));
        if (present(to)) continue;
        return os::replace(file, to);
    }
    return false;
}

void write_out() {
    Settings& s = state();
    // Before a file is named, settings live in memory only.
    if (s.file.empty()) return;
    std::string why;
    if (s.damaged) {
        // Keep what the player had: whatever it was, it is not overwritten.
        if (!keep_aside(s.file)) {
            notice_post(NOTICE_KEY, "The settings were not saved: " + s.file +
                                        " is damaged and could not be put aside");
            return;
        }
        // Dropped as soon as the move succeeds, even if the write below fails: the damaged file
        // has already left this name.
        s.damaged = false;
    }
    std::string text = std::string(HEADER) + "\n";
    for (const auto& [key, value] : s.values) text += key + "=" + value + "\n";
    if (!write_file_replacing(s.file, text.data(), text.size(), &why)) {
        notice_post(NOTICE_KEY, "The settings were not saved to " + s.file + ": " + why);
        return;
    }
    notice_clear(NOTICE_KEY);
}

}  // namespace

bool settings_load(const std::string& file, std::string* problem) {
    Settings& s = state();
    // The name is kept even when the load fails, so a later change still knows where to write.
    s.file = file;
    s.values.clear();
    s.damaged = false;
    if (!present(file)) return true;
    std::vector<std::uint8_t> bytes;
    std::string why;
    // The bound is one byte over the limit, so the size test below can tell a file of exactly
    // 65,536 bytes, which is accepted, from a longer one.
    if (!read_file_bounded(file, SETTINGS_LIMIT + 1, bytes, &why)) {
        if (problem) *problem = file + ": " + why;
        s.damaged = true;
        return false;
    }
    if (bytes.size() > SETTINGS_LIMIT) {
        if (problem) *problem = file + ": it is too long for a settings file";
        s.damaged = true;
        return false;
    }
    // Parsed into a local map, so a failure halfway leaves the settings empty rather than partly
    // filled.
    std::map<std::string, std::string, std::less<>> values;
    if (!parse(bytes, values, &why)) {
        if (problem) *problem = file + ": " + why;
        s.damaged = true;
        return false;
    }
    s.values = std::move(values);
    return true;
}

std::string setting_text(std::string_view key, std::string_view fallback) {
    const Settings& s = state();
    if (s.frozen) return std::string(fallback);
    const auto it = s.values.find(key);
    return it == s.values.end() ? std::string(fallback) : it->second;
}

int setting_int(std::string_view key, int fallback, int lo, int hi) {
    // An empty text covers a missing key, an empty value and frozen settings alike.
    const std::string text = setting_text(key, "");
    if (text.empty()) return fallback;
    // strtol sets errno on overflow but does not reset it on success, so an old error would spoil
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The test on *end refuses trailing characters: "12x" stops at 'x' and gives the fallback. The
    // range test also ensures that the long fits the int it is cast to.
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < lo || v > hi) return fallback;
    return static_cast<int>(v);
}

bool setting_put(std::string_view key, std::string_view value) {
    Settings& s = state();
    if (s.frozen || !key_ok(key) || !value_ok(value)) return false;
    const auto it = s.values.find(key);
    // Choosing the same value again returns before the file is touched.
    if (it != s.values.end() && it->second == value) return true;
    s.values[std::string(key)] = std::string(value);
    write_out();
    // True means the value was accepted in memory; a write that failed is reported only through
    // the notice.
    return true;
}

bool setting_put_int(std::string_view key, int value) {
    return setting_put(key, std::to_string(value));
}

void settings_freeze(bool frozen) { state().frozen = frozen; }
bool settings_frozen() { return state().frozen; }

void settings_reset() { state() = Settings{}; }

}  // namespace bh
