// The "Crude Assay" editor: a modal dialog over the shared field table that
// edits one crude's name, specific gravity (its API gravity follows), sulfur
// and the volume percentages of its cuts.
//
// The name and the specific gravity are written into the crude as they are
// typed; the cut percentages and the sulfur are kept in the editor and written
// when the form is left other than by Esc. Esc puts the crude back as it was
// when the editor opened, so a cancelled edit leaves nothing half-changed.
#include "unit_windows/crude_assay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "system/message_format.h"
#include "system/sound.h"
#include "ui/controls.h"
#include "ui/fields.h"

namespace bh {

namespace {

constexpr int DIALOG_FLAGS = WF_CLOSE_BOX | WF_FILL | WF_TITLE_TEXT;  // 0x301
constexpr int DIALOG_COLOUR = 12;
constexpr int DIALOG_X = 48, DIALOG_Y = 64;
constexpr int DIALOG_W = 160, DIALOG_H = 288;  // before the content size is set
constexpr int CONTENT_W = 400;
constexpr int NAME_WIDTH = 30;  // characters
constexpr int NUMBER_WIDTH = 5;

// Labels (colour 0) at their places in the content.
struct Label {
    int x, y;
    const char* text;
};
constexpr Label LABELS[] = {
    {64, 52, "API Gravity:"},
    {64, 68, "Specific Gravity:"},
    {64, 100, "Sulfur:"},
    {288, 100, "wt%"},
    {64, 132, "Cuts:           Percent by Volume"},
};
constexpr int NAME_FIELD_X = 88, NAME_FIELD_Y = 12;
constexpr int GRAVITY_FIELD_X = 240, GRAVITY_FIELD_Y = 64;
constexpr int SULFUR_FIELD_X = 240, SULFUR_FIELD_Y = 96;
constexpr int CUT_FIELD_X = 240, CUT_FIELD_Y = 160;  // + 16 a cut
constexpr int CUT_NAME_X = 96, CUT_NAME_Y = 164;
// The API gravity's box, text 4 lower. Its width holds the longest text the
// display writes: a specific gravity near 0 makes the API gravity huge.
constexpr int API_X = 240, API_Y = 48, API_CHARS = 10;
constexpr int TOTAL_X = 232;            // box to 288, row (n + 11) × 16

struct Snapshot {
    std::vector<char> name;  // the whole name object
    double api_gravity = 0, specific_gravity = 0, sulfur = 0;
    std::vector<double> fractions;
};

// The editor's state while its dialog is open (one at a time: it is modal).
struct AssayEditor {
    Ref<Material> crude{0};
    int cuts = 0;
    double percent[ASSAY_MAX_CUTS] = {};  // volume percentage of each cut
    double sulfur_percent = 0;            // weight percent
    double scratch = 0;                   // a cut percentage or the sulfur while typed
    double gravity = 0;                   // the last specific gravity accepted
    Snapshot opened;                      // the crude as it was when the editor opened
};
AssayEditor editor;

Material* crude_of_editor() {
    return get(editor.crude);
}

// A refused value sounds two beeps.
void beep() {
    sound_beep();
    sound_beep();
}

// The room of the crude's name object in characters (its terminating zero
// not counted); 0 when it has none.
int name_room(const Material& m) {
    if (!m.name) return 0;
    const int size = obj_size(m.name);
    return size > 0 ? size - 1 : 0;
}

void take_snapshot() {
    const Material* m = crude_of_editor();
    Snapshot& s = editor.opened;
    s = Snapshot{};
    if (!m) return;
    if (m->name) {
        const char* p = get(m->name);
        s.name.assign(p, p + obj_size(m->name));
    }
    s.api_gravity = m->api_gravity;
    s.specific_gravity = m->specific_gravity;
    s.sulfur = m->sulfur;
    for (const Fraction& f : fractions_of(m->assay)) s.fractions.push_back(double{f.fraction});
}

// The working values from the crude as it stands.
void load_working_values() {
    const Material* m = crude_of_editor();
    if (!m) return;
    const std::span<Fraction> assay = fractions_of(m->assay);
    editor.cuts = std::min(static_cast<int>(assay.size()), ASSAY_MAX_CUTS);
    for (int i = 0; i < editor.cuts; ++i)
        editor.percent[i] = assay[static_cast<std::size_t>(i)].fraction * 100;
    editor.sulfur_percent = m->sulfur * 100;
    editor.scratch = 0;
    editor.gravity = m->specific_gravity;
}

void put_back_snapshot() {
    Material* m = crude_of_editor();
    if (!m) return;
    const Snapshot& s = editor.opened;
    if (m->name && !s.name.empty()) std::memcpy(get(m->name), s.name.data(), s.name.size());
    m->api_gravity = s.api_gravity;
    m->specific_gravity = s.specific_gravity;
    m->sulfur = s.sulfur;
    const std::span<Fraction> assay = fractions_of(m->assay);
    for (std::size_t i = 0; i < assay.size() && i < s.fractions.size(); ++i)
        assay[i].fraction = s.fractions[i];
    load_working_values();
}

void store_working_values() {
    Material* m = crude_of_editor();
    if (!m) return;
    const std::span<Fraction> assay = fractions_of(m->assay);
    for (int i = 0; i < editor.cuts; ++i)
        assay[static_cast<std::size_t>(i)].fraction = editor.percent[i] / 100;
    m->sulfur = editor.sulfur_percent / 100;
}

// Draws even when called from a form (which leaves the hit-test mode set).
struct DrawMode {
    int saved_mode = paint_mode;
    int saved_hit = hit_flag;
    DrawMode() {
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
    }
    ~DrawMode() {
        paint_mode = saved_mode;
        hit_flag = saved_hit;
    }
};

// The API gravity follows the specific gravity (0 for a specific gravity of
// 0); it is written into the crude and shown.
void show_gravity(Window* w) {
    Material* m = crude_of_editor();
    if (!m) return;
    const double sg = m->specific_gravity;
    const double api = sg == 0 ? 0.0 : 141.5 / sg - 131.5;
    m->api_gravity = api;
    const std::string text = number_fitting("%5.2f", api, API_CHARS);
    DrawMode draw;
    draw_fill(w, API_X, API_Y, API_X + 8 * API_CHARS, API_Y + 15, DIALOG_COLOUR);
    draw_text(w, API_X, API_Y + 4, text.c_str(), 0);
}

double cut_total() {
    double t = 0;
    for (int i = 0; i < editor.cuts; ++i) t += editor.percent[i];
    return t;
}

void show_total(Window* w, double total) {
    const int y = (editor.cuts + 11) * 16;
    const std::string text = number_fitting("%6.2f", total, 7);
    DrawMode draw;
    draw_fill(w, TOTAL_X, y, TOTAL_X + 56, y + 15, DIALOG_COLOUR);
    draw_text(w, TOTAL_X, y + 2, text.c_str(), 0);
}

// A total as it is shown, two decimals, compared with 100: a sum of cuts that
// shows 100.00 is a full crude even when the floating sum is a hair above.
bool total_above_100(double total) {
    return std::round(total * 100) > 10000;
}

// A value the field refused: with an answer that leaves the field it is
// edited again; a press elsewhere is let through and the value dropped.
void refuse(int* answer, const char* why) {
    beep();
    field_refusal(why);
    if (*answer > 0) *answer = EDIT_STAY;
}

// After field 1: a specific gravity below 0 is refused.
void gravity_changed(Window* w, int* answer, int) {
    if (*answer == EDIT_ESCAPE) return;
    Material* m = crude_of_editor();
    if (!m) return;
    if (*answer != EDIT_NONE) {
        if (m->specific_gravity < 0 || std::isnan(m->specific_gravity)) {
            m->specific_gravity = editor.gravity;
            refuse(answer, "The specific gravity cannot be below 0.");
        } else {
            editor.gravity = m->specific_gravity;
        }
    }
    show_gravity(w);
}

// After field 2: sulfur from 0 to 100 weight percent.
void sulfur_changed(Window*, int* answer, int) {
    if (*answer == EDIT_ESCAPE || *answer == EDIT_NONE) return;
    const double v = editor.scratch;
    if (v < 0 || v > 100 || std::isnan(v)) {
        refuse(answer, "Sulfur is from 0 to 100 weight percent.");
        return;
    }
    editor.sulfur_percent = v;
}

// After a cut field: the cuts may not total more than 100, nor be negative.
void cut_changed(Window* w, int* answer, int index) {
    if (*answer == EDIT_ESCAPE) return;
    double total = cut_total();
    const int cut = index - 3;
    if (cut >= 0 && cut < editor.cuts && (*answer > 0 || *answer == EDIT_OUTSIDE)) {
        const double typed = editor.scratch;
        const double with_typed = total - editor.percent[cut] + typed;
        if (typed < 0 || std::isnan(typed) || total_above_100(with_typed)) {
            refuse(answer, typed < 0 || std::isnan(typed) ? "A cut cannot be below 0 percent."
                                                          : "The cuts would total more than 100.");
        } else {
            editor.percent[cut] = typed;
            total = with_typed;
        }
    }
    show_total(w, total);
}

void fill_field_table() {
    form_clear();
    Material* m = crude_of_editor();
    if (!m) return;
    // The name field is no wider than the name's room, so typing can never
    // write past it.
    const int room = std::min(NAME_WIDTH, name_room(*m));
    form_add(NAME_FIELD_X, NAME_FIELD_Y, room, m->name ? get(m->name) : nullptr, FIELD_TEXT);
    form_add(GRAVITY_FIELD_X, GRAVITY_FIELD_Y, NUMBER_WIDTH,
             reinterpret_cast<std::uint8_t*>(m) + offsetof(Material, specific_gravity),
             FIELD_DOUBLE, gravity_changed);
    form_add(SULFUR_FIELD_X, SULFUR_FIELD_Y, NUMBER_WIDTH, &editor.sulfur_percent, FIELD_DOUBLE,
             sulfur_changed);
    form_fields[form_field_count - 1].result = &editor.scratch;
    for (int i = 0; i < editor.cuts; ++i) {
        form_add(CUT_FIELD_X, CUT_FIELD_Y + 16 * i, NUMBER_WIDTH, &editor.percent[i], FIELD_DOUBLE,
                 cut_changed);
        form_fields[form_field_count - 1].result = &editor.scratch;
    }
}

void draw_editor(Window* w) {
    win_set_origin(w, ORIGIN_CONTENT);
    const WinSize c = win_content_size(w);
    const int n = editor.cuts;
    draw_text(w, 48, 16, "Name:", 0);
    draw_hline(w, 96, 136, 25, 0);
    draw_box(w, 16, 32, c.width - 16, c.height - 16, DIALOG_COLOUR);
    for (const Label& l : LABELS) draw_text(w, l.x, l.y, l.text, 0);
    show_gravity(w);
    draw_hline(w, 192, 328, 144, 0);
    const Material* m = crude_of_editor();
    const std::span<Fraction> assay = m ? fractions_of(m->assay) : std::span<Fraction>{};
    for (int i = 0; i < n; ++i) {
        const Material* cut = get(assay[static_cast<std::size_t>(i)].material);
        if (cut) draw_text(w, CUT_NAME_X, CUT_NAME_Y + 16 * i, text(cut->name), cut->colour);
    }
    draw_text(w, 160, CUT_NAME_Y + 16 * (n - 1) + 32, "Total:", 0);
    show_total(w, cut_total());
}

}  // namespace

int crude_assay_handler(Window* w, int message, int a, int b) {
    if (message != MSG_DRAW && message != MSG_CLICK) return win_default_handler(w, message, a, b);
    if (!crude_of_editor()) return win_default_handler(w, message, a, b);
    draw_editor(w);
    fill_field_table();
    hit_flag = 0;
    if (edit_form(w, form_fields, form_field_count) == 0)
        store_working_values();
    else
        put_back_snapshot();
    return 0;
}

void open_crude_assay(Ref<Material> crude) {
    if (!get(crude)) return;
    editor = AssayEditor{};
    editor.crude = crude;
    take_snapshot();
    load_working_values();
    Window* w = win_create(DIALOG_FLAGS, "Crude Assay", DIALOG_COLOUR, &crude_assay_handler,
                           DIALOG_X, DIALOG_Y, DIALOG_W, DIALOG_H);
    win_set_content_size(w, CONTENT_W, (editor.cuts + 14) * 16);
    win_run_modal(w);
    form_clear();
    editor.crude = Ref<Material>::null();
}

}  // namespace bh
