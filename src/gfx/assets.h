// Configuration and asset files, and far memory.
//
// Everything is read from fixed names in the current directory at start-up.
// `readblock` reads a byte range of a file in chunks; `eamalloc` ends the program
// when memory runs out, so no loader has to check for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bh {

inline constexpr std::uint32_t READ_CHUNK = 31744;  // bytes per read
inline constexpr std::uint32_t FONT_BYTES = 5120;   // 160 glyphs of 32 bytes
inline constexpr std::uint32_t TITLE_BYTES = 153600;
// Tiles are numbered by 16-bit words: no tile file can use more tiles than this.
inline constexpr std::uint32_t TILE_NUMBERS = 65536;
inline constexpr std::uint32_t LARGE_TILE_BYTES = 128;  // a 16 × 16 tile
inline constexpr std::uint32_t SMALL_TILE_BYTES = 8;   // a 4 × 4 tile
inline constexpr const char* CONFIG_FILE = "barhav.cfg";
inline constexpr const char* PALETTE_FILE = "barhav.pal";
inline constexpr const char* TITLE_FILE = "barhav.ttl";
inline constexpr const char* WINDOW_TILES_FILE = "barhav.til";
inline constexpr const char* FONT_FILE = "barhav.fnt";

// A loaded set of tiles of one size: tile n starts at byte n × tile bytes.
// `size` is the number of bytes loaded, so a tile number past the end of a short
// file draws nothing instead of reading past the block.
struct TileSet {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // The tile's bytes, or null when the set does not hold all of them.
    const std::uint8_t* tile(unsigned number, unsigned tile_bytes) const {
        const std::uint64_t start = std::uint64_t{number} * tile_bytes;
        return data && start + tile_bytes <= size ? data + start : nullptr;
    }
};

extern std::uint8_t config_buffer[4];
extern std::uint8_t* font;      // 160 glyphs; null when no font is loaded
extern TileSet window_tiles;    // 16 × 16 frame tiles of "barhav.til"

// Where the read-only data files are looked for, in order: the current
// directory (so a player can drop in files of their own), then the folders of
// BARRELHAVEN_DATA_PATH (colon-separated) when it is set, else the folder of the
// executable, "share/barrelhaven" beside the executable's folder (an install
// made with any prefix, or moved) and the installed data folder.
std::vector<std::string> data_places();
// The path of a data file in the first place that holds it, "" when none does.
std::string find_data_file(const char* name);
// The places, for messages.
std::string data_places_text();
// Tells, on standard error and in the trace log, that a data file is missing
// or unreadable (`wanted` 0) or holds fewer than `wanted` bytes. The game runs on without
// what the file lacked, so the player must be able to find out why.
void tell_data_file_problem(const char* name, std::int64_t wanted = 0);

// Far memory. `eamalloc` never returns null: it ends the program instead.
void* eamalloc(std::uint32_t size);
void far_free(void* block);

// Reads `count` bytes from `offset` of the file into `dest`, in chunks of
// READ_CHUNK bytes; answers the bytes read. With `fatal` set, a short read ends
// the program with "Error in readblock filename=...".
std::int32_t readblock(const char* name, void* dest, std::int32_t offset, std::int32_t count,
                       bool fatal);
// The file's length, or a negative value when it cannot be opened or is not a
// plain file (a pipe or a device is refused with a message on the standard
// error, never waited for).
std::int32_t file_length(const char* name);
std::int32_t read_file(const char* name, void* dest, std::int32_t count, bool fatal);
// The whole file, but never more than `limit` bytes (what its format can use),
// in a new block; null when it is missing, unreadable or empty.
std::uint8_t* load_file(const char* name, std::uint32_t limit);
std::uint8_t* load_file_sized(const char* name, std::uint32_t* length, std::uint32_t limit);
// A file of tiles of `tile_bytes` each, as many as tile numbers can reach (an
// empty set when the file is missing or empty).
TileSet load_tile_set(const char* name, std::uint32_t tile_bytes);

void read_config();
void load_palette(const char* name = PALETTE_FILE);
void load_font();
void load_window_tiles();
// Loads "barhav.ttl" and shows it in three bands of 160 rows; a missing or
// empty file shows nothing. The file is freed again.
void show_title_picture();

// What the loaders make of a file's bytes once they are read, usable on bytes
// from anywhere. The configuration takes its first 4 bytes (fewer leave the
// rest zero); the palette and the font refuse fewer bytes than they need and
// change nothing then; the title shows the whole rows it is given.
void config_from_bytes(std::span<const std::uint8_t> bytes);
bool palette_from_bytes(std::span<const std::uint8_t> bytes);
bool font_from_bytes(std::span<const std::uint8_t> bytes);
void title_from_bytes(std::span<const std::uint8_t> bytes);
// The tiles of a file held in `bytes` (not copied), as many as tile numbers reach.
TileSet tile_set_over(std::span<const std::uint8_t> bytes, std::uint32_t tile_bytes);

// Frees the font and window tiles and puts the configuration back to its
// defaults (tests).
void assets_reset();

// Sees every chunk that readblock asks for (tests).
extern void (*readblock_chunk_observer)(std::uint32_t chunk);

}  // namespace bh
