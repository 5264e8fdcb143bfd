// Everything assetgen makes, as data, before it is written to files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace bh::assetgen {

using Bytes = std::vector<std::uint8_t>;

// Palette: 16 entries of red, green, blue, 0 to 63.
struct Rgb {
    int r, g, b;
};
const Rgb* palette();
std::uint32_t argb(int colour);

// Palette roles the drawing code relies on.
enum Colour : int {
    BLACK = 0, YELLOW = 1, DARK_GREEN = 2, BLUE = 3, RED = 4, BROWN = 5, ORANGE = 6,
    NAVY = 7, GREY = 8, KHAKI = 9, GREEN = 10, CYAN = 11, LIGHT_GREY = 12,
    DARK_GREY = 13, SLATE = 14, WHITE = 15,
};

// Reads the art folder's text files. Fails with a message (std::runtime_error)
// when a file is missing or malformed.
std::string read_text(const std::string& art_dir, const std::string& name);

// 8 x 8 font: 160 glyphs of 8 rows (bit 7 leftmost); glyph g is character 32 + g.
std::vector<std::array<std::uint8_t, 8>> build_font(const std::string& art_dir);
// Draws text with the font (8 pixels per character) into a canvas.
void draw_text(Canvas& c, const std::vector<std::array<std::uint8_t, 8>>& font, int x, int y,
               const std::string& text, int colour, int scale = 1);

Canvas build_title(const std::vector<std::array<std::uint8_t, 8>>& font);
std::vector<Canvas> build_window_tiles();

struct Plant {
    std::vector<Canvas> tiles;           // 16 x 16 tiles, tile n at index n
    std::vector<std::uint16_t> table;    // 100 x 80 tile numbers, row by row
};
Plant build_plant(const std::string& art_dir, const std::vector<std::array<std::uint8_t, 8>>& font);
Canvas reduce_tile(const Canvas& tile16);  // 16 x 16 -> 4 x 4

struct SpriteSet {
    std::vector<Canvas> frames;  // each frame's pixels; colour -1 never appears
    std::vector<Canvas> masks;   // 1 where the sprite covers the pixel
};
SpriteSet build_helicopter();
SpriteSet build_helicopter_small();
SpriteSet build_truck();

std::string build_help(const std::string& art_dir);

// File encodings.
Bytes encode_palette();
Bytes encode_font(const std::vector<std::array<std::uint8_t, 8>>& font);
Bytes encode_planar_rows(const Canvas& c);
Bytes encode_tiles16(const std::vector<Canvas>& tiles);
Bytes encode_tiles4(const std::vector<Canvas>& tiles16);
Bytes encode_table(const std::vector<std::uint16_t>& table);
Bytes encode_sprites(const SpriteSet& s, int width_bytes, int height, int mask_offset);
Bytes encode_help(const std::string& source);

// Writes every data file into `out_dir`; returns false with a message on stderr.
bool write_all(const std::string& art_dir, const std::string& out_dir);
// The challenges' files: file name and text.
std::vector<std::pair<std::string, std::string>> build_challenges();

// The desktop icon's sizes in pixels, and the file each is written to beside
// the data files ("barrelhaven-SIZE.png"; "barrelhaven.png" is the 64-pixel one).
const std::vector<int>& icon_sizes();
// The icon drawn at `size` pixels: 0xAARRGGBB row by row, clear around the drum.
std::vector<std::uint32_t> build_icon(int size);
// The icon at `size` as a C++ source the SDL host compiles in (its window
// icon), and as a Windows .ico holding every size.
bool write_icon_source(const std::string& path, int size);
bool write_icon_ico(const std::string& path);
std::string icon_file_name(int size);
// Renders the whole plant picture (1600 x 1280) as a PNG, or the part `crop`
// (x, y, width, height) of it.
bool write_preview(const std::string& art_dir, const std::string& png, bool small, const int* crop = nullptr);
// A sheet of the font, window tiles, sprites and picture-table entries.
bool write_sheet(const std::string& art_dir, const std::string& png);
bool write_title_preview(const std::string& art_dir, const std::string& png);

}  // namespace bh::assetgen
