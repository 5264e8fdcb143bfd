// Value fields, forms and the two small dialogs built on them (a text prompt
// and a question with buttons).
//
// A field is drawn inside a window's content by the window's own handler and
// runs its own event loop while it is edited; the event that ends the editing
// (Esc, a press elsewhere) stays queued for the window.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "ui/window.h"

namespace bh {

enum : int {
    FIELD_TEXT = 0,    // the text, at most width characters
    FIELD_CHAR = 1,    // one character
    FIELD_INT16 = 2,
    FIELD_INT32 = 3,
    FIELD_DOUBLE = 4,  // shown with two decimals
    FIELD_SECRET = 5,  // a text that is not shown
};

// Edit answers.
enum : int {
    EDIT_NONE = 0,      // only drawn
    EDIT_NEXT = 1,      // Enter or Tab
    EDIT_PREVIOUS = 2,  // Shift-Tab
    EDIT_UP = 3,
    EDIT_DOWN = 4,
    EDIT_ESCAPE = -1,
    EDIT_OUTSIDE = -2,  // a left press outside the field
    EDIT_STAY = -3,     // set by a change callback: edit the same field again
};

// (window, the answer, which the callback may change, the field's index)
using FieldCallback = void (*)(Window* w, int* answer, int index);

struct FormField {
    std::int16_t x = 0, y = 0;
    std::int16_t width = 0;  // characters
    const void* value = nullptr;  // what is shown
    void* result = nullptr;       // where the edited value goes (often the same)
    std::int16_t kind = FIELD_TEXT;
    FieldCallback callback = nullptr;
};

inline constexpr int FORM_MAX_FIELDS = 35;
inline constexpr int FIELD_MAX_WIDTH = 79;
// Check codes ("assertion error %d") for a field wider than FIELD_MAX_WIDTH (or
// negative) and a form of more than FORM_MAX_FIELDS fields.
inline constexpr int ASSERT_FIELD_WIDTH = 1235;
inline constexpr int ASSERT_FORM_FIELDS = 1236;
// The one field table that the planning screens and editors fill.
extern FormField form_fields[FORM_MAX_FIELDS];
// How many of form_fields the current screen uses.
extern int form_field_count;
inline constexpr int ASSERT_FIELD_TABLE_FULL = 8003;
// Empties the shared table.
void form_clear();
// Appends a field that shows and writes the same value; a 36th field stops
// the program with assertion 8003.
void form_add(int x, int y, int width, void* value, int kind, FieldCallback callback = nullptr);
// The index of the form field being edited (for change callbacks).
extern int field_index;

// Draws (or hit-tests) the field; -1 for an unknown kind, else 0.
int draw_field(Window* w, int x, int y, int width, const void* value, int kind);
// Edits the field and, when the player changed its text, stores the text into
// `result` by kind, Esc included: a text (kinds 0 and 5) needs width + 1 bytes
// there, as it always ends with a zero; numbers are read from the leading
// number of the text ("" and "-" are 0) and held to the kind's range. A field
// left with its text as shown stores nothing, so a value wider than its field
// is not cut by passing through it. Answers one of the EDIT_ values.
int edit_field(Window* w, int x, int y, int width, const void* value, void* result, int kind,
               bool start);
// -1 when left with Esc, else 0.
int edit_form(Window* w, FormField* fields, int count);
// A change callback that refuses the value says why with this (it still
// beeps and sets the answer itself): under today's rules the form shows the
// reason in a line under the field, until the next key or press. Under older
// rules it is dropped.
void field_refusal(const std::string& why);
// The reason shown under a field now, or "" (tests).
const std::string& field_refusal_shown();
// What a whole-number field says of a decimal point typed in it.
inline constexpr const char* WHOLE_NUMBERS_ONLY = "Whole numbers only: no decimal point here.";
// 1 when the player entered a non-empty text with Enter or Tab, else 0.
// `buffer` holds width + 1 bytes.
int prompt_text(int x, int y, const char* label, char* buffer, int width);
// The number (from 1) of the button clicked, 0 for Esc.
int ask(const char* question, std::initializer_list<const char*> buttons);
// A button as the question box draws them: a raised panel from (x, y), as wide
// as its text and four characters more, 16 high, the text 16 pixels in. In a
// hit test, 1 when clicked: it is then drawn pressed and the hit test goes on.
int dialog_button(Window* w, int x, int y, const char* text);
// A dialog button's width in pixels.
int dialog_button_width(const char* text);
// A message with one "OK" button: one line, or two split at a new line, each
// cut to a line of the screen.
void message_box(const std::string& text);

void fields_reset();  // tests

}  // namespace bh
