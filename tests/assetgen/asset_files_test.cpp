// The data files written by the build: sizes, formats and what they show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>

#include "asset_reader.h"
#include "sim/default_refinery.h"
#include "sim/model.h"
#include "store/store.h"
#include "support/platform.h"
#include "support/png_read.h"
#include "support/test_host.h"
#include "ui/controls.h"
#include "unit_windows/unit_window.h"
#include "units/unit_routines.h"

namespace bh::test::assets {
namespace {

TEST(AssetFiles, EveryFileHasItsExactSize) {
    const std::map<std::string, std::size_t> sizes = {
        {"barhav.pal", 48},    {"barhav.fnt", 5120},  {"barhav.ttl", 153600}, {"barhav.tbl", 16000},
        {"bhchop.spr", 8192},  {"bhtruck.spr", 1024},
    };
    for (const auto& [name, size] : sizes) EXPECT_EQ(load(name).size(), size) << name;
    // The small helicopter's mask lies 64 bytes after its single 32-byte frame.
    EXPECT_GE(load("bhchop4.spr").size(), 64u + 32u);
    // Tile sets: whole 16 x 16 tiles, and one 4 x 4 tile for every large one.
    auto big = load("barhav16.til"), small = load("barhav4.til"), win = load("barhav.til");
    ASSERT_FALSE(big.empty());
    EXPECT_EQ(big.size() % 128, 0u);
    EXPECT_EQ(small.size(), big.size() / 128 * 8);
    EXPECT_EQ(win.size() % 128, 0u);
    EXPECT_GE(win.size() / 128, 12u);
}

TEST(AssetFiles, ConfigurationChoosesVga) {
    auto cfg = load("barhav.cfg");
    ASSERT_FALSE(cfg.empty());
    EXPECT_EQ(cfg[0], 'v');
}

TEST(AssetFiles, PaletteKeepsItsRoles) {
    auto pal = load("barhav.pal");
    ASSERT_EQ(pal.size(), 48u);
    struct C { int r, g, b; };
    std::vector<C> c;
    for (int i = 0; i < 16; ++i) {
        c.push_back({pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2]});
        EXPECT_LE(std::max({c[i].r, c[i].g, c[i].b}), 63) << "entry " << i;
    }
    auto lum = [&](int i) { return c[i].r * 3 + c[i].g * 6 + c[i].b; };
    auto greyish = [&](int i) { return std::max({c[i].r, c[i].g, c[i].b}) - std::min({c[i].r, c[i].g, c[i].b}) <= 4; };
    EXPECT_EQ(lum(0), 0);                        // black
    EXPECT_EQ(lum(15), 63 * 10);                 // white
    for (int i : {8, 12, 13}) EXPECT_TRUE(greyish(i)) << i;
    EXPECT_GT(lum(12), lum(8));                  // dialog fill lighter than grey
    EXPECT_GT(lum(8), lum(13));                  // inner shadow darker than grey
    EXPECT_GT(c[4].r, 2 * c[4].g);               // a red that reads as a warning
    EXPECT_GT(c[4].r, 2 * c[4].b);
    EXPECT_GT(c[4].r, 40);
    std::set<std::tuple<int, int, int>> distinct;
    for (const auto& e : c) distinct.insert({e.r, e.g, e.b});
    EXPECT_EQ(distinct.size(), 16u);
}

// WCAG contrast of two palette entries as the display shows them (6-bit
// values scaled to 8 bits), from their relative luminance.
double contrast(const std::vector<std::uint8_t>& pal, int a, int b) {
    auto luminance = [&](int i) {
        double l = 0;
        const double weight[3] = {0.2126, 0.7152, 0.0722};
        for (int k = 0; k < 3; ++k) {
            const double v = (pal[static_cast<std::size_t>(3 * i + k)] & 63) * 255 / 63 / 255.0;
            l += weight[k] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every colour the game writes text in on a window's light fill stands at
// least 4.5 : 1 against it in the palette the build wrote: black, the colours
// of the default refinery's materials (their names in unit windows, planning
// screens and reports) and of its shown unit parameters, the dark grey of
// hints, and the headings of "Tank Status". Black title text on the title
// bars stays above 4.5 : 1.
TEST(AssetFiles, EveryTextColourReadsOnTheWindowFill) {
    const auto pal = load("barhav.pal");
    ASSERT_EQ(pal.size(), 48u);
    std::set<int> text_colours = {UW_BLACK, TANK_STATUS_EMERGENCY_COLOUR, TANK_STATUS_URGENT_COLOUR,
                                  13};
    unit_types_clear();
    register_unit_routines();
    new_scenario();
    store_for_each([&](std::uint32_t data, const ObjectHeader& h) {
        if (h.type == OBJ_MATERIAL) text_colours.insert(get(Ref<Material>{data})->colour & 15);
    });
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
        for (const UnitParameter& p : unit_params(u))
            if (p.flags & PRM_SHOWN) text_colours.insert(p.colour & 15);
    unit_types_clear();
    for (int c : {1, 2, 3, 4, 6, 8}) EXPECT_TRUE(text_colours.count(c)) << "a text colour: " << c;
    for (int c : text_colours)
        EXPECT_GE(contrast(pal, c, UW_BACKGROUND), 4.5) << "colour " << c << " on the fill";
    // The title bar's tile under the middle of the title text.
    const int title_fill = tile16(load("barhav.til"), TILE_TITLE_BAR).at(8, 8);
    EXPECT_GE(contrast(pal, UW_BLACK, title_fill), 4.5) << "black title text on the title bar";
}

TEST(AssetFiles, FontHasEveryPrintableCharacterAndTheCheckMark) {
    auto fnt = load("barhav.fnt");
    ASSERT_EQ(fnt.size(), 5120u);
    std::set<std::vector<std::uint8_t>> shapes;
    for (int ch = 32; ch <= 127; ++ch) {
        const std::size_t g = static_cast<std::size_t>(ch - 32) * 32;
        std::vector<std::uint8_t> rows(fnt.begin() + static_cast<long>(g), fnt.begin() + static_cast<long>(g + 8));
        // The four planes carry the same pattern, so text takes one colour.
        for (int p = 1; p < 4; ++p)
            for (int r = 0; r < 8; ++r) EXPECT_EQ(fnt[g + static_cast<std::size_t>(p * 8 + r)], rows[static_cast<std::size_t>(r)]) << ch;
        int bits = 0;
        for (auto b : rows) bits += __builtin_popcount(b);
        if (ch == 32) {
            EXPECT_EQ(bits, 0);
        } else {
            EXPECT_GT(bits, 0) << "character " << ch << " is blank";
            EXPECT_TRUE(shapes.insert(rows).second) << "character " << ch << " looks like another";
        }
        // One column is left free on the right so that text does not run together.
        for (auto b : rows) EXPECT_EQ(b & 0x01, 0) << ch;
    }
}

TEST(AssetFiles, TitlePictureIsAPicture) {
    auto ttl = load("barhav.ttl");
    ASSERT_EQ(ttl.size(), 153600u);
    std::map<int, int> count;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int c = 0;
            for (int p = 0; p < 4; ++p)
                if (ttl[static_cast<std::size_t>(y * 320 + p * 80 + x / 8)] & (0x80 >> (x % 8))) c |= 1 << p;
            ++count[c];
        }
    EXPECT_GE(count.size(), 8u);
    for (auto [c, n] : count) EXPECT_LT(n, 640 * 480 * 6 / 10) << "colour " << c << " fills most of the picture";
}

TEST(AssetFiles, WindowTilesAreDistinctDecorations) {
    auto win = load("barhav.til");
    ASSERT_GE(win.size(), 12u * 128);
    std::vector<Pixels> t;
    for (int n = 0; n < 12; ++n) t.push_back(tile16(win, n));
    // Close, title, zoom, size, up, vertical track, down, left, horizontal track, right.
    const int used[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11};
    for (int a : used)
        for (int b : used)
            if (a < b) {
                EXPECT_FALSE(t[static_cast<std::size_t>(a)] == t[static_cast<std::size_t>(b)]) << a << " " << b;
            }
    // The title bar piece is plain enough in rows 4 to 11 for black title text.
    for (int y = 4; y < 12; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_NE(t[1].at(x, y), 0);
    // Arrows point their way: the black triangle's tip lies on the arrow's side.
    auto black_centroid = [](const Pixels& p) {
        double sx = 0, sy = 0, n = 0;
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
                if (p.at(x, y) == 0) sx += x, sy += y, ++n;
        return std::pair{sx / n - 7.5, sy / n - 7.5};
    };
    // A triangle's centroid lies towards its base, away from the tip.
    EXPECT_GT(black_centroid(t[4]).second, 0);   // up: base below
    EXPECT_LT(black_centroid(t[7]).second, 0);   // down
    EXPECT_GT(black_centroid(t[8]).first, 0);    // left
    EXPECT_LT(black_centroid(t[11]).first, 0);   // right
}

// The direction from a sprite's centre to the centroid of the pixels of colour c.
std::pair<double, double> centroid_of(const SpriteFrame& f, int c) {
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < f.image.h; ++y)
        for (int x = 0; x < f.image.w; ++x)
            if (f.mask.at(x, y) == 15 && f.image.at(x, y) == c) sx += x + 0.5, sy += y + 0.5, ++n;
    return {n ? sx / n - f.image.w / 2.0 : 0, n ? sy / n - f.image.h / 2.0 : 0};
}

TEST(AssetFiles, SpritesFaceTheirHeadingsAndAreMasked) {
    const plant::SpriteFormat formats[] = {plant::SPRITE_HELICOPTER, plant::SPRITE_HELICOPTER_SMALL, plant::SPRITE_TRUCK};
    for (const auto& fm : formats) {
        auto file = load(fm.file);
        ASSERT_GE(file.size(), static_cast<std::size_t>(fm.mask_offset + 4 * fm.height * fm.width * fm.frames)) << fm.file;
        for (int f = 0; f < fm.frames; ++f) {
            auto fr = sprite_frame(file, f, fm.height, fm.width, fm.mask_offset);
            int covered = 0;
            for (std::size_t i = 0; i < fr.mask.px.size(); ++i) {
                // All four planes of a pixel are masked alike, and nothing is drawn outside the mask.
                EXPECT_TRUE(fr.mask.px[i] == 0 || fr.mask.px[i] == 15) << fm.file << " frame " << f;
                if (fr.mask.px[i] == 0) {
                    EXPECT_EQ(fr.image.px[i], 0) << fm.file << " frame " << f;
                }
                covered += fr.mask.px[i] != 0;
            }
            EXPECT_GT(covered, static_cast<int>(fr.mask.px.size()) / 5) << fm.file << " frame " << f;
            EXPECT_LT(covered, static_cast<int>(fr.mask.px.size())) << fm.file << " frame " << f;
        }
    }
    // The helicopter's cockpit (light cyan) is ahead of its centre in each of the
    // eight headings; the truck's red cab leads in each of its four.
    auto chop = load(plant::SPRITE_HELICOPTER.file);
    for (int h = 0; h < 8; ++h) {
        auto fr = sprite_frame(chop, h, 32, 4, 4096);
        auto [dx, dy] = centroid_of(fr, 11);
        double fx = std::sin(h * std::numbers::pi / 4), fy = -std::cos(h * std::numbers::pi / 4);
        EXPECT_GT(dx * fx + dy * fy, 2.0) << "heading " << h;
    }
    auto truck = load(plant::SPRITE_TRUCK.file);
    const int dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int h = 0; h < 4; ++h) {
        auto fr = sprite_frame(truck, h, 16, 2, 512);
        auto [dx, dy] = centroid_of(fr, 4);
        EXPECT_GT(dx * dirs[h][0] + dy * dirs[h][1], 3.0) << "heading " << h;
    }
}

// Reads a topic the way the help viewer does: the index, then bytes up to "###",
// counting lines by their carriage returns.
struct Topic {
    bool found = false;
    std::vector<std::string> lines;
};
Topic find_topic(const std::vector<std::uint8_t>& f, const std::string& name) {
    Topic t;
    auto u16 = [&](std::size_t at) { return f[at] | f[at + 1] << 8; };
    std::size_t at = 2;
    for (int n = u16(0); n > 0; --n) {
        int len = u16(at);
        std::string entry(f.begin() + static_cast<long>(at + 2), f.begin() + static_cast<long>(at + 2 + static_cast<std::size_t>(len)));
        at += 2 + static_cast<std::size_t>(len);
        std::size_t offset = f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<std::size_t>(f[at + 3]) << 24;
        at += 4;
        if (entry.c_str() != name) continue;
        t.found = true;
        std::string line;
        for (std::size_t p = offset; p < f.size(); ++p) {
            if (p + 2 < f.size() && f[p] == '#' && f[p + 1] == '#' && f[p + 2] == '#') break;
            if (f[p] == '\n') continue;
            if (f[p] == '\r') {
                t.lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(f[p]);
            }
        }
        break;
    }
    return t;
}

TEST(AssetFiles, HelpHasATopicForEveryUnitThatFitsTheViewer) {
    auto hlp = load("barhav.hlp");
    const char* const units[18] = {"Crude Unit", "FCC Unit", "Hydrocracker", "Alkylation Plant", "Catalytic Reformer",
                                   "Gasoline Blender", "Jet Hydrofiner", "Diesel Hydrofiner", "FCC Feed Hydrofiner",
                                   "Sulfur Plant", "Asphalt Plant", "Hydrogen Plant", "LCO Manifold", "H2 Compressor",
                                   "Residuum Manifold", "Jet Blender", "Diesel Blender", "Fuel Oil Blender"};
    ASSERT_GE(hlp.size(), 2u);
    EXPECT_EQ(hlp[0] | hlp[1] << 8, 18);
    for (const char* u : units) {
        Topic t = find_topic(hlp, u);
        ASSERT_TRUE(t.found) << u;
        EXPECT_GE(t.lines.size(), 4u) << u;
        EXPECT_LE(t.lines.size(), 10u) << u;
        for (const auto& l : t.lines) {
            EXPECT_LE(l.size(), 46u) << u << ": " << l;
            for (char ch : l) EXPECT_TRUE(ch >= 32 && ch <= 126) << u;
        }
        EXPECT_FALSE(t.lines.back().empty()) << u << " ends with a blank line";
    }
    EXPECT_FALSE(find_topic(hlp, "Tank").found);
}

// The help says what the game does: a full tank keeps taking its inflow
// and loses the excess; no unit is throttled by it.
TEST(AssetFiles, TheCrudeUnitsHelpSaysAFullTankLosesTheExcess) {
    const Topic t = find_topic(load("barhav.hlp"), "Crude Unit");
    ASSERT_TRUE(t.found);
    std::string text;
    for (const auto& l : t.lines) text += l + " ";
    EXPECT_EQ(text.find("throttle"), std::string::npos) << text;
    EXPECT_NE(text.find("what a full tank cannot hold is lost"), std::string::npos) << text;
}

// Every topic says what the game does. Each row: a claim the game's model
// contradicts, which must be gone, and what the model does instead.
TEST(AssetFiles, EveryHelpTopicAgreesWithTheModel) {
    struct Claim {
        const char* topic;
        const char* gone;
        const char* said;
    };
    const Claim claims[] = {
        // The unit runs on the crude charged; a chosen crude comes with the
        // crude tank's next purchase.
        {"Crude Unit", "chosen crude's assay", "comes with the next crude purchase"},
        // Which unit makes the most gasoline depends on the crude and the
        // flows; the FCC takes the whole of the FCC feed hydrofiner's product.
        {"FCC Unit", "main gasoline maker", "It cracks all the FCC feed hydrofiner makes"},
        // Its LCO comes from the LCO manifold, not from a tank.
        {"Hydrocracker", "Watch its feed tanks", "Watch the LGO tank that feeds it"},
        // Alkylate comes from the FCC's C3-C4 alone, and is made whether or
        // not the iC4 tank has any.
        {"Alkylation Plant", "keep its tank from running dry",
         "Joins the light olefins in the FCC unit's C3-C4"},
        // With AUTOFLOW on the recipe is not asked for; "On Spec" is an exact
        // match, "Give Away" any better value.
        {"Gasoline Blender", "still \"On Spec\"", "recipe not \"Off Spec\""},
        {"Gasoline Blender", "by the recipe you choose.", "With AUTOFLOW off it takes"},
        // A hydrofiner takes its hydrogen whatever the compressor has.
        {"Jet Hydrofiner", "Without hydrogen it cannot run", "never runs short"},
        // No tank between it and the FCC unit.
        {"FCC Feed Hydrofiner", "soon runs out", "runs exactly as hard as this unit"},
        // The sulfur follows the crude run, and sulfur has no price in the
        // reports.
        {"Sulfur Plant", "the more sulfur your units remove", "not the sour streams"},
        {"Sulfur Plant", "a product you can sell", "Sulfur earns nothing in the reports"},
        // The manifolds send on all they get, in the bars' proportions.
        {"LCO Manifold", "stays in the LCO tank", "all the LCO that arrives is sent on"},
        {"Residuum Manifold", "Residuum that neither takes piles up", "all of it is sent on"},
        // The simple blenders follow their tanks only with AUTOFLOW on.
        {"Jet Blender", "Its flows follow its inputs", "With AUTOFLOW off"},
        {"Diesel Blender", "Its flows follow its inputs", "With AUTOFLOW off"},
        // Heavy crude costs less than fuel oil fetches.
        {"Fuel Oil Blender", "less than crude costs", "less than gasoline, jet or diesel"},
    };
    const auto hlp = load("barhav.hlp");
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.topic);
        const Topic t = find_topic(hlp, c.topic);
        ASSERT_TRUE(t.found);
        std::string text;
        for (const auto& l : t.lines) text += l + " ";
        EXPECT_EQ(text.find(c.gone), std::string::npos) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
    }
}

TEST(AssetFiles, OutputIsTheSameOnEveryRun) {
    auto dir =
        std::filesystem::temp_directory_path() / ("bh_assetgen_" + std::to_string(process_id()));
    std::filesystem::create_directories(dir);
    std::string cmd = std::string("\"") + BH_ASSETGEN_EXE + "\" --art \"" + BH_ASSETGEN_ART + "\" --out \"" + dir.string() + "\"";
    ASSERT_EQ(run_shell(cmd), 0);
    for (const char* name :
         {"barhav.cfg", "barhav.pal", "barhav.fnt", "barhav.ttl", "barhav.til", "barhav16.til",
          "barhav4.til", "barhav.tbl", "bhchop.spr", "bhchop4.spr", "bhtruck.spr", "barhav.hlp",
          "1-first-barrel.chl", "6-the-planners-test.chl"}) {
        EXPECT_EQ(read_file(dir / name), read_file(run_dir() / name)) << name;
    }
    std::filesystem::remove_all(dir);
}

// The desktop icon at every installed size: square, on a clear ground (the
// corners and a good part of the picture see through, the middle does not),
// and drawn for its size rather than blown up from a smaller one, with more
// colours the larger it is.
TEST(AssetFiles, IconIsDrawnForEverySizeOnAClearGround) {
    std::map<int, Picture> icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        Picture& p = icon[size];
        p = read_png(run_dir() / ("barrelhaven-" + std::to_string(size) + ".png"));
        ASSERT_EQ(p.width, size);
        ASSERT_EQ(p.height, size);
        ASSERT_TRUE(p.alpha) << size;
        auto alpha = [&](int x, int y) { return p.at(x, y) >> 24; };
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(alpha(x, y), 0u) << size << " at " << x << "," << y;
        EXPECT_EQ(alpha(size / 2, size / 2), 255u) << size;
        const auto clear = std::count_if(p.pixels.begin(), p.pixels.end(),
                                         [](std::uint32_t v) { return v >> 24 == 0; });
        EXPECT_GT(clear, size * size / 5) << size;
        const std::set<std::uint32_t> colours(p.pixels.begin(), p.pixels.end());
        EXPECT_GE(colours.size(), size >= 128 ? 64u : 4u) << size;
    }
    EXPECT_EQ(read_png(run_dir() / "barrelhaven.png").pixels, icon[64].pixels);
    const std::pair<int, int> pairs[] = {{16, 32},  {16, 48},  {32, 64},
                                         {32, 128}, {32, 256}, {64, 128}};
    for (auto [small, large] : pairs) {
        const int k = large / small;
        int same = 0;
        for (int y = 0; y < large; ++y)
            for (int x = 0; x < large; ++x)
                same += icon[large].at(x, y) == icon[small].at(x / k, y / k);
        EXPECT_LT(same, large * large * 9 / 10) << large << " is " << small << " enlarged";
    }
}

TEST(AssetFiles, PreviewRendersTheWholePlant) {
    auto png = std::filesystem::temp_directory_path() /
               ("bh_preview_" + std::to_string(process_id()) + ".png");
    std::string cmd = std::string("\"") + BH_ASSETGEN_EXE + "\" --art \"" + BH_ASSETGEN_ART + "\" --preview \"" + png.string() + "\"";
    ASSERT_EQ(run_shell(cmd), 0);
    std::string bytes = read_file(png);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
               static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), plant::PICTURE_WIDTH);
    EXPECT_EQ(be32(20), plant::PICTURE_HEIGHT);
    std::filesystem::remove(png);
}

TEST(AssetFiles, BadArtIsRefusedWithAMessage) {
    auto dir =
        std::filesystem::temp_directory_path() / ("bh_badart_" + std::to_string(process_id()));
    std::filesystem::create_directories(dir / "art");
    std::filesystem::create_directories(dir / "out");
    for (const auto& e : std::filesystem::directory_iterator(BH_ASSETGEN_ART))
        std::filesystem::copy_file(e.path(), dir / "art" / e.path().filename());
    // A map row one cell short.
    std::string map = read_file(dir / "art" / "site_map.txt");
    auto at = map.find("\n", map.find("map:\n") + 5);
    map.erase(at - 1, 1);
    write_file(dir / "art" / "site_map.txt", map);
    std::string cmd = std::string("\"") + BH_ASSETGEN_EXE + "\" --art \"" + (dir / "art").string() + "\" --out \"" +
                      (dir / "out").string() + "\" 2>\"" + (dir / "err").string() + "\"";
    EXPECT_NE(run_shell(cmd), 0);
    EXPECT_NE(read_file(dir / "err").find("site_map.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "barhav.tbl"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bh::test::assets
