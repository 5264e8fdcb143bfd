// The "Operating Expense Budget": the fixed statement with ten value fields
// over the requested amounts and funding levels kept in the refinery record.
// Changes are stored as they are typed; there is no cancel.
#include <cstddef>
#include <cstdint>

#include "gfx/draw.h"
#include "plan/reports.h"
#include "sim/model.h"
#include "ui/controls.h"
#include "ui/fields.h"

namespace bh {

namespace {

constexpr int BUDGET_FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;
constexpr int BUDGET_COLOUR = 12;

// Fills the shared field table: for each item its requested amount (32 bits,
// 5 characters) and its funding level (16 bits, 3 characters), at the places
// the page gives them.
void add_budget_fields(RefineryRecord* root, const ReportPage& page) {
    form_clear();
    auto* bytes = reinterpret_cast<std::uint8_t*>(root);
    for (std::size_t i = 0; i < page.fields.size(); ++i) {
        const PageField& f = page.fields[i];
        const std::size_t item = i / 2;
        if (i % 2 == 0)
            form_add(f.x, f.y, f.width,
                     bytes + offsetof(RefineryRecord, budget_requested) + 4 * item, FIELD_INT32);
        else
            form_add(f.x, f.y, f.width, bytes + offsetof(RefineryRecord, budget_funding) + 2 * item,
                     FIELD_INT16);
    }
}

int budget_handler(Window* w, int message, int a, int b) {
    if (message != MSG_DRAW && message != MSG_CLICK && message != MSG_REDRAW)
        return win_default_handler(w, message, a, b);
    win_set_origin(w, ORIGIN_CONTENT);
    const ReportPage page = budget_page(BUDGET_OPERATING);
    draw_page(w, page);
    if (RefineryRecord* root = the_refinery()) {
        add_budget_fields(root, page);
        // Esc and a press outside every field stay queued for the window.
        edit_form(w, form_fields, form_field_count);
    }
    hit_flag = 0;
    return 0;
}

}  // namespace

void operating_budget_open() {
    const ReportPage page = budget_page(BUDGET_OPERATING);
    Window* w = win_create(BUDGET_FLAGS, BUDGET_NAMES[BUDGET_OPERATING], BUDGET_COLOUR,
                           &budget_handler, 0, 0, 16, 16);
    win_set_margins(w, 0, 0, 0, 0);
    win_centre(w, page.width, page.height);
    win_run_modal(w);
}

}  // namespace bh
