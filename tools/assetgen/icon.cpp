// The desktop icon: an oil drum with an oil drop on its front, on a clear
// ground, drawn afresh at each size it is installed in. The shapes are laid
// out in pixels of that size (edges that should be crisp fall on whole
// pixels), each pixel is sampled 8 by 8 so curves come out smooth, and the
// detail grows with the size: at 16 pixels the drum, its lid and two hoops;
// from 32 the drop and the bung; from 64 shading, the hoops' curve and the
// drop's shine; from 128 rivets on the hoops.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "assets.h"
#include "base/png_write.h"
#include "base/safe_file.h"

namespace bh::assetgen {

namespace {

struct Colour3 {
    double r, g, b;
};

Colour3 mix(Colour3 a, Colour3 b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The icon's own colours: the red of the drum, its darker hoops, the steel of
// the lid and an oil black.
constexpr Colour3 OUTLINE{40, 16, 18};
constexpr Colour3 DRUM{196, 48, 42};
constexpr Colour3 DRUM_LIGHT{236, 104, 84};
constexpr Colour3 DRUM_DARK{126, 26, 30};
constexpr Colour3 HOOP{98, 20, 24};
constexpr Colour3 LID{214, 200, 190};
constexpr Colour3 LID_DARK{150, 132, 126};
constexpr Colour3 OIL{24, 20, 22};
constexpr Colour3 SHINE{170, 170, 190};

// A layer: where it covers (pixel coordinates of the icon) and its colour
// there. Later layers lie over earlier ones.
struct Layer {
    std::function<bool(double, double)> covers;
    std::function<Colour3(double, double)> colour;
};

bool in_ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// The drum's outline at a given inset: a box with elliptical top and bottom.
struct Drum {
    double left, right, top, bottom, cap;  // cap: half the height of the lid's ellipse
    bool boxy = false;                     // too small for round ends: a box with its corners cut
    double cx() const { return (left + right) / 2; }
    double rx() const { return (right - left) / 2; }
    bool covers(double x, double y, double inset) const {
        const double l = left + inset, r = right - inset;
        if (x < l || x > r) return false;
        if (boxy) {
            const double t = top + inset, b = bottom - inset;
            if (y < t || y > b) return false;
            return !((x < l + 1 || x > r - 1) && (y < t + 1 || y > b - 1));
        }
        const double rx_in = (r - l) / 2, ry_in = std::max(0.5, cap - inset / 2);
        if (y >= top + cap && y <= bottom - cap) return true;
        return in_ellipse(x, y, cx(), top + cap, rx_in, ry_in) ||
               in_ellipse(x, y, cx(), bottom - cap, rx_in, ry_in);
    }
    // How far down the front of the drum a line at height `y` of its middle
    // sits at column `x`, for hoops that follow the round of the drum.
    double bulge(double x) const {
        const double d = std::clamp((x - cx()) / rx(), -1.0, 1.0);
        return cap * std::sqrt(1.0 - d * d);
    }
};

std::vector<Layer> icon_layers(int size) {
    const double s = size;
    const double unit = s / 16.0;
    const double line = std::max(1.0, std::round(s / 32.0));  // outline thickness
    Drum drum;
    drum.left = std::round(2.5 * unit);
    drum.right = s - drum.left;
    drum.top = std::round(0.5 * unit);
    drum.bottom = s - std::round(0.5 * unit);
    drum.boxy = size < 32;
    drum.cap = drum.boxy ? 1.0 : std::round(1.6 * unit);
    const bool shaded = size >= 64;
    const double body_top = drum.top + drum.cap, body_bottom = drum.bottom - drum.cap;
    const double third = (body_bottom - body_top) / 3;
    const double hoop = std::max(1.0, std::round(unit * 0.9));

    std::vector<Layer> layers;
    layers.push_back({[=](double x, double y) { return drum.covers(x, y, 0); },
                      [](double, double) { return OUTLINE; }});
    // The drum's side, lit from the upper left.
    layers.push_back({[=](double x, double y) { return drum.covers(x, y, line); },
                      [=](double x, double) {
                          const double t = (x - drum.left) / (drum.right - drum.left);
                          if (!shaded) return t < 0.3 ? DRUM_LIGHT : t > 0.78 ? DRUM_DARK : DRUM;
                          const double light = std::exp(-std::pow((t - 0.3) / 0.16, 2));
                          const Colour3 base = t > 0.5 ? mix(DRUM, DRUM_DARK, (t - 0.5) * 2) : DRUM;
                          return mix(base, DRUM_LIGHT, light * 0.85);
                      }});
    // Two hoops round the drum, a third and two thirds of the way down.
    for (int k = 1; k <= 2; ++k) {
        const double y0 = std::round(body_top + third * k - hoop / 2);
        layers.push_back({[=](double x, double y) {
                              if (!drum.covers(x, y, line)) return false;
                              const double yy = y - (shaded ? drum.bulge(x) * 0.6 : 0);
                              return yy >= y0 && yy < y0 + hoop;
                          },
                          [](double, double) { return HOOP; }});
        if (size >= 128) {  // rivets along each hoop
            for (int i = -2; i <= 2; ++i) {
                const double rx = drum.cx() + i * drum.rx() * 0.38;
                const double ry = y0 + hoop / 2 + drum.bulge(rx) * 0.6;
                layers.push_back({[=](double x, double y) {
                                      return in_ellipse(x, y, rx, ry, hoop * 0.32, hoop * 0.32);
                                  },
                                  [](double, double) { return DRUM_LIGHT; }});
            }
        }
    }
    // The lid: its rim in the outline colour, the steel inside (at the
    // smallest size a bright line under the top edge).
    if (drum.boxy) {
        layers.push_back({[=](double x, double y) {
                              return y >= drum.top + line && y < drum.top + 2 * line &&
                                     x >= drum.left + 2 * line && x < drum.right - 2 * line;
                          },
                          [](double, double) { return LID; }});
    } else {
        layers.push_back({[=](double x, double y) {
                              return in_ellipse(x, y, drum.cx(), drum.top + drum.cap,
                                                drum.rx() - line,
                                                std::max(0.5, drum.cap - line / 2));
                          },
                          [](double, double) { return OUTLINE; }});
        layers.push_back({[=](double x, double y) {
                              return in_ellipse(x, y, drum.cx(), drum.top + drum.cap,
                                                drum.rx() - 2 * line,
                                                std::max(0.5, drum.cap - line));
                          },
                          [=](double x, double) {
                              return shaded && x > drum.cx() + drum.rx() * 0.25 ? LID_DARK : LID;
                          }});
    }
    if (size >= 32) {
        // The bung, to the right on the lid.
        const double bx = drum.cx() + drum.rx() * 0.45, by = drum.top + drum.cap;
        layers.push_back({[=](double x, double y) {
                              return in_ellipse(x, y, bx, by, unit * 1.1, drum.cap * 0.42);
                          },
                          [](double, double) { return OUTLINE; }});
        // The drop of oil on the front, between the hoops.
        const double dcx = drum.cx() - unit * 0.2;
        const double dr = std::max(1.6, third * 0.3);
        const double dcy = body_top + third * 1.5 + dr * 0.55;
        const double tip = dcy - dr * 2.1;
        auto in_drop = [=](double x, double y, double grow) {
            if (in_ellipse(x, y, dcx, dcy, dr + grow, dr + grow)) return true;
            if (y < tip - grow || y > dcy) return false;
            // The sides run from the tip down to the circle's widest point.
            const double half = (dr + grow) * (y - (tip - grow)) / (dcy - (tip - grow));
            return std::abs(x - dcx) <= half;
        };
        if (size >= 64)
            layers.push_back({[=](double x, double y) { return in_drop(x, y, line * 0.8); },
                              [](double, double) { return DRUM_LIGHT; }});
        layers.push_back({[=](double x, double y) { return in_drop(x, y, 0); },
                          [](double, double) { return OIL; }});
        if (size >= 64)
            layers.push_back({[=](double x, double y) {
                                  return in_ellipse(x, y, dcx - dr * 0.4, dcy - dr * 0.25,
                                                    dr * 0.18, dr * 0.34);
                              },
                              [](double, double) { return SHINE; }});
    }
    return layers;
}

}  // namespace

std::vector<std::uint32_t> build_icon(int size) {
    const std::vector<Layer> layers = icon_layers(size);
    constexpr int SAMPLES = 8;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0;
            int hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const double px = x + (sx + 0.5) / SAMPLES, py = y + (sy + 0.5) / SAMPLES;
                    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
                        if (!it->covers(px, py)) continue;
                        const Colour3 c = it->colour(px, py);
                        r += c.r, g += c.g, b += c.b;
                        ++hits;
                        break;
                    }
                }
            if (hits == 0) continue;  // clear
            auto channel = [&](double sum) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(sum / hits), 0L, 255L));
            };
            const auto alpha =
                static_cast<std::uint32_t>(std::lround(255.0 * hits / (SAMPLES * SAMPLES)));
            out[static_cast<std::size_t>(y) * size + x] =
                alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    return out;
}

bool write_icon_source(const std::string& path, int size) {
    const std::vector<std::uint32_t> px = build_icon(size);
    std::string text =
        "// Written by assetgen: the window's icon, 0xAARRGGBB row by row.\n"
        "#include \"host/sdl/window_icon.h\"\n\n"
        "namespace bh {\n\n"
        "const int WINDOW_ICON_SIZE = " +
        std::to_string(size) +
        ";\n"
        "const std::uint32_t WINDOW_ICON[] = {\n";
    char word[16];
    for (std::size_t i = 0; i < px.size(); ++i) {
        std::snprintf(word, sizeof word, "0x%08xu,", static_cast<unsigned>(px[i]));
        text += word;
        text += (i % 8 == 7) ? "\n" : " ";
    }
    text += "};\n\n}  // namespace bh\n";
    return write_file_replacing(path, text.data(), text.size());
}

bool write_icon_ico(const std::string& path) {
    // An .ico holding a PNG for each size (Windows reads PNG entries since
    // Vista); the header and directory are little-endian.
    std::vector<std::vector<std::uint8_t>> pngs;
    for (int size : icon_sizes()) {
        const std::vector<std::uint32_t> px = build_icon(size);
        pngs.emplace_back();
        if (!encode_png(px.data(), size, size, true, pngs.back())) return false;
    }
    Bytes out;
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::size_t v) {
        u16(static_cast<unsigned>(v & 0xFFFF));
        u16(static_cast<unsigned>(v >> 16));
    };
    u16(0), u16(1), u16(static_cast<unsigned>(pngs.size()));
    std::size_t offset = 6 + 16 * pngs.size();
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        const int size = icon_sizes()[i];
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // 0 means 256
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        out.push_back(0), out.push_back(0);  // no palette
        u16(1), u16(32);                     // planes, bits per pixel
        u32(pngs[i].size());
        u32(offset);
        offset += pngs[i].size();
    }
    for (const auto& p : pngs) out.insert(out.end(), p.begin(), p.end());
    return write_file_replacing(path, out.data(), out.size());
}

}  // namespace bh::assetgen
