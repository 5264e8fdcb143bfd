// The plant picture: the site map (art/site_map.txt) turned into the tile map
// "barhav.tbl" and the tile sets, with every fixed tile number in its place.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "plant_art.h"
#include "views/plant_layout.h"

namespace bh::assetgen {

namespace {

using namespace bh::plant;

// Marks the pixels of an object picture that let the ground show through. It must stay equal to T
// in site_art.cpp, which fills the empty parts of those pictures.
constexpr int kTransparent = 255;

// Holds the growing tile set. `tiles` and `used` are resized together and share an index.
// `reserved` lists numbers that intern may not hand out even while they are still empty, and
// `interned` finds a tile again by its pixels.
struct Bank {
    std::vector<Canvas> tiles;
    std::vector<bool> used;
    std::set<int> reserved;
    std::map<std::vector<std::uint8_t>, int> interned;
    int next_free = 1;

    void put(int n, const Canvas& t) {
        // Growing to a far number leaves blank slots in between: put(5) on an empty bank makes six
        // slots, with 0 to 4 still marked unused. build_plant fills such gaps at the end.
        if (n >= static_cast<int>(tiles.size())) {
            tiles.resize(static_cast<std::size_t>(n + 1), Canvas(16, 16, 0));
            used.resize(static_cast<std::size_t>(n + 1), false);
        }
        // A second put to the same number replaces the first picture. Tiles put here directly are
        // not entered in `interned`, so a later intern of the same pixels still gets a number of
        // its own.
        tiles[static_cast<std::size_t>(n)] = t;
        used[static_cast<std::size_t>(n)] = true;
    }
    // Cuts a picture into tiles, row by row, from tile `first` onward.
    void put_picture(int first, const Canvas& pic) {
        // Numbers run left to right, then down, so a 32 x 32 picture at 40 fills 40, 41, 42 and
        // 43. The map loop computes first_tile + j * w + i and depends on this order.
        int n = first;
        for (int y = 0; y < pic.h; y += 16)
            for (int x = 0; x < pic.w; x += 16) put(n++, pic.crop(x, y, 16, 16));
    }
    // A tile for a picture that has no fixed number: an identical tile is shared.
    int intern(const Canvas& t) {
        // The key is the pixel data alone, without the size, which is enough as long as callers
        // pass 16 x 16 tiles.
        auto it = interned.find(t.px);
        if (it != interned.end()) return it->second;
        // Both tests are needed. Flicker frames are put only after the map has been read, so just
        // their reservation protects them; other fixed pictures are already in place by then and
        // are caught by `used`.
        while (reserved.count(next_free) ||
               (next_free < static_cast<int>(used.size()) && used[static_cast<std::size_t>(next_free)]))
            ++next_free;
        int n = next_free++;
        put(n, t);
        interned[t.px] = n;
        return n;
    }
};

// Ground kinds by map character, and the tile of each.
int ground_of(char ch) {
    // The result is both a tile number and the kind passed to ground_texture. Anything that is not
    // dry ground gives -1, including water, roads, objects and the '\0' that stands for off the
    // map, so callers test for >= 0.
    switch (ch) {
        case ',': return 10;
        case '.': return 3;
        case ':': return 4;
        case ';': return 12;
        case 'x': return 11;
        default: return -1;
    }
}

// Size of an object's block on the map. Times 16 it must equal the size of the picture drawn for
// that character, since the map loop crops exactly w x h tiles: 'c' is 3 x 3 cells and its tank is
// drawn 48 x 48.
struct ObjectKind {
    char ch;
    int w, h;  // in cells
};
const ObjectKind kObjects[] = {
    {'g', 2, 2}, {'p', 2, 2}, {'c', 3, 3}, {'s', 2, 2}, {'h', 2, 2}, {'l', 3, 3}, {'f', 1, 4},
    {'q', 2, 3}, {'k', 1, 4}, {'z', 2, 1}, {'v', 1, 1}, {'b', 3, 2}, {'o', 4, 3}, {'w', 4, 3},
    {'e', 3, 3}, {'n', 4, 2}, {'y', 2, 2}, {'j', 1, 1}, {'a', 2, 1}, {'d', 2, 1}, {'m', 2, 1},
    {'u', 2, 2}, {'i', 3, 3}, {'t', 3, 2}, {'M', 4, 3},
};

// Returns null for ground, roads, units and off-map cells, so the result also serves as a yes or
// no test. The pointer goes into a constant table and stays valid.
const ObjectKind* object_kind(char ch) {
    for (const auto& k : kObjects)
        if (k.ch == ch) return &k;
    return nullptr;
}

// Turns 'A' to 'L' into picture table entries 1 to 12, and anything else into 0 for "not a unit".
// 'M' lies just past the range and is therefore free to be an object.
int unit_entry(char ch) { return ch >= 'A' && ch <= 'L' ? ch - 'A' + 1 : 0; }

struct SiteMap {
    std::vector<std::string> rows;
    // Off-map cells read as '\0', which matches no map character, so neighbour tests need no
    // bounds checks of their own. Indexing relies on the row count and row lengths that
    // read_site_map has checked.
    char at(int c, int r) const {
        if (c < 0 || r < 0 || c >= MAP_COLUMNS || r >= MAP_ROWS) return '\0';
        return rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
};

// Skips everything up to a line that is exactly "map:", then collects the rows. A row of the wrong
// length or a wrong number of rows throws, so a returned map is a full rectangle.
SiteMap read_site_map(const std::string& art_dir) {
    std::istringstream in(read_text(art_dir, "site_map.txt"));
    std::string line;
    SiteMap m;
    bool in_map = false;
    while (std::getline(in, line)) {
        // With Windows line ends the '\r' would otherwise keep "map:" from matching and make each
        // row one character too long.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!in_map) {
            in_map = line == "map:";
            continue;
        }
        // Blank lines inside the map are dropped and do not count as rows.
        if (line.empty()) continue;
        if (static_cast<int>(line.size()) != MAP_COLUMNS)
            throw std::runtime_error("site_map.txt: row " + std::to_string(m.rows.size()) + " is not " +
                                     std::to_string(MAP_COLUMNS) + " characters long");
        m.rows.push_back(line);
    }
    // Also reached when the "map:" line never came, since no rows were collected then.
    if (static_cast<int>(m.rows.size()) != MAP_ROWS)
        throw std::runtime_error("site_map.txt: expected " + std::to_string(MAP_ROWS) + " rows after \"map:\"");
    return m;
}

// '%' is a road cell too, one with a pipe bridge over it, so roads continue through it.
bool is_road(char ch) { return ch == '#' || ch == '%'; }
// Water, and what stands in it (a jetty), as far as the river banks go.
bool is_water(char ch) { return ch == '~' || ch == 'j'; }

// Exits of a road, track or pipe cell: neighbours that continue it.
int exits_of(const SiteMap& m, int c, int r, bool (*joins)(char)) {
    // The order north, east, south, west gives bits 1, 2, 4 and 8, the same as in draw_road,
    // draw_track and draw_pipes. Changing it here alone would turn the pictures.
    static const int dc[4] = {0, 1, 0, -1}, dr[4] = {-1, 0, 1, 0};
    int mask = 0;
    for (int d = 0; d < 4; ++d) {
        char n = m.at(c + dc[d], r + dr[d]);
        // Off the map there is no neighbour to ask, so the cell on the opposite side decides. A
        // road in column 0 with road to its east also gets a west exit: 2 + 8 = 10, a straight run
        // off the edge.
        bool off_map = n == '\0';
        // A way that reaches the edge of the picture leaves it.
        if (off_map ? (c == 0 || r == 0 || c == MAP_COLUMNS - 1 || r == MAP_ROWS - 1) && joins(m.at(c - dc[d], r - dr[d]))
                    : joins(n))
            mask |= 1 << d;
    }
    return mask;
}

// Needs an exact match in junction_exits. build_plant draws the junction tiles from the same table
// in the same order, so index k here names the picture with those exits; -1 means no such road
// piece exists.
int road_tile_for(int exits) {
    for (int k = 0; k < JUNCTION_CLASSES; ++k)
        if (junction_exits[k] == exits) return TILE_JUNCTION_FIRST + k;
    return -1;
}

// The ground around an object: the commonest ground kind on the ring of cells
// just outside it.
int ground_around(const SiteMap& m, int c0, int r0, int w, int h) {
    // Counts by kind over the ring; a 2 x 2 object has 12 ring cells. Cells off the map, roads and
    // other objects add nothing.
    std::map<int, int> count;
    for (int r = r0 - 1; r <= r0 + h; ++r)
        for (int c = c0 - 1; c <= c0 + w; ++c) {
            if (r >= r0 && r < r0 + h && c >= c0 && c < c0 + w) continue;
            char ch = m.at(c, r);
            // Water counts as kind 0, so a jetty among river cells is laid on water. Kind 11 is
            // left out of the vote below.
            int g = ch == '~' ? 0 : ground_of(ch);
            if (g >= 0 && g != 11) ++count[g];
        }
    // Kind 3 is the answer when the ring holds no ground at all. The map is walked in rising order
    // and a later kind must beat the count, so a tie goes to the lower number.
    int best = 3, n = 0;
    for (auto [g, k] : count)
        if (k > n) best = g, n = k;
    return best;
}

// Tank bunds are walled: earth cells on the bund's edge show the wall on the
// sides that face the ground outside. The bund floor inside stays plain earth.
int bund_edge(Bank& bank, const SiteMap& m, int c, int r) {
    // Same direction order and bits as exits_of: 1 north, 2 east, 4 south, 8 west.
    static const int dc[4] = {0, 1, 0, -1}, dr[4] = {-1, 0, 1, 0};
    int sides = 0;
    for (int d = 0; d < 4; ++d) {
        char n = m.at(c + dc[d], r + dr[d]);
        // Walls face the map edge, other ground, roads and water. Tanks, pipes and further ';'
        // cells get none, so the inside of a bund stays open.
        if (n == '\0' || (ground_of(n) >= 0 && n != ';') || is_road(n) || n == '~') sides |= 1 << d;
    }
    if (!sides) return 12;
    Canvas t(16, 16);
    ground_texture(t, 12, 0, 0);
    // The dark line lies on the lower or right side of each wall, as if lit from the upper left.
    // The upright walls are drawn last and win at the corners.
    if (sides & 1) t.hline(0, 15, 0, KHAKI), t.hline(0, 15, 1, KHAKI), t.hline(0, 15, 2, DARK_GREY);
    if (sides & 4) t.hline(0, 15, 15, DARK_GREY), t.hline(0, 15, 14, KHAKI), t.hline(0, 15, 13, KHAKI);
    if (sides & 8) t.vline(0, 0, 15, KHAKI), t.vline(1, 0, 15, KHAKI), t.vline(2, 0, 15, DARK_GREY);
    if (sides & 2) t.vline(15, 0, 15, DARK_GREY), t.vline(14, 0, 15, KHAKI), t.vline(13, 0, 15, KHAKI);
    // The picture depends on `sides` alone, so equal edges share one tile and a long bund costs
    // few numbers.
    return bank.intern(t);
}

// Gives a picture without see-through pixels, which tiles need because they are placed singly with
// nothing beneath them.
Canvas on_ground(const Canvas& pic, int ground) {
    Canvas c(pic.w, pic.h);
    ground_texture(c, ground, 0, 0);
    c.blit(pic, 0, 0, kTransparent);
    return c;
}

// Water: a smooth field over the map's water cells, so banks curve between
// cells instead of following the grid.
struct Water {
    // Held by reference, so the map must outlive this object.
    const SiteMap& m;
    // Positions beyond the edge repeat the border cell, so a river that runs off the map grows no
    // bank along the edge.
    double cell(int c, int r) const {
        c = std::clamp(c, 0, MAP_COLUMNS - 1);
        r = std::clamp(r, 0, MAP_ROWS - 1);
        return is_water(m.at(c, r)) ? 1.0 : 0.0;
    }
    // Blends the four nearest cell centres into a value from about 0 for land to 1 for water. With
    // water in column 0 and land in column 1, pixel 16 has u = 0.53 and gives 0.47, just on the
    // land side of 0.5.
    double field(int px, int py) const {
        double u = (px + 0.5) / 16 - 0.5, v = (py + 0.5) / 16 - 0.5;
        // floor is needed here, because a plain cast would round the negative u of the first half
        // cell up to 0 and make fu negative.
        int c = static_cast<int>(std::floor(u)), r = static_cast<int>(std::floor(v));
        double fu = u - c, fv = v - r;
        double a = cell(c, r) * (1 - fu) + cell(c + 1, r) * fu;
        double b = cell(c, r + 1) * (1 - fu) + cell(c + 1, r + 1) * fu;
        double f = a * (1 - fv) + b * fv;
        // A ripple of at most 0.12 roughens the shore. It is computed from map pixels, not tile
        // pixels, so the line runs on unbroken from one tile to the next.
        return f + 0.12 * std::sin(px * 0.31 + py * 0.17) * std::cos(py * 0.23 - px * 0.05);
    }
};

// Paints one cell by the water field and reports which sides of the shore appear in it. Foam
// counts as water and mud as land, which lets the caller use a plain tile where no real shore
// crosses the cell.
Canvas bank_tile(const Water& w, int c, int r, int land, bool& has_water, bool& has_land) {
    Canvas t(16, 16);
    // Both textures start at the same origin as the plain ground tiles, so the untouched parts of
    // a shore tile match their neighbours.
    Canvas water(16, 16), ground(16, 16);
    ground_texture(water, 0, 0, 0);
    ground_texture(ground, land, 0, 0);
    has_water = has_land = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The value falls through four bands from river to land: 0.60 is open water, 0.53
            // foam, 0.45 mud and 0.30 dry ground.
            double f = w.field(c * 16 + x, r * 16 + y);
            int col;
            if (f > 0.56) col = water.at(x, y), has_water = true;
            else if (f > 0.5) col = (x + y) % 3 ? CYAN : WHITE, has_water = true;    // foam at the shore
            else if (f > 0.40) col = hash2(x, y, 77) % 3 ? KHAKI : BROWN, has_land = true;  // mud
            else col = ground.at(x, y), has_land = true;
            t.set(x, y, col);
        }
    return t;
}

}  // namespace

Canvas reduce_tile(const Canvas& tile16) {
    // Each 4 x 4 block becomes its commonest colour; a tie goes to the darker
    // colour, which keeps outlines and roads visible on the map.
    Canvas out(4, 4);
    const Rgb* pal = palette();
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            // Sixteen pixels are counted into sixteen colours; the mask keeps the index inside the
            // array.
            int count[16] = {};
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) ++count[tile16.at(bx * 4 + x, by * 4 + y) & 15];
            int best = 0;
            // Green weighs most and blue least, roughly as the eye sees brightness. This is used
            // for comparing colours only, so the sum is not scaled.
            auto lum = [&](int c) { return pal[c].r * 3 + pal[c].g * 6 + pal[c].b; };
            // With eight white and eight black pixels the counts tie and black is kept for its
            // lower brightness.
            for (int c = 1; c < 16; ++c)
                if (count[c] > count[best] || (count[c] == count[best] && lum(c) < lum(best))) best = c;
            out.set(bx, by, best);
        }
    return out;
}

// The order matters: numbers are reserved, fixed pictures are put, the map is laid out with
// interned tiles, then flicker frames and gaps are filled. Interning earlier could take a number
// that a fixed picture needs. Any error in the site map throws, and no partial plant is returned.
Plant build_plant(const std::string& art_dir, const Font& font) {
    Bank bank;
    // Every tile number that the picture table, the animations or the roads fix.
    for (int e = 1; e < PICTURE_COUNT; ++e) {
        // Counts the tiles of a picture from its size: 48 x 32 with tiles of 16 gives 2 * 3 = 6
        // numbers in a row.
        const auto& p = picture_table[e];
        int n = (p.height / p.size) * (p.width / p.size);
        for (int i = 0; i < n; ++i) bank.reserved.insert(p.first_tile + i);
    }
    for (int t : {0, 3, 4, 10, 11, 12, 16, 17, 18, TILE_ROAD_BRIDGE_NS, TILE_ROAD_BRIDGE_EW}) bank.reserved.insert(t);
    for (int t = TILE_JUNCTION_FIRST; t <= TILE_JUNCTION_LAST; ++t) bank.reserved.insert(t);
    for (int t = 0; t < FLAME_FRAMES; ++t) bank.reserved.insert(TILE_FLAME_FIRST + t);
    for (int t = 0; t < FLICKER_FRAMES; ++t) bank.reserved.insert(TILE_FLICKER_A_FIRST + t);
    // A group needs `width` tiles for each frame, stored frame after frame. At width 2, frame 3
    // uses offsets 6 and 7.
    for (const auto& g : flicker_b_groups)
        for (int t = 0; t < FLICKER_FRAMES * g.width; ++t) bank.reserved.insert(g.first_tile + t);

    // Unit pictures.
    bank.put_picture(picture_table[1].first_tile, draw_crude_unit(font, 0));
    bank.put_picture(picture_table[2].first_tile, draw_fcc_unit(font));
    bank.put_picture(picture_table[3].first_tile, draw_hydrocracker(font));
    bank.put_picture(picture_table[4].first_tile, draw_alkylation(font));
    bank.put_picture(picture_table[5].first_tile, draw_hydrofiner(font, "JET HF", false, BLUE));
    bank.put_picture(picture_table[6].first_tile, draw_hydrofiner(font, "DSL HF", true, ORANGE));
    bank.put_picture(picture_table[7].first_tile, draw_fcc_feed_hydrofiner(font));
    bank.put_picture(picture_table[8].first_tile, draw_reformer(font));
    bank.put_picture(picture_table[9].first_tile, draw_blender(font));
    bank.put_picture(picture_table[10].first_tile, draw_sulfur_plant(font));
    bank.put_picture(picture_table[11].first_tile, draw_asphalt_plant(font));
    bank.put_picture(picture_table[12].first_tile, draw_hydrogen_plant(font));
    bank.put_picture(picture_table[PIC_H2_COMPRESSOR].first_tile, draw_h2_compressor(font));
    // This picture has fixed tiles shared by all 'g' blocks on the map, so its ground is always
    // kind 12 and does not follow the surroundings.
    bank.put_picture(picture_table[PIC_GASOLINE_TANK].first_tile, on_ground(draw_tank(32, 32, LIGHT_GREY, RED, false), 12));

    // Buttons and window pictures.
    for (int i = 0; i < 14; ++i) {
        bank.put_picture(picture_table[PIC_TOOL_FIRST + i].first_tile, draw_tool_button(i, false, font));
        bank.put_picture(picture_table[PIC_TOOL_PRESSED_FIRST + i].first_tile, draw_tool_button(i, true, font));
    }
    for (int i = 0; i < 18; ++i) {
        bank.put_picture(picture_table[PIC_MAP_BUTTON_FIRST + i].first_tile, draw_map_button(i, false, font));
        // The last of the 18 buttons gets no pressed picture.
        if (i < 17)
            bank.put_picture(picture_table[PIC_MAP_BUTTON_PRESSED_FIRST + i].first_tile, draw_map_button(i, true, font));
    }
    for (int e : {112, 114, 115, 116, 125}) bank.put_picture(picture_table[e].first_tile, draw_report_picture(e, font));
    {
        // Entry 111 borrows the sulfur plant's first tiles below two of its own:
        // blocks of sulfur, poured and cooled.
        Canvas s(32, 16, YELLOW);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                if (x % 8 == 7 || y % 8 == 7) s.set(x, y, ORANGE);
                else if (hash2(x, y, 11) % 7 == 0) s.set(x, y, WHITE);
        bank.put_picture(picture_table[111].first_tile, s);
    }

    // Ground, roads, track, water.
    for (int g : {3, 4, 10, 11, 12, 0}) {
        Canvas t(16, 16);
        ground_texture(t, g, 0, 0);
        bank.put(g, t);
    }
    // Keeps tile TILE_JUNCTION_FIRST + k in step with junction_exits[k], which road_tile_for
    // relies on.
    for (int k = 0; k < JUNCTION_CLASSES; ++k) bank.put(TILE_JUNCTION_FIRST + k, draw_road(junction_exits[k]));
    bank.put(TILE_ROAD_BRIDGE_NS, draw_road_bridge(true));
    bank.put(TILE_ROAD_BRIDGE_EW, draw_road_bridge(false));
    // Exits 0x5 are north and south, 0xA east and west, 0x3 north and east.
    bank.put(TILE_TRACK_NS, draw_track(0x5));
    bank.put(TILE_TRACK_EW, draw_track(0xA));
    bank.put(TILE_TRACK_CORNER, draw_track(0x3));

    // Animations.
    for (int k = 0; k < FLAME_FRAMES; ++k) bank.put(TILE_FLAME_FIRST + k, draw_flame(k));
    // The traveller and convoy pictures are put before the map is read, so that intern finds their
    // numbers in use.
    bank.put_picture(TILE_TRAVELLER_FIRST, draw_traveller());
    bank.put_picture(TILE_CONVOY_A_NS, draw_convoy_car(true, true));
    bank.put_picture(TILE_CONVOY_A_EW, draw_convoy_car(true, false));
    bank.put_picture(TILE_CONVOY_B_NS, draw_convoy_car(false, true));
    bank.put_picture(TILE_CONVOY_B_EW, draw_convoy_car(false, false));

    // The site.
    SiteMap m = read_site_map(art_dir);
    Plant plant;
    plant.table.assign(MAP_CELLS, TILE_PLAIN_GROUND);
    // Cells are stored row after row. There is no range check: single cells come from the loops,
    // and blocks are compared with the map before they are written.
    auto set_cell = [&](int c, int r, int tile) {
        plant.table[static_cast<std::size_t>(r * MAP_COLUMNS + c)] = static_cast<std::uint16_t>(tile);
    };
    Water water{m};
    // Marks the cells of blocks already handled. The scan runs row by row, so a block is met first
    // at its top left cell and skipped from then on.
    std::vector<bool> done(MAP_CELLS, false);
    for (int r = 0; r < MAP_ROWS; ++r)
        for (int c = 0; c < MAP_COLUMNS; ++c) {
            if (done[static_cast<std::size_t>(r * MAP_COLUMNS + c)]) continue;
            const char ch = m.at(c, r);
            auto where = [&] { return " at column " + std::to_string(c) + ", row " + std::to_string(r); };
            if (int g = ground_of(ch); g >= 0 || ch == '~') {
                // Diagonal neighbours count as well, because the water field in a cell also blends
                // in the cells at its corners.
                bool near_other = false;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        char n = m.at(c + dc, r + dr);
                        if (n != '\0' && is_water(n) != (ch == '~')) near_other = true;
                    }
                int tile = ch == '~' ? TILE_WATER : g;
                if (near_other && ch != 'x') {
                    int land = g;
                    if (ch == '~') {
                        // A water cell has no ground of its own for the dry side. It takes the
                        // last suitable kind found among its neighbours, or 10 if there is none.
                        land = 10;
                        for (int dr = -1; dr <= 1; ++dr)
                            for (int dc = -1; dc <= 1; ++dc)
                                if (int lg = ground_of(m.at(c + dc, r + dr)); lg >= 0 && lg != 11) land = lg;
                    }
                    bool has_water = false, has_land = false;
                    Canvas t = bank_tile(water, c, r, land, has_water, has_land);
                    // Only a cell with both water and land needs a tile of its own; the others go
                    // back to the shared plain tiles.
                    if (has_water && has_land) tile = bank.intern(t);
                    else tile = has_water ? TILE_WATER : land;
                }
                // A bund cell that became a shore tile keeps its shore, and gets no wall drawn
                // over it.
                if (ch == ';' && tile == 12) tile = bund_edge(bank, m, c, r);
                set_cell(c, r, tile);
                continue;
            }
            if (ch == '#') {
                // Ground 'x' also joins, so a road that ends at such a cell has an exit towards
                // it.
                int tile = road_tile_for(exits_of(m, c, r, [](char n) { return is_road(n) || n == 'x'; }));
                if (tile < 0) throw std::runtime_error("site_map.txt: road without a way through" + where());
                set_cell(c, r, tile);
                continue;
            }
            if (ch == '%') {
                int e = exits_of(m, c, r, [](char n) { return is_road(n) || n == 'x'; });
                // The bridge is drawn for a straight road only, so bends and junctions under pipes
                // are refused.
                if (e != 0x5 && e != 0xA) throw std::runtime_error("site_map.txt: pipe bridge off a straight road" + where());
                set_cell(c, r, e == 0x5 ? TILE_ROAD_BRIDGE_NS : TILE_ROAD_BRIDGE_EW);
                continue;
            }
            if (ch == 'r') {
                // The loading rack 'l' counts as more track, which lets a line end there without a
                // buffer piece.
                int e = exits_of(m, c, r, [](char n) { return n == 'r' || n == 'l'; });
                int tile = e == 0x5 ? TILE_TRACK_NS : e == 0xA ? TILE_TRACK_EW : e == 0x3 ? TILE_TRACK_CORNER : -1;
                if (tile < 0) throw std::runtime_error("site_map.txt: track that is not straight or a north-east bend" + where());
                set_cell(c, r, tile);
                continue;
            }
            if (ch == '=') {
                int e = exits_of(m, c, r, [](char n) { return n == '=' || n == '%'; });
                if (__builtin_popcount(static_cast<unsigned>(e)) < 2) {
                    // A pipe's end runs into the plant item beside it.
                    static const int dc[4] = {0, 1, 0, -1}, dr[4] = {-1, 0, 1, 0};
                    for (int d = 0; d < 4; ++d) {
                        char n = m.at(c + dc[d], r + dr[d]);
                        // For example, a pipe to the west gives 8 and a tank to the east adds 2,
                        // so the end becomes a straight run of 10. Trees and jetties are no place
                        // for a pipe to end. Cells with two or more exits skip this step and do
                        // not connect to items they pass.
                        if (unit_entry(n) || (object_kind(n) && n != 'v' && n != 'j')) e |= 1 << d;
                    }
                }
                set_cell(c, r, bank.intern(draw_pipes(e)));
                continue;
            }
            // Units and objects: a block of one character of the kind's size.
            int w = 0, h = 0;
            Canvas pic;
            int entry = unit_entry(ch);
            const ObjectKind* kind = object_kind(ch);
            if (entry) {
                w = picture_table[entry].width / 16;
                h = picture_table[entry].height / 16;
            } else if (kind) {
                w = kind->w;
                h = kind->h;
            } else {
                throw std::runtime_error(std::string("site_map.txt: unknown character '") + ch + "'" + where());
            }
            // Checks the whole block before anything is drawn. A row "gggg" above another splits
            // into two tanks, at c and c + 2, while "ggg" fails at the third column. Off-map cells
            // read '\0' and fail too.
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    if (m.at(c + i, r + j) != ch || done[static_cast<std::size_t>((r + j) * MAP_COLUMNS + c + i)])
                        throw std::runtime_error(std::string("site_map.txt: '") + ch + "' is not a whole " +
                                                 std::to_string(w) + " x " + std::to_string(h) + " block" + where());
                    done[static_cast<std::size_t>((r + j) * MAP_COLUMNS + c + i)] = true;
                }
            if (entry) {
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i) set_cell(c + i, r + j, picture_table[entry].first_tile + j * w + i);
                continue;
            }
            int ground = ground_around(m, c, r, w, h);
            Canvas obj;
            switch (ch) {
                case 'g': obj = draw_tank(32, 32, LIGHT_GREY, RED, false); break;
                // The band colour follows the position: column 4, row 3 is odd and gives blue,
                // column 4, row 4 gives green. Moving a tank by one cell changes its colour.
                case 'p': obj = draw_tank(32, 32, LIGHT_GREY, (c + r) % 2 ? BLUE : DARK_GREEN, false); break;
                case 'c': obj = draw_tank(48, 48, GREY, BLACK, true); break;
                case 's': obj = draw_sphere_tank(); break;
                case 'h': obj = draw_helipad(); break;
                case 'l': obj = draw_loading_rack(); break;
                case 'f': obj = draw_flare(-1); break;
                case 'q': obj = draw_cooling_tower(-1); break;
                case 'k': obj = draw_beacon_stack(-1); break;
                case 'z': obj = draw_catalyst_hoppers(); break;
                // The shape is picked by a hash of the cell, so trees vary over the site but stay
                // the same from run to run.
                case 'v': obj = draw_tree(static_cast<int>(hash2(c, r, 1) % 6)); break;
                case 'j': obj = draw_jetty(); break;
                case 'a': case 'd': case 'm': case 'u': case 'i': case 't': obj = draw_equipment(ch); break;
                default: obj = draw_building(ch, font); break;
            }
            Canvas full = on_ground(obj, ground);
            // Gasoline tanks use the picture-table tiles of the tank that can burn.
            bool fixed_tank = ch == 'g';
            // The factor 2 is the width of the tank in tiles. Other objects are cut up and
            // interned, so equal pieces of equal objects share numbers.
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    set_cell(c + i, r + j,
                             fixed_tank ? picture_table[PIC_GASOLINE_TANK].first_tile + j * 2 + i
                                        : bank.intern(full.crop(i * 16, j * 16, 16, 16)));
        }

    // Flickering spots: each frame is the spot's own picture in another state.
    auto ground_at = [&](int px, int py, int w, int h) { return ground_around(m, px / 16, py / 16, w, h); };
    // The frames go to their reserved numbers and are drawn on the same ground as the resting
    // object, so that only the moving part differs from the tile on the map.
    for (int k = 0; k < FLICKER_FRAMES; ++k) {
        const Point a = flicker_a_cells[0];
        bank.put(TILE_FLICKER_A_FIRST + k, on_ground(draw_flare(k), ground_at(a.x, a.y, 1, 4)).crop(0, 0, 16, 16));
        const auto& g0 = flicker_b_groups[0];
        // Column 56, row 35 is taken as the top left cell of the crude unit, and must follow if
        // the unit moves in the site map. A spot at x = 912 is in column 57, so column 1 of the
        // picture.
        int col = (g0.at.x / 16) - 56, row = (g0.at.y / 16) - 35;  // inside the crude unit's picture
        bank.put(g0.first_tile + k, draw_crude_unit(font, k).crop(col * 16, row * 16, 16, 16));
        const auto& g1 = flicker_b_groups[1];
        Canvas tower = on_ground(draw_cooling_tower(k), ground_at(g1.at.x, g1.at.y, 2, 3));
        // Just the top row of the tower is cut out, because the plume is what changes and the
        // shell starts at pixel row 16.
        for (int j = 0; j < g1.width; ++j) bank.put(g1.first_tile + g1.width * k + j, tower.crop(16 * j, 0, 16, 16));
        const auto& g2 = flicker_b_groups[2];
        bank.put(g2.first_tile + k, on_ground(draw_beacon_stack(k), ground_at(g2.at.x, g2.at.y, 1, 4)).crop(0, 0, 16, 16));
    }

    // Every tile number up to the last one used exists; gaps stay plain ground.
    Canvas plain(16, 16);
    ground_texture(plain, 11, 0, 0);
    // Has to come after the last put, since it treats whatever is still unused as a gap.
    for (std::size_t n = 0; n < bank.tiles.size(); ++n)
        if (!bank.used[n]) bank.tiles[n] = plain;
    plant.tiles = bank.tiles;
    return plant;
}

}  // namespace bh::assetgen
