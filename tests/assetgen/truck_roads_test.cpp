// The truck drives the roads of the plant picture: a run of its step, as the
// vehicles code will take it, never leaves the road and never meets a junction
// from a side the junction table has no way for.
#include <gtest/gtest.h>

#include <set>

#include "asset_reader.h"

namespace bh::test::assets {
namespace {

using namespace bh::plant;

// Replays the truck's movement on the tile map, one call of step at a time. Headings 0 to 3 are
// north, east, south and west, and index the junction table. The first problem met is kept in
// fault, which the caller tests after each step.
struct TruckRun {
    const Plant& p;
    bool align_position;  // drawing aligns the stored position across the way
    unsigned seed = 1;
    int x = TRUCK_START.x, y = TRUCK_START.y, heading = TRUCK_START_HEADING, next = 0;
    int countdown = 9, turn_countdown = 0, last_class = 0;
    bool turning = false;
    int restarts = 0, draws = 0;
    std::set<std::pair<int, int>> visited;
    std::string fault;

    int random15() {
        seed = seed * 1103515245u + 12345u;
        // Unsigned arithmetic wraps, and bits 16 to 30 of the seed give a value from 0 to 32767.
        return static_cast<int>(seed >> 16 & 0x7FFF);
    }
    void step() {
        static const int dx[4] = {0, 2, 0, -2}, dy[4] = {-2, 0, 2, 0};
        // Once running, countdown is put back to 1, so every call moves the truck; after a restart
        // it is 60, and 59 calls pass without movement.
        if (--countdown != 0) return;
        countdown = 1;
        x += dx[heading];
        y += dy[heading];
        // The stored position is the top left corner, so heading east or south the front edge is
        // 15 pixels further on.
        int lx = x + (heading == EAST ? 15 : 0), ly = y + (heading == SOUTH ? 15 : 0);
        // The bounds come first, so the map is never asked for a pixel outside its 1600 x 1280.
        if (lx < 0 || lx > 1599 || ly < 0 || ly > 1279 || p.at_px(lx, ly) == TILE_PLAIN_GROUND) {
            x = TRUCK_START.x, y = TRUCK_START.y, heading = TRUCK_START_HEADING;
            countdown = 60;
            turning = false;
            ++restarts;
        } else {
            int t = p.at_px(lx, ly);
            visited.insert({lx / 16, ly / 16});
            // Remembering the class keeps the truck from choosing again at every 2 pixel step
            // across the same junction.
            if (is_junction(t) && t - TILE_JUNCTION_FIRST != last_class) {
                const auto& j = junction_table[t - TILE_JUNCTION_FIRST];
                int word = j.choice[heading];
                if (word & 0xF0) {
                    int options[4], n = 0;
                    for (int i = 0; i < 4; ++i)
                        if (word >> (4 + i) & 1) options[n++] = i;
                    // Scales the draw to an index below n: with n = 3 the largest draw gives 32767
                    // * 3 / 32768 = 2.
                    next = options[random15() * n / 32768];
                } else {
                    next = word;
                }
                turn_countdown = j.delay[heading][next];
                if (turn_countdown == 0 && fault.empty())
                    fault = "tile " + std::to_string(t) + " met heading " + std::to_string(heading) + " at " +
                            std::to_string(lx / 16) + "," + std::to_string(ly / 16) + ": no way on";
                last_class = t - TILE_JUNCTION_FIRST;
                turning = true;
            }
        }
        if (turning && --turn_countdown == 0) {
            // Moves the position to the front edge, so that the alignment below picks the row the
            // truck has reached. Turning east at y = 100 gives 115, aligned to 112; without this
            // it would be 96, a row too high.
            if (heading == SOUTH && next != SOUTH) y += 15;
            if (heading == EAST && next != EAST) x += 15;
            heading = next;
            turning = false;
        }
        if (countdown == 1) {
            int ax = x, ay = y;
            // Clearing the low four bits aligns to a cell across the way, such as 37 to 32; the
            // coordinate along the way stays free.
            if (heading == NORTH || heading == SOUTH) ax &= ~15;
            else ay &= ~15;
            if (align_position) x = ax, y = ay;
            ++draws;
            // Every cell under the drawn truck is road.
            for (int cy = ay / 16; cy <= (ay + 15) / 16; ++cy)
                for (int cx = ax / 16; cx <= (ax + 15) / 16; ++cx)
                    if (cy < MAP_ROWS && cx < MAP_COLUMNS && !is_road(p.at(cx, cy)) && fault.empty())
                        fault = "truck drawn over tile " + std::to_string(p.at(cx, cy)) + " at " + std::to_string(cx) +
                                "," + std::to_string(cy);
        }
    }
};

TEST(TruckRoads, TruckStaysOnTheRoadsAndReachesThemAll) {
    Plant p = load_plant();
    int roads = 0;
    for (int t : p.table) roads += is_road(t);
    for (unsigned seed : {1u, 7u, 1992u}) {
        TruckRun run{p, true, seed, TRUCK_START.x, TRUCK_START.y, TRUCK_START_HEADING, 0, 9, 0, 0, false, 0, 0, {}, {}};
        for (int i = 0; i < 400000 && run.fault.empty(); ++i) run.step();
        EXPECT_EQ(run.fault, "") << "seed " << seed;
        EXPECT_GT(run.restarts, 5) << "the truck should leave the scene now and then";
        // Each restart costs 60 undrawn calls, so this leaves room for many restarts within the
        // 400000.
        EXPECT_GT(run.draws, 300000);
        EXPECT_GT(static_cast<int>(run.visited.size()), roads * 9 / 10) << "seed " << seed;
    }
}

}  // namespace
}  // namespace bh::test::assets
