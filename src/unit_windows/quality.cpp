/*
 * Paints the quality part of the recipe dialog: a line of figures for each component, and below
 * them a block of result boxes. Each result box is filled before its text is written, so the block
 * can be repainted alone after a percentage changes. The required figures follow the working
 * recipe's grade, while the actual ones come from the percentages passed in, so edits not yet
 * stored in the recipe already count.
 */
#include "unit_windows/quality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/draw.h"
#include "system/message_format.h"
#include "units/blend_quality.h"

namespace bh {

namespace {

constexpr int FILL = 12;
constexpr int TEXT = 0;

// A value written on a fresh box. Each box reaches as far as the row leaves
// room (to the next heading or the list's frame), and a number is written
// no wider than its box, so a redraw leaves nothing of an earlier, longer one.
struct ResultBox {
    int x1, y1, x2, y2;
    int tx, ty;
};
constexpr ResultBox TOTAL_BOX{128, 224, 208, 240, 136, 228};
constexpr ResultBox SPEC_OCTANE_BOX{208, 256, 288, 272, 208, 260};
constexpr ResultBox SPEC_RVP_BOX{296, 256, 360, 272, 296, 260};
constexpr ResultBox ACTUAL_OCTANE_BOX{208, 272, 288, 288, 208, 276};
constexpr ResultBox ACTUAL_RVP_BOX{296, 272, 360, 288, 296, 276};
constexpr ResultBox OCTANE_VERDICT_BOX{192, 288, 264, 304, 192, 292};
constexpr ResultBox RVP_VERDICT_BOX{288, 288, 360, 304, 288, 292};

void draw_box_text(Window* w, const ResultBox& b, const char* text) {
    draw_fill(w, b.x1, b.y1, b.x2, b.y2, FILL);
    draw_text(w, b.tx, b.ty, text, TEXT);
}

void draw_box_number(Window* w, const ResultBox& b, const char* format, double v) {
    // Room is counted in 8-pixel characters from where the text starts, not from the box's left
    // edge: TOTAL_BOX gives (208 - 136) / 8 = 9.
    const auto room = static_cast<std::size_t>((b.x2 - b.tx) / 8);
    draw_box_text(w, b, number_fitting(format, v, room).c_str());
}

// Without a refinery or a working recipe the grade falls back to 0.
int working_grade() {
    const RefineryRecord* r = the_refinery();
    const Recipe* recipe = r ? get(r->working_recipe) : nullptr;
    return recipe ? recipe->grade : 0;
}

}  // namespace

int component_name_column() {
    std::size_t longest = 0;
    for (const Fraction& f : working_components()) {
        const Material* m = get(f.material);
        if (m) longest = std::max(longest, std::strlen(text(m->name)));
    }
    // A longest name of 10 characters gives (10 + 2) * 8 = 96 pixels; with no readable material
    // the column is 16.
    return static_cast<int>(longest + 2) * 8;
}

void draw_component_row(Window* w, int i, Ref<Material> material, int name_column) {
    const Material* m = get(material);
    if (!m) return;
    // Row 0 lands at y = 82, two pixels below the top of the editor's percentage field for the
    // same index.
    const int y = 16 * (i + 5) + 2;
    char buf[32];
    draw_text(w, 32, y, text(m->name), m->colour);
    std::snprintf(buf, sizeof buf, "%5.1f", static_cast<double>(m->octane));
    draw_text(w, 32 + name_column + 64, y, buf, m->colour);
    std::snprintf(buf, sizeof buf, "%5.1f", static_cast<double>(m->rvp));
    draw_text(w, 32 + name_column + 152, y, buf, m->colour);
}

void draw_result_rows(Window* w, std::span<const double> percentages) {
    // The caller may be in the middle of a click pass, so drawing is forced here and the caller's
    // mode is put back at the end.
    const int mode = paint_mode;
    paint_mode = PAINT_DRAW;
    hit_flag = 0;

    double total = 0;
    for (double p : percentages) total += p;
    draw_box_number(w, TOTAL_BOX, "%6.2f", total);

    const ProductSpec required = spec_for_grade(working_grade());
    draw_box_number(w, SPEC_OCTANE_BOX, "%5.1f", required.octane);
    draw_box_number(w, SPEC_RVP_BOX, "%5.1f", required.rvp);

    const BlendQuality q = blend_quality(percentages);
    draw_box_number(w, ACTUAL_OCTANE_BOX, "%5.1f", q.octane);
    draw_box_number(w, ACTUAL_RVP_BOX, "%5.1f", q.rvp);
    // The verdicts receive the unrounded values, not the one-decimal figures shown in the boxes.
    draw_box_text(w, OCTANE_VERDICT_BOX, verdict_text(octane_verdict(required.octane, q.octane)));
    draw_box_text(w, RVP_VERDICT_BOX, verdict_text(rvp_verdict(required.rvp, q.rvp)));

    paint_mode = mode;
    hit_flag = 0;
}

}  // namespace bh
