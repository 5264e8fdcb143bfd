// Pop-up lists: a white box of 16-pixel rows drawn straight into a window, with
// an event loop of its own, and the stack of screen areas saved under them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ui/window.h"

namespace bh {

struct PopupItem {
    const char* text = nullptr;
    std::int16_t disabled = 0;  // non-zero: shown in colour 12, never chosen
};

inline constexpr int SAVED_AREA_LEVELS = 10;
inline constexpr int SAVED_AREA_BYTES = 40960;
inline constexpr int POPUP_STRINGS_MAX = 20;
// The check code a full saved-area stack (bytes or levels) or too many texts
// for popup_strings stop the program with ("assertion error 1234").
inline constexpr int ASSERT_SAVED_AREAS = 1234;

// The chosen index, or -1. x, y in w's current coordinates. levels >= 0 saves
// the area under the list and puts back that many areas when it closes;
// levels < 0 saves and restores nothing.
int popup_list(Window* w, int x, int y, int levels, const PopupItem* items, int count,
               int left_pad, int right_pad);
// At most 20 texts, all enabled; the list ends at the first empty text.
int popup_strings(Window* w, int x, int y, int levels, std::initializer_list<const char*> texts);

// Pushes a level: the screen area under (x1, y1)-(x2, y2) in w's current
// coordinates, cut to the screen and widened to whole bytes.
void save_area(Window* w, int x1, int y1, int x2, int y2);
// Puts back and pops n levels; answers the byte size of the last one.
int restore_areas(int n);
void restore_all_areas();
int saved_area_levels();  // levels in use (tests)
// Bytes a further area may still take, and the bytes an area of w's current
// coordinates would take (cut to the screen, whole bytes, four planes).
int saved_area_bytes_free();
int saved_area_size(Window* w, int x1, int y1, int x2, int y2);
void popup_reset();       // empties the stack (tests, start-up)

// The menu bar's titles while the bar runs one of its menus (screen pixels,
// x2 and y2 exclusive). Under today's rules a list of that menu's chain (any
// list opened before another window comes up) answers -1 and asks for
// another title when the pointer is brought onto it or pressed there, or at
// Left and Right (the title beside the current one, wrapping); every list
// then answers -1 at once until the bar has opened the title asked for.
void menu_titles_begin(const WinRect* titles, int count, int current);
void menu_titles_end();
// The title asked for since the bar last opened one, or -1.
int menu_title_asked();
// The bar opens `title` after a slide: the next list's opener is that title,
// so a release on it, the button held since the press, leaves it open.
void menu_title_opened(int title);

// A dialog that opens while a list waits for the player (a control key's: the
// log entry, a recording's prompt, a played note) stands over the lists on
// the screen, and the repaint after it closes paints the windows over them.
// The modal loop keeps their pictures before such a dialog and puts them back
// after it, so the lists stay whole.
struct ListPictures {
    struct Picture {
        int x1, y1, x2, y2;  // screen pixels, on byte edges
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Picture> pictures;
};
// Whether a list's loop waits for the player with no dialog over it.
bool list_waits();
void set_list_waits(bool waits);
// What every list on the screen shows now, and that put back.
ListPictures take_list_pictures();
void put_back_list_pictures(const ListPictures& kept);

}  // namespace bh
