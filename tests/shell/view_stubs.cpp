// Stand-ins for the plant views and the unit windows while this test program
// is linked without them. They are weak: once the real ones are in the
// library and linked in, those take their place.
#include <vector>

#include "sim/unit_window.h"
#include "views/views.h"

namespace bh {

[[gnu::weak]] Window* edit_view = nullptr;
[[gnu::weak]] Window* map_view = nullptr;

namespace {
Window* make_view(Window*& view, const char* title, int y) {
    if (view) {
        win_close(view);
        win_free_later(view);
    }
    view = win_create(0x361, title, 15, nullptr, 0, y, 320, 160);
    win_open(view);
    return view;
}
}  // namespace

[[gnu::weak]] void views_load_tiles() {}
[[gnu::weak]] void views_rebuild() {
    make_view(map_view, "Barrelhaven Map", 320);
    make_view(edit_view, "Barrelhaven Edit", 16);
    win_to_front(edit_view);
}
namespace {
void show(Window* view) {
    if (!view) return;
    if (!win_is_open(view))
        win_open(view);
    else if (win_top() != view)
        win_to_front(view);
}
}  // namespace
[[gnu::weak]] void map_view_show() {
    show(map_view);
}
[[gnu::weak]] void edit_view_show() {
    show(edit_view);
}
[[gnu::weak]] void views_invalidate() {}

// A unit window here is a plain window titled with the unit's name, as the
// real ones are.
namespace {
std::vector<Window*> g_unit_windows;
}
[[gnu::weak]] int open_unit_window(Ref<Unit> unit) {
    const Unit* u = get(unit);
    if (!u) return 0;
    Window* w = win_create(0x361, text(u->name), 12, nullptr, 160, 160, 160, 160);
    win_open(w);
    g_unit_windows.push_back(w);
    return 1;
}
[[gnu::weak]] void close_unit_window(Window* w) {
    win_close(w);
    win_free_later(w);
}
[[gnu::weak]] void close_all_unit_windows() {
    for (Window* w : g_unit_windows)
        if (win_is_open(w)) close_unit_window(w);
    g_unit_windows.clear();
}

}  // namespace bh
