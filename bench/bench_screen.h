// A headless VGA screen with window tiles and a font, so that frames and
// titles cost what they cost in play; everything is put back when it goes.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/assets.h"
#include "gfx/screen.h"
#include "host/headless/headless_host.h"
#include "ui/window.h"

namespace bh::bench {

class BenchScreen {
   public:
    BenchScreen() {
        set_host(&machine_);
        display_type = DISPLAY_VGA;
        init_screen();
        window_tiles = TileSet{tiles_.data(), static_cast<std::uint32_t>(tiles_.size())};
        font = glyphs_.data();
        windows_init(nullptr);
    }
    ~BenchScreen() {
        font = nullptr;
        window_tiles = {};
        windows_reset();
        set_host(nullptr);
    }
    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;

   private:
    HeadlessHost machine_;
    std::vector<std::uint8_t> tiles_ = std::vector<std::uint8_t>(128 * 16, 0x5A);
    std::vector<std::uint8_t> glyphs_ = std::vector<std::uint8_t>(FONT_BYTES, 0x3C);
};

}  // namespace bh::bench
