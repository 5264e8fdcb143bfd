// The plant picture: the tile map, the tile sets and every position the game's
// views and animations rely on.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>

#include "asset_reader.h"

namespace bh::test::assets {
namespace {

using namespace bh::plant;

// The picture is loaded once before the first test and freed after the last. All tests read that
// one copy, so a test that changed it would alter what the later ones see.
class PlantTest : public ::testing::Test {
   protected:
    static void SetUpTestSuite() { p = new Plant(load_plant()); }
    static void TearDownTestSuite() { delete p; }
    static Plant* p;
    Pixels big(int n) const { return tile16(p->big, n); }
    // Counts the positions where both pictures hold the same colour. The loop runs over the first
    // picture and uses the same index in the second, so both must be the same size. For two 16 x
    // 16 tiles the result is 0 to 256, which is the scale of the thresholds used below.
    static int agreeing_pixels(const Pixels& a, const Pixels& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.px.size(); ++i) n += a.px[i] == b.px[i];
        return n;
    }
};
Plant* PlantTest::p = nullptr;

TEST_F(PlantTest, TableNamesOnlyTilesThatExist) {
    ASSERT_EQ(p->table.size(), static_cast<std::size_t>(MAP_CELLS));
    for (int t : p->table) EXPECT_LT(t, p->tiles);
}

TEST_F(PlantTest, EveryPictureTableEntryHasItsTiles) {
    const Pixels plain = big(TILE_PLAIN_GROUND);
    for (int e = 1; e < PICTURE_COUNT; ++e) {
        const auto& pe = picture_table[e];
        // Sizes are in pixels, so the divisions give rows times columns of tiles: a 32 high, 48
        // wide entry with 16 pixel tiles has 2 * 3 = 6.
        int n = (pe.height / pe.size) * (pe.width / pe.size);
        ASSERT_GT(n, 0) << e;
        // An assertion and not an expectation: the loop below would otherwise read tiles past the
        // end of the set.
        ASSERT_LE(pe.first_tile + n, p->tiles) << "entry " << e;
        // Something is drawn there: not every tile of the entry is plain ground.
        int drawn = 0;
        for (int i = 0; i < n; ++i) drawn += !(big(pe.first_tile + i) == plain);
        // The two traveller backgrounds may consist of plain ground alone, so only their tile
        // range is checked.
        if (e != PIC_TRAVELLER_BACKGROUND && e != PIC_TRAVELLER_BACKGROUND_SMALL) {
            EXPECT_GT(drawn, 0) << "entry " << e;
        }
    }
}

TEST_F(PlantTest, SmallTilesAreTheLargeTilesReducedByFour) {
    for (int n = 0; n < p->tiles; ++n) {
        Pixels b = big(n), s = tile4(p->small, n);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Each small pixel is the commonest colour of its 4 x 4 block (a tie
                // may go either way).
                int count[16] = {}, best = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) ++count[b.at(x * 4 + i, y * 4 + j)];
                // The highest count is kept, not the colour that has it, which is what lets a tie
                // pass. With 8 pixels of colour 2 and 8 of colour 5, best is 8 and a small pixel
                // of either colour is accepted.
                for (int c = 0; c < 16; ++c) best = std::max(best, count[c]);
                ASSERT_EQ(count[s.at(x, y)], best) << "tile " << n << " pixel " << x << "," << y;
            }
    }
}

TEST_F(PlantTest, EachUnitPictureIsFoundOnceWithItsWholeFootprint) {
    // Shared by all the unit pictures, so a cell claimed by two of them fails on the second
    // insert.
    std::set<std::pair<int, int>> taken;
    for (int e = UNIT_PICTURE_FIRST; e <= UNIT_PICTURE_LAST; ++e) {
        const auto& pe = picture_table[e];
        int found = 0, fc = -1, fr = -1;
        for (int r = 0; r < MAP_ROWS; ++r)
            for (int c = 0; c < MAP_COLUMNS; ++c)
                if (p->at(c, r) == pe.first_tile) {
                    // Only the first match sets the corner, while the count goes on, so a second
                    // copy of the picture is still noticed.
                    if (!found) fc = c, fr = r;
                    ++found;
                }
        ASSERT_EQ(found, 1) << "unit picture " << e;
        const int w = pe.width / 16, h = pe.height / 16;
        // The footprint must lie inside the map before the loops below look up its cells.
        ASSERT_LE(fc + w, MAP_COLUMNS);
        ASSERT_LE(fr + h, MAP_ROWS);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                // A picture's tiles are numbered row by row from its top left corner: in one 3
                // cells wide, the cell at i = 1, j = 2 holds first_tile + 2 * 3 + 1 = first_tile +
                // 7.
                EXPECT_EQ(p->at(fc + i, fr + j), pe.first_tile + j * w + i) << "unit picture " << e;
                EXPECT_TRUE(taken.insert({fc + i, fr + j}).second) << "unit pictures overlap";
            }
    }
    // The crude unit's first two tiles are where its fire burns and what is put back.
    EXPECT_EQ(p->at_px(event_cells[0].cells[0].x, event_cells[0].cells[0].y), picture_table[1].first_tile);
    EXPECT_EQ(p->at_px(event_cells[0].cells[1].x, event_cells[0].cells[1].y), picture_table[1].first_tile + 1);
}

// The tank is a block of 2 x 2 cells numbered row by row. The fire's two cells must be its upper
// row, and the lower row is found 16 pixels further down.
TEST_F(PlantTest, GasolineTankStandsWhereItsFireBurns) {
    const Point a = event_cells[1].cells[0];
    const int first = picture_table[PIC_GASOLINE_TANK].first_tile;
    EXPECT_EQ(p->at_px(a.x, a.y), first);
    EXPECT_EQ(p->at_px(event_cells[1].cells[1].x, event_cells[1].cells[1].y), first + 1);
    EXPECT_EQ(p->at_px(a.x, a.y + 16), first + 2);
    EXPECT_EQ(p->at_px(a.x + 16, a.y + 16), first + 3);
}

TEST_F(PlantTest, CatalystCellsAreBesideTheFccUnit) {
    int fc = -1, fr = -1;
    for (int r = 0; r < MAP_ROWS; ++r)
        for (int c = 0; c < MAP_COLUMNS; ++c)
            if (p->at(c, r) == picture_table[2].first_tile) fc = c, fr = r;
    ASSERT_GE(fc, 0);
    for (const Point& cell : event_cells[2].cells) {
        int c = cell.x / 16, r = cell.y / 16;
        // Distance in cells from a block 4 columns wide and 8 rows high, zero along an axis where
        // the cell lies within the block's span. With fc = 10 the block ends at column 13, so c =
        // 15 gives dx = max(-5, 0, 2) = 2.
        int dx = std::max({fc - c, 0, c - (fc + 3)}), dy = std::max({fr - r, 0, r - (fr + 7)});
        EXPECT_LE(dx + dy, 2) << "catalyst cell " << c << "," << r;
        // The cell must already hold part of the plant's picture, not bare ground.
        EXPECT_FALSE(is_ground(p->at(c, r)));
    }
}

TEST_F(PlantTest, FlamesAreEightFramesOfFire) {
    std::set<std::vector<int>> frames;
    for (int k = 0; k < FLAME_FRAMES; ++k) {
        Pixels f = big(TILE_FLAME_FIRST + k);
        // The set keeps one copy of equal pictures, so two identical frames would leave it smaller
        // than FLAME_FRAMES.
        frames.insert(f.px);
        int hot = 0;
        for (int c : f.px) hot += c == 4 || c == 6 || c == 1 || c == 15;
        // More than a quarter of the tile's 256 pixels must have one of the four colours counted
        // above.
        EXPECT_GT(hot, 64) << "frame " << k;
    }
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(FLAME_FRAMES));
}

TEST_F(PlantTest, TravellerPathIsWaterAllTheWay) {
    for (const Point& at : traveller_path)
        for (int j = 0; j < TRAVELLER_ROWS; ++j)
            for (int i = 0; i < TRAVELLER_COLUMNS; ++i) {
                int c = at.x / 16 + i, r = at.y / 16 + j;
                // The path may carry the traveller past the bottom edge; rows below the map have
                // no tile to compare.
                if (r < MAP_ROWS) {
                    EXPECT_EQ(p->at(c, r), TILE_WATER) << c << "," << r;
                }
            }
}

TEST_F(PlantTest, TravellerAndConvoyCarsShowTheirGroundAroundThem) {
    // The traveller's tiles keep the river's water round the boat, and the cars
    // keep the track's ballast, so that nothing looks cut out as they move.
    auto shared_with = [&](int tile, int ground) { return agreeing_pixels(big(tile), big(ground)); };
    // The traveller's tiles need only 25 of 256 pixels in common with the water, while the car
    // tiles below need 49 in common with the track of their own direction.
    for (int i = 0; i < TRAVELLER_COLUMNS * TRAVELLER_ROWS; ++i)
        EXPECT_GT(shared_with(TILE_TRAVELLER_FIRST + i, TILE_WATER), 24) << "traveller tile " << i;
    for (int t : {TILE_CONVOY_A_NS, TILE_CONVOY_A_NS + 1, TILE_CONVOY_B_NS, TILE_CONVOY_B_NS + 1})
        EXPECT_GT(shared_with(t, TILE_TRACK_NS), 48) << "car tile " << t;
    for (int t : {TILE_CONVOY_A_EW, TILE_CONVOY_A_EW + 1, TILE_CONVOY_B_EW, TILE_CONVOY_B_EW + 1})
        EXPECT_GT(shared_with(t, TILE_TRACK_EW), 48) << "car tile " << t;
}

TEST_F(PlantTest, ConvoyRunsOnItsTrack) {
    // Where the convoy's stop routine puts the track back, the track is already.
    for (int n = 1; n <= CONVOY_RESTORE_ENTRIES; ++n) {
        Point b = convoy_b_position(n);
        int want = picture_table[convoy_restore_picture(n)].first_tile;
        EXPECT_EQ(p->at_px(b.x, b.y), want) << "entry " << n;
    }
    // Every cell either car covers is track.
    for (int n = 1; n <= CONVOY_STEPS; ++n)
        for (auto [pos, pic] : {std::pair{convoy_a_position(n), convoy_a_picture(n)},
                                std::pair{convoy_b_position(n), convoy_b_picture(n)}}) {
            // Width and height are in pixels, as is the position, so all are divided by 16 to walk
            // the cells under the car.
            const auto& pe = picture_table[pic];
            for (int j = 0; j < pe.height / 16; ++j)
                for (int i = 0; i < pe.width / 16; ++i) {
                    int t = p->at(pos.x / 16 + i, pos.y / 16 + j);
                    EXPECT_TRUE(t == TILE_TRACK_NS || t == TILE_TRACK_EW || t == TILE_TRACK_CORNER) << "entry " << n;
                }
        }
}

TEST_F(PlantTest, FlickerFramesAreTheSpotsOwnPictureInMotion) {
    // Compares one cell of a spot with the map's own tile there in every phase. More than half of
    // the 256 pixels must agree, so that the spot does not jump to another picture when the
    // animation starts.
    auto check = [&](Point at, int first, int width, int cell) {
        int resting = p->at_px(at.x + 16 * cell, at.y);
        for (int phase = 0; phase < FLICKER_FRAMES; ++phase) {
            // Each phase stores its whole row of cells before the next phase begins: with width 2,
            // phase 3 and cell 1 the tile is first + 2 * 3 + 1 = first + 7.
            int frame = first + width * phase + cell;
            Pixels f = big(frame), r = big(resting);
            EXPECT_GT(agreeing_pixels(f, r), 128) << "tile " << frame << " does not match the spot's picture " << resting;
        }
        EXPECT_FALSE(is_ground(resting));
    };
    for (int i = 0; i < 2; ++i) {
        // Flicker A shows tile 1019 + (i + phase) mod 4 in cell i.
        int resting = p->at_px(flicker_a_cells[i].x, flicker_a_cells[i].y);
        // The shift by i only changes the order in which a cell shows the frames, so each frame
        // has to suit both cells.
        for (int k = 0; k < FLICKER_FRAMES; ++k)
            EXPECT_GT(agreeing_pixels(big(TILE_FLICKER_A_FIRST + k), big(resting)), 128) << "flicker A cell " << i;
    }
    for (const auto& g : flicker_b_groups)
        for (int j = 0; j < g.width; ++j) check(g.at, g.first_tile, g.width, j);
    // Frames differ from one another, or nothing would flicker.
    EXPECT_FALSE(big(TILE_FLICKER_A_FIRST) == big(TILE_FLICKER_A_FIRST + 1));
    // Adding the width reaches the same cell in the next phase; adding 1 could reach the
    // neighbouring cell of the same phase.
    for (const auto& g : flicker_b_groups) EXPECT_FALSE(big(g.first_tile) == big(g.first_tile + g.width));
}

TEST_F(PlantTest, HelicopterStartsOverItsPad) {
    std::set<int> tiles;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int t = p->at_px(HELICOPTER_START.x + 16 * i, HELICOPTER_START.y + 16 * j);
            EXPECT_FALSE(is_ground(t) || is_road(t) || t == TILE_PLAIN_GROUND);
            tiles.insert(t);
        }
    // Four different tiles show that the helicopter stands on a 2 x 2 picture and not on one
    // repeated tile.
    EXPECT_EQ(tiles.size(), 4u);
}

TEST_F(PlantTest, JunctionTableAgreesWithTheRoadPictures) {
    for (int k = 0; k < JUNCTION_CLASSES; ++k) {
        // The exits the truck can use: where it may arrive from and where it may go.
        int exits = 0;
        for (int h = 0; h < 4; ++h) {
            int word = junction_table[k].choice[h];
            std::vector<int> next;
            // A word with any of bits 4 to 7 set is a list of headings to choose from, bit 4 + i
            // standing for heading i: 0x50 offers headings 0 and 2. Otherwise the word is itself
            // the one heading, so 2 means heading 2.
            if (word & 0xF0) {
                for (int i = 0; i < 4; ++i)
                    if (word >> (4 + i) & 1) next.push_back(i);
            } else {
                next.push_back(word);
            }
            // A delay of zero marks a combination with no way through. A truck moving with heading
            // h comes in by the opposite side, (h + 2) % 4: arriving with heading 0 and leaving by
            // 1 sets bits 2 and 1, so exits gains 6.
            for (int n : next)
                if (junction_table[k].delay[h][n] > 0) exits |= 1 << n | 1 << ((h + 2) % 4);
        }
        EXPECT_EQ(exits, junction_exits[k]) << "tile " << TILE_JUNCTION_FIRST + k;
        // The picture shows asphalt across the middle of exactly the exit edges.
        Pixels t = big(TILE_JUNCTION_FIRST + k);
        for (int d = 0; d < 4; ++d) {
            int dark = 0;
            // Only the middle 8 pixels of the edge are looked at, so the corners of the tile do
            // not affect the result.
            for (int i = 4; i < 12; ++i) {
                int x = d == 1 ? 15 : d == 3 ? 0 : i, y = d == 0 ? 0 : d == 2 ? 15 : i;
                dark += t.at(x, y) == 13 || t.at(x, y) == 8;
            }
            // Compared both ways: an exit needs at least 6 of the 8 pixels dark, and a closed side
            // must have fewer.
            EXPECT_EQ(dark >= 6, (exits >> d & 1) != 0) << "tile " << TILE_JUNCTION_FIRST + k << " side " << d;
        }
    }
}

TEST_F(PlantTest, RoadsJoinOnlyThroughTheirExits) {
    for (int r = 0; r < MAP_ROWS; ++r)
        for (int c = 0; c < MAP_COLUMNS; ++c) {
            int t = p->at(c, r);
            if (!is_road(t)) continue;
            // Bit d is set when the road is open on side d, with sides numbered 0 top, 1 right, 2
            // bottom and 3 left.
            int e = road_exits(t);
            for (int d = 0; d < 4; ++d) {
                int nc = c + kDc[d], nr = r + kDr[d];
                bool off = nc < 0 || nr < 0 || nc >= MAP_COLUMNS || nr >= MAP_ROWS;
                // The -1 is only a placeholder; both branches below test off before they use n as
                // a tile.
                int n = off ? -1 : p->at(nc, nr);
                if (e >> d & 1) {
                    // An exit leads on: to a road that leads back, to the plain ground
                    // where the truck turns back, or off the picture.
                    EXPECT_TRUE(off || n == TILE_PLAIN_GROUND || (is_road(n) && (road_exits(n) >> ((d + 2) % 4) & 1)))
                        << "road at " << c << "," << r << " runs into tile " << n << " on side " << d;
                } else if (!off && is_road(n)) {
                    // Together with the check above, this makes two neighbouring roads agree on
                    // their shared edge: open from both cells or closed from both.
                    EXPECT_FALSE(road_exits(n) >> ((d + 2) % 4) & 1) << "road at " << nc << "," << nr << " runs into a closed side";
                }
            }
        }
}

TEST_F(PlantTest, PlainGroundOnlyWhereTheTruckTurnsBack) {
    int ends = 0;
    for (int r = 0; r < MAP_ROWS; ++r)
        for (int c = 0; c < MAP_COLUMNS; ++c) {
            if (p->at(c, r) != TILE_PLAIN_GROUND) continue;
            ++ends;
            // Counts only neighbours with an exit facing this cell. A road that merely passes
            // alongside does not count, and two roads ending on the same cell would fail.
            int roads_in = 0;
            for (int d = 0; d < 4; ++d) {
                int nc = c + kDc[d], nr = r + kDr[d];
                if (nc < 0 || nr < 0 || nc >= MAP_COLUMNS || nr >= MAP_ROWS) continue;
                int n = p->at(nc, nr);
                if (is_road(n) && (road_exits(n) >> ((d + 2) % 4) & 1)) ++roads_in;
            }
            EXPECT_EQ(roads_in, 1) << "plain ground at " << c << "," << r << " is not a road's end";
        }
    EXPECT_GT(ends, 0);
}

TEST_F(PlantTest, RoadsAreOneNetworkFromTheTrucksStart) {
    const int sc = TRUCK_START.x / 16, sr = TRUCK_START.y / 16;
    ASSERT_TRUE(is_road(p->at(sc, sr)));
    // Bit 0 is the north exit; without it the truck would start against a closed side.
    ASSERT_TRUE(road_exits(p->at(sc, sr)) & 1) << "the truck starts heading north";
    std::set<std::pair<int, int>> seen{{sc, sr}};
    std::queue<std::pair<int, int>> todo;
    todo.push({sc, sr});
    // A flood fill from the start cell, moving only through open exits and only onto road cells.
    while (!todo.empty()) {
        auto [c, r] = todo.front();
        todo.pop();
        for (int d = 0; d < 4; ++d) {
            if (!(road_exits(p->at(c, r)) >> d & 1)) continue;
            int nc = c + kDc[d], nr = r + kDr[d];
            if (nc < 0 || nr < 0 || nc >= MAP_COLUMNS || nr >= MAP_ROWS || !is_road(p->at(nc, nr))) continue;
            // A cell is marked as seen when it is queued, so it is queued once however many roads
            // lead to it, and loops in the network end.
            if (seen.insert({nc, nr}).second) todo.push({nc, nr});
        }
    }
    int roads = 0;
    for (int t : p->table) roads += is_road(t);
    // Only road cells enter seen, so equal counts mean that no road is cut off from the start.
    EXPECT_EQ(static_cast<int>(seen.size()), roads);
    EXPECT_GT(roads, 300);
}

TEST_F(PlantTest, PlacementToolHasGroundForEveryUnitPicture) {
    for (int e = UNIT_PICTURE_FIRST; e <= UNIT_PICTURE_LAST; ++e) {
        const int w = picture_table[e].width / 16, h = picture_table[e].height / 16;
        bool fits = false;
        for (int r = 0; r + h <= MAP_ROWS && !fits; ++r)
            for (int c = 0; c + w <= MAP_COLUMNS && !fits; ++c) {
                // The whole rectangle must repeat the tile at its top left corner, so a patch of
                // mixed ground tiles does not count as room.
                int g = p->at(c, r);
                if (!is_ground(g)) continue;
                bool same = true;
                for (int j = 0; j < h && same; ++j)
                    for (int i = 0; i < w && same; ++i) same = p->at(c + i, r + j) == g;
                // A fit ends both outer loops, as one free place is enough.
                fits = same;
            }
        EXPECT_TRUE(fits) << "no free ground for unit picture " << e;
    }
}

}  // namespace
}  // namespace bh::test::assets
