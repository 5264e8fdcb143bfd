// A screen with the game's data files loaded (palette, font, window tiles and
// the picture tiles) and an empty window stack, for tests of windows and the
// dialogs built on them; plus a reader for text drawn on the screen.
#pragma once

#include <filesystem>
#include <string>

#include "gfx/gfx_fixture.h"
#include "ui/controls.h"
#include "ui/window.h"

namespace bh::test {

class UiTest : public GfxTest {
   protected:
    void SetUp() override {
        GfxTest::SetUp();
        for (const char* f : {"barhav.pal", "barhav.fnt", "barhav.til", "barhav16.til",
                              "barhav4.til", "barhav.hlp"}) {
            std::error_code ec;
            std::filesystem::copy_file(std::filesystem::path(BH_RUN_DIR) / f, dir / f, ec);
        }
        load_palette();
        load_font();
        load_window_tiles();
        picture_tiles16 = load_tile_set("barhav16.til", LARGE_TILE_BYTES);
        picture_tiles4 = load_tile_set("barhav4.til", SMALL_TILE_BYTES);
        timer_install();
        mouse_install();
        windows_init(nullptr);
    }
    void TearDown() override {
        windows_reset();
        far_free(const_cast<std::uint8_t*>(picture_tiles16.data));
        far_free(const_cast<std::uint8_t*>(picture_tiles4.data));
        picture_tiles16 = {};
        picture_tiles4 = {};
        GfxTest::TearDown();
    }

    // The characters of `count` 8 × 8 cells from (x, y) (x a multiple of 8)
    // drawn in `colour`: a cell reads as the character whose glyph pixels are
    // exactly its pixels of that colour; '?' when no glyph matches.
    static std::string text_at(int x, int y, int count, int colour) {
        std::string s;
        for (int i = 0; i < count; ++i) s += char_at(x + 8 * i, y, colour);
        return s;
    }
    static char char_at(int x, int y, int colour) {
        if (!font) return '?';
        for (int c = 32; c < 128; ++c) {
            const std::uint8_t* g = font + 32 * (c - 32);
            bool same = true;
            for (int r = 0; r < 8 && same; ++r)
                for (int b = 0; b < 8 && same; ++b)
                    same = ((g[r] >> (7 - b)) & 1) == (pixel(x + b, y + r) == colour ? 1 : 0);
            if (same) return static_cast<char>(c);
        }
        return '?';
    }
    // Whether `text` stands at (x, y) in `colour`.
    static bool shows(int x, int y, const std::string& text, int colour) {
        return text_at(x, y, static_cast<int>(text.size()), colour) == text;
    }
};

}  // namespace bh::test
