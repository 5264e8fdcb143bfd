// Writing the data files and the preview pictures.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "assets.h"
#include "base/png_write.h"
#include "views/plant_layout.h"
#include "base/safe_file.h"

namespace bh::assetgen {

namespace {

// Joins the name to the folder and hands the bytes to write_file_replacing. A failure is printed
// with its path and returned as false, which write_all uses to skip the saves that follow.
bool save(const std::string& dir, const std::string& name, const Bytes& data) {
    std::string path = (std::filesystem::path(dir) / name).string();
    if (!write_file_replacing(path, data.data(), data.size())) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The canvas holds palette colour numbers, so each pixel goes through argb before write_png gets
// the buffer with the canvas's width and height.
bool save_png(const std::string& path, const Canvas& c) {
    std::vector<std::uint32_t> px(c.px.size());
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = argb(c.px[i]);
    if (!write_png(path, px.data(), c.w, c.h)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The table is row by row, MAP_COLUMNS entries to a row, and each entry is an index into the
// plant's tiles. The entry for row 2, column 5 lands at x 80, y 32 at full size, or at x 20, y 8
// when each tile is reduced to 4 pixels.
Canvas render_plant(const Plant& p, bool small) {
    const int s = small ? 4 : 16;
    Canvas out(plant::MAP_COLUMNS * s, plant::MAP_ROWS * s);
    for (int r = 0; r < plant::MAP_ROWS; ++r)
        for (int c = 0; c < plant::MAP_COLUMNS; ++c) {
            const Canvas& t = p.tiles[p.table[static_cast<std::size_t>(r * plant::MAP_COLUMNS + c)]];
            out.blit(small ? reduce_tile(t) : t, c * s, r * s);
        }
    return out;
}

// Icon pixels come from build_icon as 32-bit values with alpha, so they skip the palette step of
// save_png and need the writer that keeps alpha.
bool save_icon(const std::string& path, int size) {
    const std::vector<std::uint32_t> px = build_icon(size);
    if (!write_png_with_alpha(path, px.data(), size, size)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// The list is a static local, so the returned reference stays valid after the call.
const std::vector<int>& icon_sizes() {
    static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
    return sizes;
}

std::string icon_file_name(int size) { return "barrelhaven-" + std::to_string(size) + ".png"; }

// The font is built first because the plant and the title are drawn with it. After the first
// failed save the && chain skips the later ones, but files already written stay in place. An
// exception from a later builder, such as build_help, likewise leaves the earlier files behind.
bool write_all(const std::string& art_dir, const std::string& out_dir) {
    try {
        auto font = build_font(art_dir);
        Plant plant = build_plant(art_dir, font);
        std::string cfg = "v\r\n";
        bool ok = save(out_dir, "barhav.cfg", Bytes(cfg.begin(), cfg.end()));
        ok = ok && save(out_dir, "barhav.pal", encode_palette());
        ok = ok && save(out_dir, "barhav.fnt", encode_font(font));
        ok = ok && save(out_dir, "barhav.ttl", encode_planar_rows(build_title(font)));
        ok = ok && save(out_dir, "barhav.til", encode_tiles16(build_window_tiles()));
        // Both plant tile files come from the same tile list that plant.table indexes, so tiles
        // and table must come from one build_plant call.
        ok = ok && save(out_dir, "barhav16.til", encode_tiles16(plant.tiles));
        ok = ok && save(out_dir, "barhav4.til", encode_tiles4(plant.tiles));
        ok = ok && save(out_dir, "barhav.tbl", encode_table(plant.table));
        const auto& h = plant::SPRITE_HELICOPTER;
        const auto& hs = plant::SPRITE_HELICOPTER_SMALL;
        const auto& t = plant::SPRITE_TRUCK;
        // File name, frame size and mask offset are taken from the sprite's layout entry, not
        // repeated here.
        ok = ok && save(out_dir, h.file, encode_sprites(build_helicopter(), h.width, h.height, h.mask_offset));
        ok = ok && save(out_dir, hs.file, encode_sprites(build_helicopter_small(), hs.width, hs.height, hs.mask_offset));
        ok = ok && save(out_dir, t.file, encode_sprites(build_truck(), t.width, t.height, t.mask_offset));
        ok = ok && save(out_dir, "barhav.hlp", encode_help(build_help(art_dir)));
        for (const auto& [file, text] : build_challenges())
            ok = ok && save(out_dir, file.c_str(), Bytes(text.begin(), text.end()));
        // The 64-pixel icon is written twice, here under the plain name and again in the loop as
        // barrelhaven-64.png.
        ok = ok && save_icon(out_dir + "/barrelhaven.png", 64);
        for (int size : icon_sizes())
            ok = ok && save_icon(out_dir + "/" + icon_file_name(size), size);
        return ok;
    } catch (const std::exception& e) {
        // Whatever the builders throw as a std::exception ends here as a message and false, which
        // main turns into exit code 1.
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return false;
    }
}

// A null crop keeps the whole picture; otherwise it must point to four ints, x, y, width and
// height, in pixels of the picture as rendered.
bool write_preview(const std::string& art_dir, const std::string& png, bool small, const int* crop) {
    try {
        auto font = build_font(art_dir);
        Canvas c = render_plant(build_plant(art_dir, font), small);
        if (crop) c = c.crop(crop[0], crop[1], crop[2], crop[3]);
        return save_png(png, c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return false;
    }
}

bool write_title_preview(const std::string& art_dir, const std::string& png) {
    try {
        return save_png(png, build_title(build_font(art_dir)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return false;
    }
}

bool write_sheet(const std::string& art_dir, const std::string& png) {
    try {
        auto font = build_font(art_dir);
        Plant plant = build_plant(art_dir, font);
        Canvas sheet(640, 1000, SLATE);
        // Font, twice: on the dialog fill and enlarged.
        sheet.fill(0, 0, 640, 60, LIGHT_GREY);
        // Each row shows 32 characters: 32 to 63, 64 to 95, then 96 to 127. At 8 pixels each they
        // end at x 264, clear of the sample text at 300.
        for (int row = 0; row < 3; ++row) {
            std::string s;
            for (int ch = 32 + row * 32; ch < 64 + row * 32 && ch < 128; ++ch) s += static_cast<char>(ch);
            draw_text(sheet, font, 8, 6 + row * 16, s, BLACK);
            draw_text(sheet, font, 300, 6 + row * 16, "The quick brown fox, 1992.", row == 1 ? RED : BLUE);
        }
        // Double-size glyphs stand on a 19-pixel grid, 32 to a row. Character 65 is number 33 from
        // the start, so it goes to column 1, row 1, at x 27, y 85.
        for (int ch = 32; ch < 128; ++ch)
            draw_text(sheet, font, 8 + ((ch - 32) % 32) * 19, 66 + ((ch - 32) / 32) * 19, std::string(1, static_cast<char>(ch)), WHITE, 2);
        // Window tiles, enlarged by two.
        auto win = build_window_tiles();
        for (std::size_t i = 0; i < win.size(); ++i)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) sheet.set(8 + static_cast<int>(i) * 36 + x, 130 + y, win[i].at(x / 2, y / 2));
        // A title bar as the game builds it.
        sheet.blit(win[0], 8, 170);
        // The middle tile repeats from x 24 to 280 and so ends exactly where the right end piece
        // begins, at 296.
        for (int x = 24; x < 296; x += 16) sheet.blit(win[1], x, 170);
        sheet.blit(win[2], 296, 170);
        draw_text(sheet, font, 120, 174, "Barrelhaven Edit", BLACK);
        // Sprites, enlarged by two, on plain ground.
        auto show = [&](const SpriteSet& s, int x0, int y0, int scale) {
            for (std::size_t f = 0; f < s.frames.size(); ++f)
                for (int y = 0; y < s.frames[f].h * scale; ++y)
                    for (int x = 0; x < s.frames[f].w * scale; ++x) {
                        int sx = x / scale, sy = y / scale;
                        // Uncovered pixels hold 0 in the frame, which is also a colour number, so
                        // the mask must decide where the ground shows through.
                        int col = s.masks[f].at(sx, sy) ? s.frames[f].at(sx, sy) : KHAKI;
                        sheet.set(x0 + static_cast<int>(f) * (s.frames[f].w * scale + 6) + x, y0 + y, col);
                    }
        };
        // Eight 32-pixel headings at double size step by 70 pixels and end at x 562, inside the
        // sheet. The trucks below end at x 154, which leaves room for the small helicopter at 200.
        show(build_helicopter(), 8, 196, 2);
        show(build_truck(), 8, 266, 2);
        show(build_helicopter_small(), 200, 266, 4);
        // Every picture-table entry drawn from the tiles.
        int x = 8, y = 310, line_h = 0;
        for (int e = 1; e < plant::PICTURE_COUNT; ++e) {
            const auto& p = plant::picture_table[e];
            // An entry that would pass x 632 starts a new line, placed below the tallest picture
            // of the line just finished.
            if (x + p.width > 632) x = 8, y += line_h + 6, line_h = 0;
            int n = p.first_tile;
            // A picture's tiles are numbered consecutively, left to right and then down, so n
            // advances with each column and carries on into the next row. A 64 by 128 picture of
            // 16-pixel tiles uses 32 of them, from first_tile to first_tile + 31.
            for (int ty = 0; ty < p.height; ty += p.size)
                for (int tx = 0; tx < p.width; tx += p.size, ++n) {
                    const Canvas& big = plant.tiles[static_cast<std::size_t>(n)];
                    // Entries with a smaller tile size index the same full-size tiles, which are
                    // reduced as they are drawn.
                    sheet.blit(p.size == 16 ? big : reduce_tile(big), x + tx, y + ty);
                }
            x += p.width + 6;
            line_h = std::max(line_h, static_cast<int>(p.height));
        }
        return save_png(png, sheet);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return false;
    }
}

}  // namespace bh::assetgen
