#include "plan/planning.h"

#include <algorithm>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "sim/model.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"

namespace bh {

namespace {

constexpr int FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;
constexpr int FILL = 12;
constexpr int TEXT = 0;
constexpr int FIRST_PICTURE = 115;

// What a screen draws besides its fields.
struct Screen {
    const char* title;
    int second_picture;
    void (*draw_labels)(Window* w);
    // The screen's own answer to its scroll bar's messages; null when it
    // has none.
    bool (*scroll)(Window* w, int message, int a) = nullptr;
};

// Colour of a material's label (black when the scenario lacks it).
int colour_of(Ref<Material> m) {
    const Material* p = get(m);
    return p ? p->colour : TEXT;
}

Ref<Material> product(int index) {
    const RefineryRecord* r = the_refinery();
    return r ? r->material_refs[index] : Ref<Material>::null();
}

// The field's value inside a material, or null (an empty field that stores
// nothing) when the material is missing.
void* rate_of(Ref<Material> m) {
    Material* p = get(m);
    return p ? static_cast<void*>(&p->rate) : nullptr;
}
void* price_of(Ref<Material> m) {
    Material* p = get(m);
    return p ? static_cast<void*>(&p->price) : nullptr;
}

// ---- Sales Forecast ------------------------------------------------------------------

constexpr int FORECAST_WIDTH = 464;
constexpr int FORECAST_HEIGHT = 288;

struct ProductRow {
    const char* label;
    int material;  // index into material_refs
    int y;         // of the fields; the label stands 4 lower
};
constexpr ProductRow FORECAST_ROWS[] = {
    {"LPG", MREF_C3, 112},
    {"Gasoline:  Premium ", MREF_PREM_GASO, 128},
    {"           Unleaded", MREF_REG_GASO, 144},
    {"Jet", MREF_JET_A, 160},
    {"Diesel", MREF_DIESEL, 176},
    {"Fuel Oil", MREF_FUEL_OIL, 192},
    {"Asphalt", MREF_ASPHALT, 208},
};
constexpr int FORECAST_DEMAND_X = 240;
constexpr int FORECAST_PRICE_X = 392;
constexpr int COMMENT_X = 112;
constexpr int COMMENT_Y = 240;
constexpr int COMMENT_WIDTH = 40;

void forecast_labels(Window* w) {
    draw_text(w, 32, 68, "Product                  Demand              Price", TEXT);
    draw_text(w, 32, 84, "                          MBPD               $/Bbl", TEXT);
    for (const ProductRow& row : FORECAST_ROWS)
        draw_text(w, 32, row.y + 4, row.label, colour_of(product(row.material)));
    draw_text(w, 32, COMMENT_Y + 4, "Comments:", TEXT);
}

void forecast_fields() {
    for (const ProductRow& row : FORECAST_ROWS) {
        const Ref<Material> m = product(row.material);
        form_add(FORECAST_DEMAND_X, row.y, 4, rate_of(m), FIELD_INT16);
        form_add(FORECAST_PRICE_X, row.y, 5, price_of(m), FIELD_DOUBLE);
    }
    RefineryRecord* r = the_refinery();
    form_add(COMMENT_X, COMMENT_Y, COMMENT_WIDTH, r ? r->forecast_comment : nullptr, FIELD_TEXT);
}

constexpr Screen FORECAST{"Sales Forecast", 125, &forecast_labels};

// ---- Feedstock/Supply Availabilities & Costs -----------------------------------------

constexpr int FEEDSTOCK_WIDTH = 464;
constexpr int FEEDSTOCK_AMOUNT_X = 288;
constexpr int FEEDSTOCK_COST_X = 392;
constexpr int UTILITY_X = 144;

constexpr int FEEDSTOCK_ROWS_Y = 112;  // the first crude's row
constexpr int FEEDSTOCK_NAME_X = 48;
// The content height without any crude row.
constexpr int FEEDSTOCK_BASE_HEIGHT = 240;
constexpr int TITLE_HEIGHT = 16;

// Which crudes the crude rows show: all of them when they fit, else a run of
// them under the window's scroll bar.
RowScroll g_crude_rows;

std::span<Ref<Material>> all_crudes() {
    const RefineryRecord* r = the_refinery();
    return r ? list_items(r->crudes) : std::span<Ref<Material>>{};
}

std::span<Ref<Material>> listed_crudes() {
    const std::span<Ref<Material>> all = all_crudes();
    const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(std::max(g_crude_rows.first, 0)), all.size());
    const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(std::max(g_crude_rows.shown, 0)), all.size() - first);
    return all.subspan(first, shown);
}

// The y of the first row below the crudes.
int feedstock_end(int rows) {
    return FEEDSTOCK_ROWS_Y + 16 * rows;
}

int crude_row_y(int row) {
    return FEEDSTOCK_ROWS_Y + 16 * row;
}

void draw_crude_names(Window* w) {
    const std::span<Ref<Material>> crudes = listed_crudes();
    for (std::size_t i = 0; i < crudes.size(); ++i) {
        const Material* m = get(crudes[i]);
        draw_text(w, FEEDSTOCK_NAME_X, crude_row_y(static_cast<int>(i)) + 4, m ? text(m->name) : "",
                  TEXT);
    }
}

void feedstock_labels(Window* w) {
    draw_text(w, 32, 68, "Type                           Amount        Cost", TEXT);
    draw_text(w, 32, 84, "                                MBPD         $/Bbl", TEXT);
    draw_text(w, 32, 100, "Crude", TEXT);
    draw_crude_names(w);
    const int e = feedstock_end(g_crude_rows.shown);
    draw_text(w, 32, e + 20, "MTBE", TEXT);
    draw_text(w, 32, e + 36, "iC4", TEXT);
    draw_text(w, 32, e + 68, "Natural Gas         $/MM BTU", TEXT);
    draw_text(w, 32, e + 84, "Fuel Gas            $/MM/BTU", TEXT);
    draw_text(w, 32, e + 100, "Electricity         $/KWH", TEXT);
}

void crude_row_keys(Window* w, int* answer, int index);

void feedstock_fields() {
    const std::span<Ref<Material>> crudes = listed_crudes();
    for (std::size_t i = 0; i < crudes.size(); ++i) {
        const int y = crude_row_y(static_cast<int>(i));
        form_add(FEEDSTOCK_AMOUNT_X, y, 4, rate_of(crudes[i]), FIELD_INT16, &crude_row_keys);
        form_add(FEEDSTOCK_COST_X, y, 5, price_of(crudes[i]), FIELD_DOUBLE, &crude_row_keys);
    }
    const int e = feedstock_end(static_cast<int>(crudes.size()));
    form_add(FEEDSTOCK_AMOUNT_X, e + 16, 4, rate_of(product(MREF_MTBE)), FIELD_INT16);
    form_add(FEEDSTOCK_COST_X, e + 16, 5, price_of(product(MREF_MTBE)), FIELD_DOUBLE);
    form_add(FEEDSTOCK_AMOUNT_X, e + 32, 4, rate_of(product(MREF_IC4)), FIELD_INT16);
    form_add(FEEDSTOCK_COST_X, e + 32, 5, price_of(product(MREF_IC4)), FIELD_DOUBLE);
    form_add(UTILITY_X, e + 64, 5, price_of(product(MREF_NATURAL_GAS)), FIELD_DOUBLE);
    RefineryRecord* r = the_refinery();
    form_add(UTILITY_X, e + 80, 5, r ? &r->fuel_gas_price : nullptr, FIELD_DOUBLE);
    form_add(UTILITY_X, e + 96, 5, r ? &r->electricity_price : nullptr, FIELD_DOUBLE);
}

// After the crude rows moved: the fields follow the crudes now shown, and the
// rows are drawn again at once (the form may be running: a repaint would
// start it over).
void show_crude_rows(Window* w) {
    form_clear();
    feedstock_fields();
    const int saved_mode = paint_mode;
    win_set_origin(w, ORIGIN_CONTENT);
    paint_mode = PAINT_DRAW;
    hit_flag = 0;
    draw_fill(w, FEEDSTOCK_NAME_X, FEEDSTOCK_ROWS_Y, win_content_size(w).width,
              feedstock_end(g_crude_rows.shown), FILL);
    draw_crude_names(w);
    for (int i = 0; i < 2 * static_cast<int>(listed_crudes().size()); ++i) {
        const FormField& f = form_fields[i];
        draw_field(w, f.x, f.y, f.width, f.value, f.kind);
    }
    paint_mode = saved_mode;
    hit_flag = 0;
}

bool feedstock_scroll(Window* w, int message, int a) {
    const int before = g_crude_rows.first;
    if (!row_scroll_message(w, message, a, g_crude_rows)) return false;
    if (g_crude_rows.first != before) show_crude_rows(w);
    win_set_origin(w, ORIGIN_CONTENT);
    return true;
}

// Up from the first crude row shown and down from the last scroll the rows
// when there are crudes beyond them; the same field is then edited on the
// crude that came into its row.
void crude_row_keys(Window* w, int* answer, int index) {
    const int row = index / 2;
    const bool up = *answer == EDIT_UP && row == 0;
    const bool down = *answer == EDIT_DOWN && row == g_crude_rows.shown - 1;
    if (!up && !down) return;
    const int before = g_crude_rows.first;
    feedstock_scroll(w, up ? MSG_SCROLL_UP : MSG_SCROLL_DOWN, 0);
    if (g_crude_rows.first != before) *answer = EDIT_STAY;
}

constexpr Screen FEEDSTOCK{"Feedstock/Supply Availabilities & Costs", 115, &feedstock_labels,
                           &feedstock_scroll};

// ---- Product Specifications ------------------------------------------------------------

constexpr int SPECS_WIDTH = 432;
constexpr int SPECS_HEIGHT = 160;
constexpr int SPEC_OCTANE_X = 224;
constexpr int SPEC_RVP_X = 352;

void specs_labels(Window* w) {
    draw_text(w, 32, 68, "Product               Min Octane       Max RVP", TEXT);
    draw_text(w, 32, 100, "Gasoline:  Premium", TEXT);
    draw_text(w, 32, 116, "           Unleaded", TEXT);
}

void specs_fields() {
    RefineryRecord* r = the_refinery();
    form_add(SPEC_OCTANE_X, 96, 5, r ? &r->premium_octane_spec : nullptr, FIELD_DOUBLE);
    form_add(SPEC_RVP_X, 96, 5, r ? &r->premium_rvp_spec : nullptr, FIELD_DOUBLE);
    form_add(SPEC_OCTANE_X, 112, 5, r ? &r->regular_octane_spec : nullptr, FIELD_DOUBLE);
    form_add(SPEC_RVP_X, 112, 5, r ? &r->regular_rvp_spec : nullptr, FIELD_DOUBLE);
}

constexpr Screen SPECS{"Product Specifications", 115, &specs_labels};

// Opens a screen whose fields are in the table, sized for its content and
// centred, and runs it until it is closed.
void run_screen(const Screen& screen, int width, int height, int flags = FLAGS) {
    Window* w = win_create(flags, screen.title, FILL, &planning_handler, 64, 96, 160, 160);
    win_set_data(w, const_cast<Screen*>(&screen));
    win_set_margins(w, 0, 0, 0, 0);
    win_centre(w, width, height);
    win_run_modal(w);
}

}  // namespace

int planning_handler(Window* w, int message, int a, int b) {
    const auto* screen = static_cast<const Screen*>(win_get_data(w));
    if (screen && screen->scroll && screen->scroll(w, message, a)) return 0;
    if (message != MSG_DRAW && message != MSG_CLICK && message != MSG_REDRAW)
        return win_default_handler(w, message, a, b);
    win_set_origin(w, ORIGIN_CONTENT);
    const int cw = win_content_size(w).width;
    draw_picture(w, 16, 16, FIRST_PICTURE);
    if (screen) {
        draw_picture(w, cw - 48, 16, screen->second_picture);
        screen->draw_labels(w);
    }
    hit_flag = 0;
    edit_form(w, form_fields, form_field_count);
    return 0;
}

void sales_forecast_open() {
    form_clear();
    forecast_fields();
    run_screen(FORECAST, FORECAST_WIDTH, FORECAST_HEIGHT);
}

void feedstock_supply_open() {
    // As many crude rows as the field table and the screen below the menu bar
    // have room for; the others are reached through the scroll bar.
    const int n = static_cast<int>(all_crudes().size());
    const int room = (screen_height - MENU_BAR_HEIGHT - TITLE_HEIGHT - FEEDSTOCK_BASE_HEIGHT) / 16;
    const int shown = std::min({n, FEEDSTOCK_MAX_CRUDES, std::max(room, 1)});
    g_crude_rows = RowScroll{0, n, shown};
    form_clear();
    feedstock_fields();
    const int flags = n > shown ? FLAGS | WF_VSCROLL : FLAGS;
    run_screen(FEEDSTOCK, FEEDSTOCK_WIDTH, 16 * shown + FEEDSTOCK_BASE_HEIGHT, flags);
}

void product_specifications_open() {
    form_clear();
    specs_fields();
    run_screen(SPECS, SPECS_WIDTH, SPECS_HEIGHT);
}

void register_planning_screens() {
    MenuHooks& h = menu_hooks();
    h.sales_forecast = &sales_forecast_open;
    h.feedstock_supply = &feedstock_supply_open;
    h.product_specifications = &product_specifications_open;
}

}  // namespace bh
