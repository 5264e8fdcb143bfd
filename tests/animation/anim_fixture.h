// The plant views as start-up leaves them, with the sprite files loaded and
// every animation routine at its start; a copy of the tile map as loaded.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "animation/anim_routines.h"
#include "animation/animation.h"
#include "base/random.h"
#include "views/views_fixture.h"

namespace bh::test {

class AnimTest : public ViewsTest {
   protected:
    void SetUp() override {
        ViewsTest::SetUp();
        for (const char* f : {"bhchop.spr", "bhchop4.spr", "bhtruck.spr"}) {
            std::error_code ec;
            std::filesystem::copy_file(std::filesystem::path(BH_RUN_DIR) / f, dir / f, ec);
        }
        menu_settings() = MenuSettings{};
        anim_reset();
        anim_install();
        random_seed(1);
        // The tick counts from 9 at start-up: run the count down to its last
        // event, so that every tick of steps() is one animation step.
        menu_settings().speed_choice = 1;
        for (int i = 0; i < 8; ++i) anim_tick();
        loaded.assign(std::begin(plant_map), std::end(plant_map));
        loaded_map_image = map_image_bytes();
    }
    void TearDown() override {
        anim_reset();
        menu_settings() = MenuSettings{};
        ViewsTest::TearDown();
    }

    // Runs n animation steps through the tick (one timer event each at Ultra).
    static void steps(int n) {
        menu_settings().speed_choice = 1;
        for (int i = 0; i < n; ++i) anim_tick();
    }
    static int cell(int x, int y) { return plant_map[y / 16 * plant::MAP_COLUMNS + x / 16]; }
    // The cells whose tile differs from the map as loaded.
    std::vector<int> changed_cells() const {
        std::vector<int> out;
        for (int i = 0; i < plant::MAP_CELLS; ++i)
            if (plant_map[i] != loaded[static_cast<std::size_t>(i)]) out.push_back(i);
        return out;
    }
    static std::vector<std::uint8_t> map_image_bytes() {
        std::vector<std::uint8_t> v;
        for (int p = 0; p < 4; ++p)
            v.insert(v.end(), display_memory.plane[p] + MAP_IMAGE_OFFSET,
                     display_memory.plane[p] + MAP_IMAGE_OFFSET +
                         MAP_IMAGE_ROW_BYTES * MAP_IMAGE_HEIGHT);
        return v;
    }
    // The cells the flickers change at every step (they keep their last frame).
    static bool flicker_cell(int i) {
        const int c = i % plant::MAP_COLUMNS, r = i / plant::MAP_COLUMNS;
        for (const plant::Point& p : plant::flicker_a_cells)
            if (p.x / 16 == c && p.y / 16 == r) return true;
        for (const plant::FlickerGroup& g : plant::flicker_b_groups)
            if (g.at.y / 16 == r && c >= g.at.x / 16 && c < g.at.x / 16 + g.width) return true;
        return false;
    }
    // Writes the screen to BH_SHOTS_DIR, when it names a folder.
    void shot(const char* name) {
        if (const char* shots = std::getenv("BH_SHOTS_DIR")) {
            present_display();
            EXPECT_TRUE(machine.write_screenshot((std::filesystem::path(shots) / name).string()));
        }
    }

    std::vector<std::uint16_t> loaded;
    std::vector<std::uint8_t> loaded_map_image;
};

}  // namespace bh::test
