#include "gfx/assets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/os.h"
#include "base/safe_file.h"
#include "gfx/display.h"
#include "system/fatal.h"
#include "system/trace.h"

namespace bh {

std::uint8_t config_buffer[4];
std::uint8_t* font = nullptr;
TileSet window_tiles;
void (*readblock_chunk_observer)(std::uint32_t chunk) = nullptr;

namespace {

// Opens a data file found in the data places. A file that is there but cannot
// be read (no permission, a pipe, a device) is no missing file: the player is
// told which and why, and the caller goes on as if it were missing.
bool open_for_reading(const char* name, ReadFile& file) {
    const std::string path = find_data_file(name);
    if (path.empty()) return false;
    std::string reason;
    if (file.open(path, &reason)) return true;
    std::fprintf(stderr, "barrelhaven: cannot read %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

// Whether something other than a folder stands at `p` (a link is followed).
bool present(const std::filesystem::path& p) {
    std::error_code ec;
    const auto st = std::filesystem::status(p, ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

}  // namespace

std::vector<std::string> data_places() {
    std::vector<std::string> places{"."};
    if (const char* list = std::getenv("BARRELHAVEN_DATA_PATH")) {
        std::string rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(os::path_list_separator());
            const std::string dir = rest.substr(0, colon);
            if (!dir.empty()) places.push_back(dir);
            rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        }
        return places;
    }
    const std::filesystem::path exe = os::program_path();
    if (exe.has_parent_path()) {
        places.push_back(exe.parent_path().string());
        // An installed game keeps its data beside its bin folder, wherever the
        // install was made or moved to.
        places.push_back((exe.parent_path().parent_path() / "share" / "barrelhaven").string());
        // Debian's place for a game's data.
        places.push_back(
            (exe.parent_path().parent_path() / "share" / "games" / "barrelhaven").string());
    }
#ifdef BARRELHAVEN_DATADIR
    places.push_back(BARRELHAVEN_DATADIR);
#endif
    return places;
}

std::string find_data_file(const char* name) {
    if (!name || !*name) return {};
    // A name with a folder in it is taken as it stands.
    if (std::string(name).find('/') != std::string::npos) return present(name) ? name : std::string{};
    for (const std::string& dir : data_places()) {
        const std::filesystem::path p = dir == "." ? std::filesystem::path(name)
                                                   : std::filesystem::path(dir) / name;
        // A directory of the same name is no asset. Anything else found here
        // is the file: if it cannot be read (a pipe, no permission), the
        // reader says so instead of taking another place's file silently.
        if (present(p)) return p.string();
    }
    return {};
}

std::string data_places_text() {
    std::string text;
    for (const std::string& dir : data_places()) {
        if (!text.empty()) text += ", ";
        text += dir == "." ? std::string("the current directory") : dir;
    }
    return text;
}

void tell_data_file_problem(const char* name, std::int64_t wanted) {
    const std::string path = find_data_file(name);
    std::string text;
    if (path.empty())
        text = std::string(name) + " is in none of: " + data_places_text();
    else if (wanted <= 0)
        text = path + " could not be read";  // its reader said why
    else
        text = path + " is shorter than " + std::to_string(wanted) + " bytes";
    std::fprintf(stderr, "barrelhaven: %s\n", text.c_str());
    trace_notice("%s\r\n", text.c_str());
}

void* eamalloc(std::uint32_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) fatal_error("eamalloc error\r\n");
    return block;
}

void far_free(void* block) { std::free(block); }

std::int32_t readblock(const char* name, void* dest, std::int32_t offset, std::int32_t count,
                       bool fatal) {
    std::int64_t wanted = std::max<std::int32_t>(count, 0);
    ReadFile f;
    if (open_for_reading(name, f) && offset >= 0 && f.seek(static_cast<std::uint64_t>(offset))) {
        auto* at = static_cast<std::uint8_t*>(dest);
        while (wanted > 0) {
            const auto chunk =
                static_cast<std::size_t>(std::min<std::int64_t>(wanted, READ_CHUNK));
            if (readblock_chunk_observer)
                readblock_chunk_observer(static_cast<std::uint32_t>(chunk));
            const std::size_t got = f.read(at, chunk);
            at += got;
            wanted -= static_cast<std::int64_t>(got);
            if (got != chunk) break;  // end of file or a read error
        }
    }
    const auto result = static_cast<std::int32_t>(std::max<std::int32_t>(count, 0) - wanted);
    if (result != count && fatal) fatal_error("Error in readblock filename=%s\n", name);
    return result;
}

std::int32_t file_length(const char* name) {
    ReadFile f;
    if (!open_for_reading(name, f)) return -1;
    return static_cast<std::int32_t>(std::min<std::uint64_t>(f.size(), 0x7FFFFFFF));
}

std::int32_t read_file(const char* name, void* dest, std::int32_t count, bool fatal) {
    return readblock(name, dest, 0, count, fatal);
}

std::uint8_t* load_file_sized(const char* name, std::uint32_t* length, std::uint32_t limit) {
    // No more than the format can use, however long the file: a huge file
    // costs no memory and no time.
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(file_length(name), limit));
    if (n <= 0) return nullptr;
    auto* block = static_cast<std::uint8_t*>(eamalloc(static_cast<std::uint32_t>(n)));
    read_file(name, block, n, true);
    if (length) *length = static_cast<std::uint32_t>(n);
    return block;
}

std::uint8_t* load_file(const char* name, std::uint32_t limit) {
    return load_file_sized(name, nullptr, limit);
}

TileSet tile_set_over(std::span<const std::uint8_t> bytes, std::uint32_t tile_bytes) {
    const std::uint64_t limit = std::uint64_t{TILE_NUMBERS} * tile_bytes;
    return TileSet{bytes.data(), static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes.size(), limit))};
}

TileSet load_tile_set(const char* name, std::uint32_t tile_bytes) {
    std::uint32_t length = 0;
    const std::uint8_t* data = load_file_sized(name, &length, TILE_NUMBERS * tile_bytes);
    return tile_set_over({data, data ? length : 0}, tile_bytes);
}

void read_config() {
    ReadFile f;
    if (!open_for_reading(CONFIG_FILE, f)) {
        tell_data_file_problem(CONFIG_FILE);
        fatal_error("Error in opening barhav.cfg\n");
    }
    std::uint8_t bytes[sizeof config_buffer];
    const std::size_t got = f.read(bytes, sizeof bytes);
    f.close();
    config_from_bytes({bytes, got});
}

void config_from_bytes(std::span<const std::uint8_t> bytes) {
    // A short or empty file leaves the rest of the buffer zero.
    std::fill(std::begin(config_buffer), std::end(config_buffer), std::uint8_t{0});
    std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof config_buffer), config_buffer);
    switch (config_buffer[0]) {
        case 'e':
            display_type = DISPLAY_EGAHI;
            break;
        case 't':
            display_type = DISPLAY_TANDY;
            break;
        case 'v':
            display_type = DISPLAY_VGA;
            break;
        default:
            std::printf("Error unrecognized display type in barhav.cfg file\n");
            std::fflush(stdout);
            break;
    }
}

void load_palette(const char* name) {
    auto* block = static_cast<std::uint8_t*>(eamalloc(48));
    // A missing or short file would give colours from whatever the block held:
    // keep the display's own colours instead and say so.
    const std::int32_t got = readblock(name, block, 0, 48, false);
    if (!palette_from_bytes({block, static_cast<std::size_t>(std::max(got, 0))}))
        tell_data_file_problem(name, 48);
    far_free(block);
}

bool palette_from_bytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 48) return false;
    set_palette(bytes.data());
    return true;
}

void load_font() {
    if (display_type != DISPLAY_EGAHI && display_type != DISPLAY_VGA) return;
    // Held by a vector so that nothing is left behind when a short font ends
    // the program through an exception.
    std::vector<std::uint8_t> block(FONT_BYTES);
    read_file(FONT_FILE, block.data(), FONT_BYTES, true);
    font_from_bytes(block);
}

bool font_from_bytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < FONT_BYTES) return false;
    if (!font) font = static_cast<std::uint8_t*>(eamalloc(FONT_BYTES));
    std::copy_n(bytes.begin(), FONT_BYTES, font);
    return true;
}

void load_window_tiles() {
    if (display_type != DISPLAY_EGAHI && display_type != DISPLAY_VGA) return;
    if (window_tiles.data) far_free(const_cast<std::uint8_t*>(window_tiles.data));
    window_tiles = load_tile_set(WINDOW_TILES_FILE, LARGE_TILE_BYTES);
    if (!window_tiles.data) tell_data_file_problem(WINDOW_TILES_FILE);
}

void show_title_picture() {
    std::uint32_t length = 0;
    std::uint8_t* title = load_file_sized(TITLE_FILE, &length, TITLE_BYTES);
    if (!title) {
        tell_data_file_problem(TITLE_FILE);
        return;
    }
    title_from_bytes({title, length});
    far_free(title);
}

void title_from_bytes(std::span<const std::uint8_t> bytes) {
    // Three bands of 160 rows; a short file shows only the whole rows it holds.
    constexpr std::size_t BAND_BYTES = 51200;
    const std::size_t length = std::min<std::size_t>(bytes.size(), TITLE_BYTES);
    for (int band = 0; band < 3; ++band) {
        const std::size_t start = BAND_BYTES * static_cast<std::size_t>(band);
        if (start >= length) break;
        const std::size_t rows = std::min<std::size_t>((length - start) / 320, 160);
        if (rows > 0) scr_put_rows(bytes.data() + start, static_cast<int>(rows), 160 * band);
    }
}

void assets_reset() {
    if (font) far_free(font);
    font = nullptr;
    if (window_tiles.data) far_free(const_cast<std::uint8_t*>(window_tiles.data));
    window_tiles = TileSet{};
    std::fill(std::begin(config_buffer), std::end(config_buffer), std::uint8_t{0});
    display_type = DISPLAY_VGA;
    readblock_chunk_observer = nullptr;
}

}  // namespace bh
