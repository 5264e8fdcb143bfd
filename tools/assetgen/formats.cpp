// The binary layouts of the data files: planar tiles, glyphs, rows and sprites.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "assets.h"
#include "views/plant_layout.h"

namespace bh::assetgen {

namespace {

// The colours the game writes text in on a window's light fill (12) - black,
// the material colours 1 to 8 of the unit windows, planning screens and
// reports, the dark grey (13) of hints, and the Tank Status headings 3 and 4
// - each stand at least 4.5 : 1 against it (relative luminance contrast):
// the fill is a light grey that the white bevels still stand out on, and the
// sulfur yellow, the orange, the blue, the red and the grey are deep shades
// of their hues, still told apart. The light cyan (11) is no text colour: it
// is the title bars' fill, behind black title text, and keeps its light shade
// so that the titles stay at about 13 : 1.
const Rgb kPalette[16] = {
    {0, 0, 0},      // 0 black: outlines, text
    {26, 22, 5},    // 1 sulfur yellow: markings, lamps, flame cores
    {9, 24, 12},    // 2 dark green: foliage shade
    {10, 22, 38},   // 3 blue: water, paint
    {44, 7, 5},     // 4 warning red: fire, alarms
    {30, 19, 10},   // 5 brown: earth, rust, brick
    {35, 18, 0},    // 6 orange: flames, hazard paint
    {6, 11, 24},    // 7 navy: deep water, night
    {22, 22, 23},   // 8 grey: steel
    {39, 36, 26},   // 9 khaki: plant ground, the views' colour
    {22, 40, 16},   // 10 green: grass
    {38, 52, 58},   // 11 light cyan: glass, sky, title bars
    {52, 52, 51},   // 12 light grey: dialog fill
    {21, 22, 24},   // 13 dark grey: inner shadow, asphalt
    {14, 24, 32},   // 14 slate: screen background
    {63, 63, 63},   // 15 white
};

std::uint8_t plane_byte(const Canvas& c, int x0, int y, int plane) {
    std::uint8_t b = 0;
    for (int i = 0; i < 8; ++i)
        if (c.inside(x0 + i, y) && (c.at(x0 + i, y) >> plane & 1)) b |= static_cast<std::uint8_t>(0x80 >> i);
    return b;
}

void put16(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

}  // namespace

const Rgb* palette() { return kPalette; }

std::uint32_t argb(int colour) {
    const Rgb& p = kPalette[colour & 15];
    auto s = [](int v) { return static_cast<std::uint32_t>(v * 255 / 63); };
    return 0xFF000000u | s(p.r) << 16 | s(p.g) << 8 | s(p.b);
}

std::string read_text(const std::string& art_dir, const std::string& name) {
    std::ifstream in(art_dir + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + art_dir + "/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Bytes encode_palette() {
    Bytes out;
    for (const Rgb& p : kPalette) {
        out.push_back(static_cast<std::uint8_t>(p.r));
        out.push_back(static_cast<std::uint8_t>(p.g));
        out.push_back(static_cast<std::uint8_t>(p.b));
    }
    return out;
}

Bytes encode_font(const std::vector<std::array<std::uint8_t, 8>>& font) {
    Bytes out;
    for (const auto& g : font)
        for (int plane = 0; plane < 4; ++plane) out.insert(out.end(), g.begin(), g.end());
    return out;
}

Bytes encode_planar_rows(const Canvas& c) {
    Bytes out;
    for (int y = 0; y < c.h; ++y)
        for (int plane = 0; plane < 4; ++plane)
            for (int x = 0; x < c.w; x += 8) out.push_back(plane_byte(c, x, y, plane));
    return out;
}

Bytes encode_tiles16(const std::vector<Canvas>& tiles) {
    Bytes out;
    for (const Canvas& t : tiles)
        for (int plane = 0; plane < 4; ++plane)
            for (int y = 0; y < 16; ++y) {
                out.push_back(plane_byte(t, 0, y, plane));
                out.push_back(plane_byte(t, 8, y, plane));
            }
    return out;
}

Bytes encode_tiles4(const std::vector<Canvas>& tiles16) {
    Bytes out;
    for (const Canvas& big : tiles16) {
        Canvas t = reduce_tile(big);
        for (int plane = 0; plane < 4; ++plane)
            for (int pair = 0; pair < 2; ++pair) {
                std::uint8_t b = 0;
                for (int half = 0; half < 2; ++half)
                    for (int x = 0; x < 4; ++x)
                        if (t.at(x, pair * 2 + half) >> plane & 1)
                            b |= static_cast<std::uint8_t>(0x80 >> (half * 4 + x));
                out.push_back(b);
            }
    }
    return out;
}

Bytes encode_table(const std::vector<std::uint16_t>& table) {
    Bytes out;
    for (auto v : table) put16(out, v);
    return out;
}

Bytes encode_sprites(const SpriteSet& s, int width_bytes, int height, int mask_offset) {
    const int frame_bytes = 4 * width_bytes * height;
    const int frames = static_cast<int>(s.frames.size());
    Bytes out(static_cast<std::size_t>(std::max(mask_offset + frames * frame_bytes, frames * frame_bytes)), 0);
    for (int f = 0; f < frames; ++f)
        for (int plane = 0; plane < 4; ++plane)
            for (int y = 0; y < height; ++y)
                for (int b = 0; b < width_bytes; ++b) {
                    std::size_t at = static_cast<std::size_t>(f * frame_bytes + (plane * height + y) * width_bytes + b);
                    out[at] = plane_byte(s.frames[static_cast<std::size_t>(f)], b * 8, y, plane);
                    // A mask bit lets the pixel's bit of this plane be written.
                    std::uint8_t m = 0;
                    for (int i = 0; i < 8; ++i)
                        if (s.masks[static_cast<std::size_t>(f)].at(b * 8 + i, y)) m |= static_cast<std::uint8_t>(0x80 >> i);
                    out[at + static_cast<std::size_t>(mask_offset)] = m;
                }
    return out;
}

Bytes encode_help(const std::string& source) {
    // Source: topics begin with a line "@ Name"; lines starting with '#' before the
    // first topic are comments. Each topic's text ends with "###".
    struct Topic {
        std::string name;
        std::string text;
    };
    std::vector<Topic> topics;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("@ ", 0) == 0) {
            topics.push_back({line.substr(2), ""});
        } else if (!topics.empty()) {
            topics.back().text += line + "\r\n";
        }
    }
    for (auto& t : topics) {
        // Trailing blank lines of a topic are not part of its text.
        while (t.text.size() >= 4 && t.text.compare(t.text.size() - 4, 4, "\r\n\r\n") == 0)
            t.text.erase(t.text.size() - 2);
        if (t.text == "\r\n") t.text.clear();
    }
    std::size_t index_size = 2;
    for (const auto& t : topics) index_size += 2 + t.name.size() + 1 + 4;
    Bytes out;
    put16(out, static_cast<unsigned>(topics.size()));
    std::size_t offset = index_size;
    for (const auto& t : topics) {
        put16(out, static_cast<unsigned>(t.name.size() + 1));
        out.insert(out.end(), t.name.begin(), t.name.end());
        out.push_back(0);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(offset >> (8 * i) & 0xFF));
        offset += t.text.size() + 5;  // "###\r\n"
    }
    for (const auto& t : topics) {
        out.insert(out.end(), t.text.begin(), t.text.end());
        for (char ch : std::string("###\r\n")) out.push_back(static_cast<std::uint8_t>(ch));
    }
    return out;
}

}  // namespace bh::assetgen
