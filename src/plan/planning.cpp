#include "plan/planning.h"

#include <algorithm>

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

// The crudes the screen lists: the first FEEDSTOCK_MAX_CRUDES of the list.
std::span<Ref<Material>> listed_crudes() {
    const RefineryRecord* r = the_refinery();
    if (!r) return {};
    const std::span<Ref<Material>> all = list_items(r->crudes);
    return all.first(std::min<std::size_t>(all.size(), FEEDSTOCK_MAX_CRUDES));
}

// The y of the first row below the crudes.
int feedstock_end(int crudes) {
    return 16 * (crudes + 7);
}

void feedstock_labels(Window* w) {
    draw_text(w, 32, 68, "Type                           Amount        Cost", TEXT);
    draw_text(w, 32, 84, "                                MBPD         $/Bbl", TEXT);
    draw_text(w, 32, 100, "Crude", TEXT);
    const std::span<Ref<Material>> crudes = listed_crudes();
    for (std::size_t i = 0; i < crudes.size(); ++i) {
        const Material* m = get(crudes[i]);
        draw_text(w, 48, 16 * (static_cast<int>(i) + 7) + 4, m ? text(m->name) : "", TEXT);
    }
    const int e = feedstock_end(static_cast<int>(crudes.size()));
    draw_text(w, 32, e + 20, "MTBE", TEXT);
    draw_text(w, 32, e + 36, "iC4", TEXT);
    draw_text(w, 32, e + 68, "Natural Gas         $/MM BTU", TEXT);
    draw_text(w, 32, e + 84, "Fuel Gas            $/MM/BTU", TEXT);
    draw_text(w, 32, e + 100, "Electricity         $/KWH", TEXT);
}

void feedstock_fields() {
    const std::span<Ref<Material>> crudes = listed_crudes();
    for (std::size_t i = 0; i < crudes.size(); ++i) {
        const int y = 16 * (static_cast<int>(i) + 7);
        form_add(FEEDSTOCK_AMOUNT_X, y, 4, rate_of(crudes[i]), FIELD_INT16);
        form_add(FEEDSTOCK_COST_X, y, 5, price_of(crudes[i]), FIELD_DOUBLE);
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

constexpr Screen FEEDSTOCK{"Feedstock/Supply Availabilities & Costs", 115, &feedstock_labels};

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
void run_screen(const Screen& screen, int width, int height) {
    Window* w = win_create(FLAGS, screen.title, FILL, &planning_handler, 64, 96, 160, 160);
    win_set_data(w, const_cast<Screen*>(&screen));
    win_set_margins(w, 0, 0, 0, 0);
    win_centre(w, width, height);
    win_run_modal(w);
}

}  // namespace

int planning_handler(Window* w, int message, int a, int b) {
    if (message != MSG_DRAW && message != MSG_CLICK && message != MSG_REDRAW)
        return win_default_handler(w, message, a, b);
    const auto* screen = static_cast<const Screen*>(win_get_data(w));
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
    form_clear();
    feedstock_fields();
    const int n = static_cast<int>(listed_crudes().size());
    run_screen(FEEDSTOCK, FEEDSTOCK_WIDTH, 16 * n + 240);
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
