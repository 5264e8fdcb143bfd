// Stand-ins for the plant views and the unit windows while this test program
// is linked without them. They are weak: once the real ones are in the
// library and linked in, those take their place.
#include "view_stubs.h"

#include "sim/unit_window.h"
#include "views/views.h"

namespace bh {

namespace test {
StubCalls stub_calls;
}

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
    ++test::stub_calls.views_rebuilt;
    make_view(map_view, "Barrelhaven Map", 320);
    make_view(edit_view, "Barrelhaven Edit", 16);
    win_to_front(edit_view);
}
[[gnu::weak]] void map_view_show() { ++test::stub_calls.map_shown; }
[[gnu::weak]] void edit_view_show() { ++test::stub_calls.edit_shown; }
[[gnu::weak]] void views_invalidate() {}

[[gnu::weak]] int open_unit_window(Ref<Unit> unit) {
    test::stub_calls.opened.push_back(unit);
    return 1;
}
[[gnu::weak]] void close_unit_window(Window*) {}
[[gnu::weak]] void close_all_unit_windows() { ++test::stub_calls.unit_windows_closed; }

}  // namespace bh
