// The 8 x 8 font, read from its text picture.
#include <sstream>
#include <stdexcept>

#include "assets.h"

namespace bh::assetgen {

// Glyph 0 is character 32. The text fills the first 96 of the 160 glyphs, and the rest stay blank.
std::vector<std::array<std::uint8_t, 8>> build_font(const std::string& art_dir) {
    std::vector<std::array<std::uint8_t, 8>> font(160, std::array<std::uint8_t, 8>{});
    std::istringstream in(read_text(art_dir, "font.txt"));
    std::string line;
    int block = -1, row = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("chars", 0) == 0) {
            ++block;
            row = 0;
            continue;
        }
        // Text before the first header is ignored. Empty lines do not count as rows, so a blank
        // glyph row must still be written out.
        if (block < 0 || line.empty()) continue;
        if (row >= 8) throw std::runtime_error("font.txt: more than 8 rows in block " + std::to_string(block));
        for (int g = 0; g < 8; ++g) {
            // Eight glyphs stand side by side, 6 characters apart, so a row needs at least 47
            // characters. The separator column is not checked.
            std::size_t at = static_cast<std::size_t>(g * 6);
            if (line.size() < at + 5) throw std::runtime_error("font.txt: short row in block " + std::to_string(block));
            std::uint8_t bits = 0;
            // Starting at 0x40 leaves the leftmost pixel column blank as spacing: "#...#" becomes
            // 0x44.
            for (int x = 0; x < 5; ++x)
                if (line[at + static_cast<std::size_t>(x)] == '#') bits |= static_cast<std::uint8_t>(0x40 >> x);
            font[static_cast<std::size_t>(block * 8 + g)][static_cast<std::size_t>(row)] = bits;
        }
        ++row;
    }
    // Blocks count from 0, so the twelfth is 11.
    if (block != 11) throw std::runtime_error("font.txt: expected 12 blocks of 8 characters");
    return font;
}

void draw_text(Canvas& c, const std::vector<std::array<std::uint8_t, 8>>& font, int x, int y,
               const std::string& text, int colour, int scale) {
    for (unsigned char ch : text) {
        // Characters without a glyph draw nothing but still advance the position.
        if (ch >= 32 && ch < 32 + font.size()) {
            const auto& g = font[ch - 32u];
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b)
                    if (g[static_cast<std::size_t>(r)] & (0x80 >> b)) c.fill(x + b * scale, y + r * scale, scale, scale, colour);
        }
        x += 8 * scale;
    }
}

}  // namespace bh::assetgen
