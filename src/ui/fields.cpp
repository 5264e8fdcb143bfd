#include "ui/fields.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "gfx/clip_list.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "system/events.h"
#include "system/fatal.h"
#include "system/keys.h"
#include "system/rules.h"
#include "system/sound.h"
#include "ui/controls.h"
#include "ui/popup.h"

namespace bh {

// One table shared by the screens that fill it. edit_form works only on the array and count it is
// passed, so a caller hands over this table and form_field_count itself.
FormField form_fields[FORM_MAX_FIELDS];
// Set by edit_form before each field is run, so a callback or a drawing routine called meanwhile
// can tell which field is active. It keeps its last value after the form ends.
int field_index = 0;
int form_field_count = 0;

// Resets every entry, not just those in use, so no pointer or callback of the previous screen
// stays behind. field_index is left as it was.
void form_clear() {
    for (FormField& f : form_fields) f = FormField{};
    form_field_count = 0;
}

// Keeps the pointer and not the value: the variable must live as long as the form is drawn or
// edited. Position and width are narrowed to 16 bits.
void form_add(int x, int y, int width, void* value, int kind, FieldCallback callback) {
    if (form_field_count >= FORM_MAX_FIELDS)
        fatal_error("assertion error %d\r\n", ASSERT_FIELD_TABLE_FULL);
    FormField& f = form_fields[form_field_count++];
    f.x = static_cast<std::int16_t>(x);
    f.y = static_cast<std::int16_t>(y);
    f.width = static_cast<std::int16_t>(width);
    f.value = value;
    // The same address for reading and writing makes edit_field store only a changed text.
    f.result = value;
    f.kind = static_cast<std::int16_t>(kind);
    f.callback = callback;
}

namespace {

// The text of a field: at most FIELD_MAX_WIDTH characters and a zero.
struct FieldText {
    // The extra byte keeps index `width` valid even for the widest field, 79 characters. Starting
    // as all zeros, the text is terminated wherever writing stops.
    char c[FIELD_MAX_WIDTH + 1] = {};
};

// Guards every later use of `width` as an index or a byte count into FieldText. A width of 0
// passes, so the code after it has to cope with a field that has no room.
void check_width(int width) {
    if (width < 0 || width > FIELD_MAX_WIDTH)
        fatal_error("assertion error %d\r\n", ASSERT_FIELD_WIDTH);
}

bool known_kind(int kind) {
    return kind >= FIELD_TEXT && kind <= FIELD_SECRET;
}

// The value as the field shows it, cut at the field's width.
FieldText format_value(const void* value, int width, int kind) {
    FieldText t;
    // A null value shows as an empty field.
    if (!value) return t;
    char buf[sizeof t.c];
    switch (kind) {
        case FIELD_TEXT:
        case FIELD_SECRET: {
            const auto* s = static_cast<const char*>(value);
            // Stops at the width as well as at the zero, so a text that fills its field needs no
            // terminator within the part read here.
            std::size_t n = 0;
            while (n < static_cast<std::size_t>(width) && s[n]) ++n;
            std::memcpy(t.c, s, n);
            return t;
        }
        case FIELD_CHAR:
            // A zero character gives an empty text.
            t.c[0] = width > 0 ? *static_cast<const char*>(value) : 0;
            return t;
        case FIELD_INT16: {
            std::int16_t v;
            // Copying the bytes out lets the value lie at any alignment, which a cast pointer
            // would not.
            std::memcpy(&v, value, sizeof v);
            // Pads on the left to at least `width` characters: 42 in a field of 5 becomes "   42".
            // The copy of `width` bytes after the switch relies on that padding, as it never looks
            // for the end of the text.
            std::snprintf(buf, sizeof buf, "%*d", width, static_cast<int>(v));
            break;
        }
        case FIELD_INT32: {
            std::int32_t v;
            std::memcpy(&v, value, sizeof v);
            std::snprintf(buf, sizeof buf, "%*ld", width, static_cast<long>(v));
            break;
        }
        case FIELD_DOUBLE: {
            double v;
            std::memcpy(&v, value, sizeof v);
            std::snprintf(buf, sizeof buf, "%*.2f", width, v);
            break;
        }
        default:
            return t;
    }
    // Keeps the leftmost characters of a number too long for its field: 12345 in a field of 3
    // shows as "123". Such a text must not be stored back unless the player changed it.
    std::memcpy(t.c, buf, static_cast<std::size_t>(width));
    t.c[width] = 0;
    return t;
}

// The leading number of the text, held to [lo, hi]; "" and "-" read as 0.
long long read_integer(const char* text, long long lo, long long hi) {
    // Reading stops at the first character that does not fit, so "12-3" gives 12. strtoll holds
    // huge numbers to the long long range, and the clamp then narrows them to the field's: "70000"
    // in a 16-bit field becomes 32767.
    const long long v = std::strtoll(text, nullptr, 10);
    return std::clamp(v, lo, hi);
}

void store_result(void* result, const FieldText& t, int len, int width, int kind) {
    if (!result) return;
    switch (kind) {
        case FIELD_TEXT:
        case FIELD_SECRET: {
            auto* r = static_cast<char*>(result);
            // Clearing width + 1 bytes first ends the text with a zero even when it fills the
            // field, and leaves nothing of a longer old text behind.
            std::memset(r, 0, static_cast<std::size_t>(width) + 1);
            std::memcpy(r, t.c, static_cast<std::size_t>(std::min(len, width)));
            break;
        }
        case FIELD_CHAR:
            *static_cast<char*>(result) = t.c[0];
            break;
        case FIELD_INT16: {
            const auto v = static_cast<std::int16_t>(
                read_integer(t.c, std::numeric_limits<std::int16_t>::min(),
                             std::numeric_limits<std::int16_t>::max()));
            std::memcpy(result, &v, sizeof v);
            break;
        }
        case FIELD_INT32: {
            const auto v = static_cast<std::int32_t>(
                read_integer(t.c, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max()));
            std::memcpy(result, &v, sizeof v);
            break;
        }
        case FIELD_DOUBLE: {
            // Not held to a range, unlike the integers. Because the field showed two decimals, a
            // changed text replaces the whole value: 3.14159 shown as 3.14 and edited to 4.14 is
            // stored as 4.14.
            const double v = std::strtod(t.c, nullptr);
            std::memcpy(result, &v, sizeof v);
            break;
        }
        default:
            break;
    }
}

// Filters single characters, not the text as a whole: a minus or a point is accepted at any place
// and as often as typed. What such a text means is settled when store_result reads it.
bool accepts(int kind, int c) {
    if (c < 32 || c > 126) return false;
    switch (kind) {
        case FIELD_INT16:
        case FIELD_INT32:
            return (c >= '0' && c <= '9') || c == '-';
        case FIELD_DOUBLE:
            return (c >= '0' && c <= '9') || c == '-' || c == '.';
        default:
            return true;
    }
}

// A character cell is 8 pixels wide and the box 16 high, with the text 4 pixels down. The fill
// wipes the old text and the cursor, so callers draw the cursor after this. A secret field gets
// the box alone.
void draw_box_and_text(Window* w, int x, int y, int width, const char* text, int kind) {
    draw_fill(w, x, y, x + 8 * width, y + 16, 15);
    if (kind != FIELD_SECRET) draw_textn(w, x, y + 4, text, width, 0);
}

// The cursor is a line two pixels thick under a character cell. x1 and x2 count from the field's
// left edge; colour 0 draws it and 15, the colour of the box, wipes it.
void cursor_lines(Window* w, int x, int y, int x1, int x2, int colour) {
    draw_hline(w, x + x1, x + x2, y + 13, colour);
    draw_hline(w, x + x1, x + x2, y + 14, colour);
}

bool is_number(int kind) {
    return kind == FIELD_INT16 || kind == FIELD_INT32 || kind == FIELD_DOUBLE;
}

// A selected value: its characters (not the spaces before them) white on
// black, as a list shows its current entry.
void draw_selected(Window* w, int x, int y, int width, const char* text) {
    draw_fill(w, x, y, x + 8 * width, y + 16, 15);
    const int len = static_cast<int>(strnlen(text, static_cast<std::size_t>(width)));
    int first = 0;
    while (first < len && text[first] == ' ') ++first;
    // Nothing but spaces: the plain box is enough. Otherwise "   42" in a field of 5 gives first =
    // 3 and len = 5, so the black bar runs from x + 24 to x + 40.
    if (first == len) return;
    draw_fill(w, x + 8 * first, y + 1, x + 8 * len, y + 15, 0);
    draw_textn(w, x + 8 * first, y + 4, text + first, len - first, 15);
}

// ---- Why a value was refused ------------------------------------------------------

// A line under the field, drawn straight on the screen over whatever is
// there (it may reach below the window), its area kept on the saved-area
// stack and put back at the next key or press in the field.
struct RefusalLine {
    std::string pending;  // said by a change callback, for the form to show
    std::string shown;
    int level = 0;  // the saved-area level it took
};
RefusalLine g_refusal;

void refusal_take_down() {
    if (g_refusal.shown.empty()) return;
    g_refusal.shown.clear();
    // Only its own area: if anything was saved over it since, that is put
    // back by its owner and this one goes with the stack.
    if (saved_area_levels() != g_refusal.level) return;
    cursor_hide();
    restore_areas(1);
    cursor_show();
}

void refusal_show(Window* w, int x, int y, const std::string& why) {
    refusal_take_down();
    if (why.empty() || !w) return;
    const int width = 8 * static_cast<int>(why.size()) + 16, height = 16;
    const int sx = std::clamp(w->origin_x + x, 0, std::max(0, screen_width - width));
    int sy = w->origin_y + y + 17;
    if (sy + height > screen_height) sy = w->origin_y + y - 1 - height;
    sy = std::max(sy, 0);
    if (saved_area_size(nullptr, sx, sy, sx + width, sy + height) > saved_area_bytes_free()) return;
    draw_screen_note(sx, sy, sx + width, sy + height, why.c_str(), true);
    g_refusal.shown = why;
    g_refusal.level = saved_area_levels();
}

// Whether a key is one the field acts on, not one the wait acts on.
bool edits_field(int k) {
    if (k == KEY_WINDOW_CLOSE || k == KEY_PAGE_HIDDEN) return false;
    return k >= 32 || k == KEY_BACKSPACE || k == KEY_TAB || k == KEY_ENTER || k == KEY_ESC;
}

// Two beeps, as every refusal sounds, and the reason under the field.
void refuse_here(Window* w, int x, int y, const char* why) {
    sound_beep();
    sound_beep();
    refusal_show(w, x, y, why);
}

}  // namespace

void field_refusal(const std::string& why) {
    if (rule_on(RULE_REFUSALS_SAY_WHY)) g_refusal.pending = why;
}

const std::string& field_refusal_shown() {
    return g_refusal.shown;
}

// Goes through the same drawing in either paint mode, so in a hit test it leaves its answer in
// hit_flag for the caller to take.
int draw_field(Window* w, int x, int y, int width, const void* value, int kind) {
    if (!known_kind(kind)) return -1;
    check_width(width);
    const FieldText t = format_value(value, width, kind);
    draw_box_and_text(w, x, y, width, t.c, kind);
    return 0;
}

int edit_field(Window* w, int x, int y, int width, const void* value, void* result, int kind,
               bool start) {
    if (!known_kind(kind)) return -1;
    check_width(width);
    FieldText t = format_value(value, width, kind);
    // What the field showed before editing: only a changed text is stored, so
    // a value that does not fit its field (cut when shown) is kept as it was.
    const FieldText shown = t;

    hit_flag = 0;
    draw_box_and_text(w, x, y, width, t.c, kind);
    if (!w || (w->state & WS_EDITING)) return EDIT_NONE;
    w->state |= WS_EDITING;
    int len = static_cast<int>(std::strlen(t.c));

    int cursor = 0;
    if (start) {
        hit_flag = 0;
    } else {
        if (!take_hit()) {
            w->state &= static_cast<std::uint16_t>(~WS_EDITING);
            return EDIT_NONE;
        }
        cursor = std::min(std::max(win_pointer_pos(w).x - x, 0) / 8, len);
    }

    paint_mode = PAINT_DRAW;
    // Under today's rules a number field is entered with its value selected:
    // the first character typed takes its place, an editing key keeps it.
    // So is a text field entered from the keys (a click puts the cursor
    // where it clicked).
    const bool text_selected = rule_on(RULE_TEXT_FIELD_SELECTED) && kind == FIELD_TEXT && start;
    bool selected =
        len > 0 && ((rule_on(RULE_NUMBER_FIELD_SELECTED) && is_number(kind)) || text_selected);
    auto unselect = [&] {
        if (!selected) return;
        selected = false;
        draw_box_and_text(w, x, y, width, t.c, kind);
    };
    if (selected)
        draw_selected(w, x, y, width, t.c);
    else if (cursor < width)
        cursor_lines(w, x, y, 8 * cursor, 8 * cursor + 8, 0);

    bool insert = false;
    bool decimals = false;  // a decimal point was refused, and no other key came since
    int answer = EDIT_NONE;
    for (;;) {
        const int kind_seen = peek_event(EV_MOUSE | EV_KEY);
        // The reason a value was refused stays until the player acts on
        // the field (a control key's dialog, Ctrl-L's say, is no answer).
        if ((kind_seen == EV_MOUSE && (mouse_events & MC_LEFT_PRESSED)) ||
            (kind_seen == EV_KEY && key_count == 1 && edits_field(key_code)))
            refusal_take_down();
        if (kind_seen == EV_MOUSE) {
            if (mouse_events & MC_LEFT_PRESSED) {
                const WinPoint p = win_pointer_pos(w);
                if (p.x < x || p.x > x + 8 * width || p.y < y || p.y > y + 16) {
                    answer = EDIT_OUTSIDE;
                    break;
                }
                unselect();
                cursor = std::min((p.x - x) / 8, len);
                if (cursor < width) {
                    cursor_lines(w, x, y, 0, 8 * width, 15);
                    cursor_lines(w, x, y, 8 * cursor, 8 * cursor + 8, 0);
                }
            }
            take_event(EV_MOUSE | EV_KEY);
            continue;
        }
        // Keys are taken one at a time with take_event: a control key (Ctrl-R,
        // Ctrl-L, ...) acts there once and the key after it is looked at afresh
        // instead of being swallowed.
        if (key_count != 1) {
            take_event(EV_MOUSE | EV_KEY);
            continue;
        }
        const int k = key_code;
        if (k < 32 || k >= 127) decimals = false;
        if (k < 128) {
            if (k >= 32 && k <= 126) {
                // A whole number has no decimals: the point is refused aloud
                // rather than dropped, and so are the digits typed after it
                // (until another key), so 8.5 gives 8 and says why, never 85.
                const bool whole = kind == FIELD_INT16 || kind == FIELD_INT32;
                if (whole && rule_on(RULE_REFUSALS_SAY_WHY) &&
                    (k == '.' || (decimals && k >= '0' && k <= '9'))) {
                    take_event(EV_MOUSE | EV_KEY);
                    decimals = true;
                    refuse_here(w, x, y, WHOLE_NUMBERS_ONLY);
                    continue;
                }
                decimals = false;
                if (!accepts(kind, k)) {
                    take_event(EV_MOUSE | EV_KEY);
                    continue;
                }
                if (selected) {
                    selected = false;
                    t = FieldText{};
                    len = 0;
                    cursor = 0;
                }
                if (cursor < width) {
                    if (insert) {
                        std::memmove(t.c + cursor + 1, t.c + cursor,
                                     static_cast<std::size_t>(width - cursor - 1));
                        t.c[cursor++] = static_cast<char>(k);
                        len = std::min(len + 1, width);
                    } else {
                        t.c[cursor++] = static_cast<char>(k);
                        len = std::max(len, cursor);
                    }
                    t.c[width] = 0;
                }
            } else if (k == KEY_BACKSPACE) {
                // A selected text goes at Backspace, as at Del.
                if (selected && text_selected) {
                    t = FieldText{};
                    len = 0;
                    cursor = 0;
                }
                selected = false;
                if (cursor > 0) {
                    --cursor;
                    std::memmove(t.c + cursor, t.c + cursor + 1,
                                 static_cast<std::size_t>(width - cursor));
                    len = static_cast<int>(std::strlen(t.c));
                }
            } else if (k == KEY_TAB || k == KEY_ENTER) {
                answer = EDIT_NEXT;
                break;
            } else if (k == KEY_ESC) {
                answer = EDIT_ESCAPE;
                break;
            } else {
                take_event(EV_MOUSE | EV_KEY);
                continue;
            }
        } else if (k == KEY_SHIFT_TAB) {
            answer = EDIT_PREVIOUS;
            break;
        } else if (k == KEY_UP) {
            answer = EDIT_UP;
            break;
        } else if (k == KEY_DOWN) {
            answer = EDIT_DOWN;
            break;
        } else if (k == KEY_HOME || k == KEY_END || k == KEY_LEFT || k == KEY_RIGHT ||
                   k == KEY_INS || k == KEY_DEL) {
            // An editing key keeps the value and edits it as it stands;
            // Del takes a selected text away.
            if (k == KEY_DEL && selected && text_selected) {
                t = FieldText{};
                len = 0;
                cursor = 0;
            }
            selected = false;
            if (k == KEY_HOME) cursor = 0;
            if (k == KEY_END) cursor = len;
            if (k == KEY_LEFT && cursor > 0) --cursor;
            if (k == KEY_RIGHT && cursor < len) ++cursor;
            if (k == KEY_INS) insert = !insert;
            if (k == KEY_DEL && cursor < len) {
                std::memmove(t.c + cursor, t.c + cursor + 1,
                             static_cast<std::size_t>(width - cursor));
                len = static_cast<int>(std::strlen(t.c));
            }
        }
        take_event(EV_MOUSE | EV_KEY);
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        if (selected) {
            draw_selected(w, x, y, width, t.c);
            continue;
        }
        draw_box_and_text(w, x, y, width, t.c, kind);
        if (cursor < width) cursor_lines(w, x, y, 8 * cursor, 8 * cursor + 8, 0);
    }

    // Esc and a press elsewhere stay queued for the window.
    refusal_take_down();
    if (answer >= 0) take_event(EV_MOUSE | EV_KEY);
    paint_mode = PAINT_DRAW;
    if (selected) draw_box_and_text(w, x, y, width, t.c, kind);
    cursor_lines(w, x, y, 0, 8 * width, 15);
    // A field that writes somewhere else than it reads always writes: its
    // caller takes the result from there.
    if (result != value || std::strcmp(t.c, shown.c) != 0) store_result(result, t, len, width, kind);

    paint_mode = PAINT_HIT_TEST;
    hit_flag = 0;
    w->state &= static_cast<std::uint16_t>(~WS_EDITING);
    return answer;
}

namespace {

// The field in the row above (up) or below, nearest in x; the rows wrap.
int field_in_next_row(const FormField* fields, int count, int i, bool up) {
    const int y = fields[i].y;
    bool found = false;
    int row = 0;
    for (int j = 0; j < count; ++j) {
        const int fy = fields[j].y;
        if ((up && fy < y) || (!up && fy > y))
            if (!found || (up ? fy > row : fy < row)) {
                row = fy;
                found = true;
            }
    }
    // No row lies further that way, so it wraps: up goes to the lowest row on the screen, down to
    // the topmost. In a form of one row this is the field's own row.
    if (!found) {
        row = fields[0].y;
        for (int j = 1; j < count; ++j)
            row = up ? std::max<int>(row, fields[j].y) : std::min<int>(row, fields[j].y);
    }
    int best = i, best_distance = std::numeric_limits<int>::max();
    for (int j = 0; j < count; ++j) {
        if (fields[j].y != row) continue;
        const int d = std::abs(fields[j].x - fields[i].x);
        // The strict comparison gives a tie to the field that comes first in the array.
        if (d < best_distance) {
            best = j;
            best_distance = d;
        }
    }
    return best;
}

// The field under the pointer, or -1; the same box the field's hit test uses.
int field_under_pointer(Window* w, const FormField* fields, int count) {
    const WinPoint p = win_pointer_pos(w);
    for (int j = 0; j < count; ++j) {
        const FormField& f = fields[j];
        if (p.x >= f.x && p.x < f.x + 8 * f.width && p.y >= f.y && p.y < f.y + 16) return j;
    }
    return -1;
}

}  // namespace

int edit_form(Window* w, FormField* fields, int count) {
    if (count > FORM_MAX_FIELDS) fatal_error("assertion error %d\r\n", ASSERT_FORM_FIELDS);
    if (!w || !fields || count <= 0) return 0;
    bool start = true;
    for (int j = 0; j < count; ++j)
        draw_field(w, fields[j].x, fields[j].y, fields[j].width, fields[j].value, fields[j].kind);
    if ((w->state & WS_EDITING) || w != win_top()) return 0;

    int i = 0;
    while (i < count) {
        const FormField& f = fields[i];
        field_index = i;
        int answer = edit_field(w, f.x, f.y, f.width, f.value, f.result, f.kind, start);
        g_refusal.pending.clear();
        if (answer != EDIT_ESCAPE && f.callback) f.callback(w, &answer, i);
        const int mode = paint_mode;
        paint_mode = PAINT_DRAW;
        hit_flag = 0;
        draw_field(w, f.x, f.y, f.width, f.value, f.kind);
        // The callback's reason for a refusal, under the field, after all
        // the callback drew.
        if (!g_refusal.pending.empty()) refusal_show(w, f.x, f.y, g_refusal.pending);
        g_refusal.pending.clear();
        paint_mode = mode;
        hit_flag = 0;
        start = true;
        switch (answer) {
            case EDIT_NEXT:
                i = i + 1 < count ? i + 1 : 0;
                break;
            case EDIT_PREVIOUS:
                i = i > 0 ? i - 1 : count - 1;
                break;
            case EDIT_STAY:
                break;
            case EDIT_UP:
            case EDIT_DOWN:
                i = field_in_next_row(fields, count, i, answer == EDIT_UP);
                break;
            case EDIT_OUTSIDE:
                start = false;
                if (field_under_pointer(w, fields, count) < 0) {
                    refusal_take_down();
                    return 0;
                }
                // The click is the form's: run the fields again as a hit test,
                // so the clicked one starts editing under the pointer.
                take_event(EV_MOUSE | EV_KEY);
                paint_mode = PAINT_HIT_TEST;
                hit_flag = 0;
                i = 0;
                break;
            case EDIT_ESCAPE:
                refusal_take_down();
                return -1;
            default:
                start = false;
                ++i;
                break;
        }
    }
    refusal_take_down();
    return 0;
}

// ---- The text prompt ---------------------------------------------------------------

namespace {

struct PromptState {
    const char* label;
    char* buffer;
    int width;
};

// The field starts editing as soon as the window is drawn, so this call stays inside edit_field
// until the player is done. Redraws that arrive meanwhile come back with EDIT_NONE.
int prompt_handler(Window* w, int message, int a, int b) {
    if (message != MSG_DRAW && message != MSG_CLICK && message != MSG_REDRAW)
        return win_default_handler(w, message, a, b);
    auto* s = static_cast<PromptState*>(win_get_data(w));
    win_set_origin(w, ORIGIN_CONTENT);
    const WinSize c = win_content_size(w);
    draw_panel(w, 0, 0, c.width, c.height, 12);
    draw_text(w, 16, 16, s->label, 0);
    const int answer = edit_field(w, 16, 32, s->width, s->buffer, s->buffer, FIELD_TEXT, true);
    if (answer == EDIT_NONE) return 0;  // only drawn
    // The Esc that cancels the prompt is the prompt's: it must not close the
    // window below once the prompt is gone.
    if (answer == EDIT_ESCAPE) take_event(EV_MOUSE | EV_KEY);
    // Any other way out, such as an arrow key or a press outside, also closes the prompt, with
    // result 0. The buffer may have changed even then.
    win_set_result(w, answer == EDIT_NEXT && s->buffer[0] != 0 ? 1 : 0);
    win_close(w);
    win_free_later(w);
    return 0;
}

}  // namespace

int prompt_text(int x, int y, const char* label, char* buffer, int width) {
    check_width(width);
    if (!buffer) return 0;
    const int label_len = label ? static_cast<int>(std::strlen(label)) : 0;
    const int c = std::max(width, label_len);
    PromptState state{label ? label : "", buffer, width};
    // As wide as the longer of field and label, rounded up to an even number of characters, with
    // 16 pixels on either side. A field of 20 under a label of 25 gives 26 * 8 + 32 = 240 pixels.
    Window* w = win_create(WF_FILL, "", 12, &prompt_handler, x, y, ((c + 1) & ~1) * 8 + 32, 64);
    // The window holds a pointer to this function's local state, which is valid because the modal
    // run ends before the function returns.
    win_set_data(w, &state);
    return win_run_modal(w);
}

// ---- The question with buttons -------------------------------------------------------

namespace {

struct AskState {
    const char* question;
    // Pointers to the caller's texts, not copies, so these must last until the box is closed.
    std::vector<const char*> buttons;
    int width;  // pixels
    std::vector<std::string> lines;  // the question, split at a new line (at most 2)
};

// A question of two lines is split at its first new line; each is centred.
std::vector<std::string> question_lines(const char* q) {
    const std::string text = q ? q : "";
    const std::size_t nl = text.find('\n');
    if (nl == std::string::npos) return {text};
    return {text.substr(0, nl), text.substr(nl + 1)};
}

int text_len(const char* s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

int ask_handler(Window* w, int message, int a, int b) {
    auto* s = static_cast<AskState*>(win_get_data(w));
    if (message == MSG_KEY && key_code == KEY_ESC) {
        win_set_result(w, 0);
        return win_default_handler(w, MSG_CLOSE, 0, 0);
    }
    // A message (one button) is read and done with: Enter closes it, as its
    // button does.
    if (message == MSG_KEY && key_code == KEY_ENTER && s->buttons.size() == 1 &&
        rule_on(RULE_ENTER_CLOSES_MESSAGE)) {
        win_set_result(w, 1);
        win_close(w);
        win_free_later(w);
        return 0;
    }
    // Enter answers a question of two buttons with its second, the one that
    // throws nothing away ("Cancel", "No"): every such question is asked
    // with the safe answer last.
    if (message == MSG_KEY && key_code == KEY_ENTER && s->buttons.size() == 2 &&
        rule_on(RULE_QUESTION_DEFAULT)) {
        win_set_result(w, 2);
        win_close(w);
        win_free_later(w);
        return 0;
    }
    // In a question (more than one button) a button's first letter picks
    // it, the first button of that letter; a message waits for Enter or its
    // button, so that typing on does not close it unread.
    if (message == MSG_KEY && s->buttons.size() > 1 && key_code > 32 && key_code < 127 &&
        std::isalpha(key_code) && rule_on(RULE_QUESTION_LETTERS)) {
        for (std::size_t i = 0; i < s->buttons.size(); ++i) {
            const char* t = s->buttons[i];
            if (t && std::tolower(static_cast<unsigned char>(t[0])) == std::tolower(key_code)) {
                win_set_result(w, static_cast<int>(i) + 1);
                win_close(w);
                win_free_later(w);
                return 0;
            }
        }
        return 0;
    }
    if (message != MSG_DRAW && message != MSG_CLICK && message != MSG_REDRAW)
        return win_default_handler(w, message, a, b);
    win_set_origin(w, ORIGIN_CONTENT);
    const int W = s->width;
    draw_box(w, 16, 16, W - 16, 112 - 16, 12);
    for (std::size_t i = 0; i < s->lines.size(); ++i) {
        const int qlen = static_cast<int>(s->lines[i].size());
        draw_text(w, std::max(0, (W / 8 - qlen) / 2) * 8, 32 + 12 * static_cast<int>(i),
                  s->lines[i].c_str(), 0);
    }
    int sum = 0;
    for (const char* t : s->buttons) sum += text_len(t) + 4;
    const int n = static_cast<int>(s->buttons.size());
    const int gap = (W / 8 - sum) / (n + 1);
    int column = 0;
    for (int i = 0; i < n; ++i) {
        const char* t = s->buttons[static_cast<std::size_t>(i)];
        const int bw = text_len(t) + 4;
        column += gap;
        const int bx = 8 * column;
        if (dialog_button(w, bx, 64, t)) {
            win_set_result(w, i + 1);
            win_close(w);
            win_free_later(w);
            return 0;
        }
        // The button Enter answers stands in a heavier frame.
        if (n == 2 && i == 1 && paint_mode == PAINT_DRAW && rule_on(RULE_QUESTION_DEFAULT)) {
            const int x2 = bx + dialog_button_width(t);
            draw_frame(w, bx - 2, 62, x2 + 2, 82, 0);
            draw_frame(w, bx - 1, 63, x2 + 1, 81, 0);
        }
        column += bw;
    }
    return 0;
}

}  // namespace

int dialog_button_width(const char* text) {
    return 8 * (text_len(text) + 4);
}

// Drawing the raised button is also its hit test. Once clicked, it switches to drawing for the
// pressed look, then restores the mode and clears the hit, so that the same click does not count
// for the next control.
int dialog_button(Window* w, int x, int y, const char* text) {
    const int x2 = x + dialog_button_width(text);
    hit_flag = 0;
    draw_panel(w, x, y, x2, y + 16, 12);
    draw_text(w, x + 16, y + 4, text, 0);
    if (!take_hit()) return 0;
    const int mode = paint_mode;
    paint_mode = PAINT_DRAW;
    draw_well(w, x, y, x2, y + 16, 12);
    draw_text(w, x + 16, y + 4, text, 0);
    paint_mode = mode;
    hit_flag = 0;
    return 1;
}

int ask(const char* question, std::initializer_list<const char*> buttons) {
    AskState state{question ? question : "", {}, 0, question_lines(question)};
    int sum = 0;
    for (const char* t : buttons) {
        // A null ends the list; buttons after it are left out.
        if (!t) break;
        state.buttons.push_back(t);
        sum += text_len(t) + 4;
    }
    int longest = 0;
    for (const std::string& l : state.lines) longest = std::max(longest, static_cast<int>(l.size()));
    // Room for the longest line and four characters more, or for all buttons side by side,
    // whichever is wider. It is then rounded up to an even number and given a 32-pixel margin.
    const int a = std::max(longest + 4, sum);
    state.width = ((a + 1) & ~1) * 8 + 32;
    Window* w = win_create(WF_FILL, "", 12, &ask_handler, 0, 0, state.width, 112);
    win_set_data(w, &state);
    win_set_content_size(w, state.width, 112);
    win_centre(w, state.width, 112);
    return win_run_modal(w);
}

void fields_reset() {
    g_refusal = RefusalLine{};
    for (FormField& f : form_fields) f = FormField{};
    field_index = 0;
    form_field_count = 0;
}

void message_box(const std::string& text) {
    // At most two lines, split at a new line, each as much as one line of
    // the screen holds.
    constexpr std::size_t MESSAGE_CHARS = 68;
    // Without a new line `nl` is npos, the largest value there is, so the min picks the length
    // limit.
    const std::size_t nl = text.find('\n');
    std::string shown = text.substr(0, std::min(nl, MESSAGE_CHARS));
    if (nl != std::string::npos) {
        std::string second = text.substr(nl + 1);
        // Text after a second new line is dropped, which leaves at most one new line for ask to
        // split at.
        second = second.substr(0, std::min(second.find('\n'), MESSAGE_CHARS));
        shown += "\n" + second;
    }
    ask(shown.c_str(), {"OK"});
}

}  // namespace bh
