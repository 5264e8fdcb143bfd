#include "gfx/assets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "system/fatal.h"
#include "system/trace.h"

namespace bh {

std::uint8_t config_buffer[4];
std::uint8_t* font = nullptr;
TileSet window_tiles;
void (*readblock_chunk_observer)(std::uint32_t chunk) = nullptr;

namespace {

std::FILE* open_for_reading(const char* name) {
    const std::string path = find_data_file(name);
    return path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
}

}  // namespace

std::vector<std::string> data_places() {
    std::vector<std::string> places{"."};
    if (const char* list = std::getenv("BARRELHAVEN_DATA_PATH")) {
        std::string rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string dir = rest.substr(0, colon);
            if (!dir.empty()) places.push_back(dir);
            rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        }
        return places;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        places.push_back(exe.parent_path().string());
        // An installed game keeps its data beside its bin folder, wherever the
        // install was made or moved to.
        places.push_back((exe.parent_path().parent_path() / "share" / "barrelhaven").string());
    }
#ifdef BARRELHAVEN_DATADIR
    places.push_back(BARRELHAVEN_DATADIR);
#endif
    return places;
}

std::string find_data_file(const char* name) {
    if (!name || !*name) return {};
    // A name with a folder in it is taken as it stands.
    if (std::string(name).find('/') != std::string::npos) {
        std::error_code ec;
        return std::filesystem::is_regular_file(name, ec) ? name : std::string{};
    }
    for (const std::string& dir : data_places()) {
        const std::filesystem::path p = dir == "." ? std::filesystem::path(name)
                                                   : std::filesystem::path(dir) / name;
        std::error_code ec;
        // Only plain files count: a directory of the same name is no asset.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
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
    if (std::FILE* f = open_for_reading(name)) {
        if (std::fseek(f, offset, SEEK_SET) == 0) {
            auto* at = static_cast<std::uint8_t*>(dest);
            while (wanted > 0) {
                const auto chunk =
                    static_cast<std::size_t>(std::min<std::int64_t>(wanted, READ_CHUNK));
                if (readblock_chunk_observer)
                    readblock_chunk_observer(static_cast<std::uint32_t>(chunk));
                const std::size_t got = std::fread(at, 1, chunk, f);
                at += got;
                wanted -= static_cast<std::int64_t>(got);
                if (got != chunk) break;  // end of file or a read error
            }
        }
        std::fclose(f);
    }
    const auto result = static_cast<std::int32_t>(std::max<std::int32_t>(count, 0) - wanted);
    if (result != count && fatal) fatal_error("Error in readblock filename=%s\n", name);
    return result;
}

std::int32_t file_length(const char* name) {
    const std::string path = find_data_file(name);
    if (path.empty()) return -1;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return -1;
    return static_cast<std::int32_t>(std::min<std::uintmax_t>(size, 0x7FFFFFFF));
}

std::int32_t read_file(const char* name, void* dest, std::int32_t count, bool fatal) {
    return readblock(name, dest, 0, count, fatal);
}

std::uint8_t* load_file_sized(const char* name, std::uint32_t* length) {
    const std::int32_t n = file_length(name);
    if (n <= 0) return nullptr;
    auto* block = static_cast<std::uint8_t*>(eamalloc(static_cast<std::uint32_t>(n)));
    read_file(name, block, n, true);
    if (length) *length = static_cast<std::uint32_t>(n);
    return block;
}

std::uint8_t* load_file(const char* name) { return load_file_sized(name, nullptr); }

TileSet load_tile_set(const char* name) {
    TileSet set;
    set.data = load_file_sized(name, &set.size);
    return set;
}

void read_config() {
    std::FILE* f = open_for_reading(CONFIG_FILE);
    if (!f) {
        tell_data_file_problem(CONFIG_FILE);
        fatal_error("Error in opening barhav.cfg\n");
    }
    std::fill(std::begin(config_buffer), std::end(config_buffer), std::uint8_t{0});
    const std::size_t got = std::fread(config_buffer, 1, sizeof config_buffer, f);
    (void)got;  // a short or empty file leaves the buffer zero
    std::fclose(f);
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
    if (readblock(name, block, 0, 48, false) == 48) {
        set_palette(block);
    } else {
        tell_data_file_problem(name, 48);
    }
    far_free(block);
}

void load_font() {
    if (display_type != DISPLAY_EGAHI && display_type != DISPLAY_VGA) return;
    if (font) far_free(font);
    font = static_cast<std::uint8_t*>(eamalloc(FONT_BYTES));
    read_file(FONT_FILE, font, FONT_BYTES, true);
}

void load_window_tiles() {
    if (display_type != DISPLAY_EGAHI && display_type != DISPLAY_VGA) return;
    if (window_tiles.data) far_free(const_cast<std::uint8_t*>(window_tiles.data));
    window_tiles = load_tile_set(WINDOW_TILES_FILE);
    if (!window_tiles.data) tell_data_file_problem(WINDOW_TILES_FILE);
}

void show_title_picture() {
    std::uint32_t length = 0;
    std::uint8_t* title = load_file_sized(TITLE_FILE, &length);
    if (!title) {
        tell_data_file_problem(TITLE_FILE);
        return;
    }
    // Three bands of 160 rows; a short file shows only the whole rows it holds.
    constexpr std::uint32_t BAND_BYTES = 51200;
    for (int band = 0; band < 3; ++band) {
        const std::uint32_t start = BAND_BYTES * static_cast<std::uint32_t>(band);
        if (start >= length) break;
        const std::uint32_t rows = std::min<std::uint32_t>((length - start) / 320, 160);
        if (rows > 0) scr_put_rows(title + start, static_cast<int>(rows), 160 * band);
    }
    far_free(title);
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
