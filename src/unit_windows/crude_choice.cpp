// The crude choice: two pop-up lists that set the crude the next purchase
// brings, and the making of a new crude from the custom list.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "unit_windows/crude_assay.h"
#include "gfx/display.h"
#include "ui/menu_hooks.h"
#include "ui/popup.h"

namespace bh {

namespace {

constexpr int BUILT_IN_CRUDES = 3;  // " Light ", " Medium ", " Heavy "
constexpr int CUSTOM_LIST_DX = 32, CUSTOM_LIST_DY = 48;
constexpr int CRUDE_NAME_ROOM = 30;
constexpr int NEW_CRUDE_CUTS = 8;
constexpr double NEW_CRUDE_FRACTIONS[NEW_CRUDE_CUTS] = {0.014, 0.06, 0.11, 0.27,
                                                        0.19,  0.08, 0.09, 0.186};
constexpr const char* NEW_CRUDE_NAME = "new name";
constexpr const char* NEW_CRUDE_ITEM = "new crude";
constexpr const char* MORE_CRUDES_ITEM = "more crudes";

// Store bytes and ids a new crude takes: the material, its name and its assay.
constexpr std::uint32_t NEW_CRUDE_BYTES = (HEADER_SIZE + sizeof(Material)) +
                                          (HEADER_SIZE + CRUDE_NAME_ROOM + 1) +
                                          (HEADER_SIZE + NEW_CRUDE_CUTS * sizeof(Fraction));
constexpr int NEW_CRUDE_IDS = 3;

bool ids_free(int n) {
    const ObjectStore& s = store();
    for (int id = static_cast<int>(FIRST_NEW_ID); id < ID_SLOTS && n > 0; ++id)
        if (s.slot(static_cast<std::uint32_t>(id)) == FREE_SLOT) --n;
    return n <= 0;
}

std::span<Ref<Material>> crude_list() {
    const RefineryRecord* root = the_refinery();
    return root ? list_items(root->crudes) : std::span<Ref<Material>>{};
}

void set_next_crude(Ref<Material> crude) {
    if (RefineryRecord* root = the_refinery()) root->next_crude = crude;
}

int text_length(const char* t) {
    return t ? static_cast<int>(std::strlen(t)) : 0;
}

// The custom list: the crudes from the fourth on and "new crude". When they
// cannot all stand in one list (the original's 20 items, the screen below the
// menu bar, or the room the lists already open leave in the saved-area
// buffer), the list shows them a page at a time: each page ends with
// "new crude" and "more crudes", which shows the next page (after the last,
// the first again). Answers the crude chosen, a new crude, or null when
// cancelled.
Ref<Material> choose_custom(Window* w, int x, int y) {
    const std::span<Ref<Material>> crudes = crude_list();
    std::vector<Ref<Material>> customs;
    for (std::size_t i = BUILT_IN_CRUDES; i < crudes.size(); ++i) customs.push_back(crudes[i]);
    const int n = static_cast<int>(customs.size());
    auto name_of = [&](int i) {
        const Material* m = get(customs[static_cast<std::size_t>(i)]);
        return m ? text(m->name) : "";
    };
    const PopupItem new_item{NEW_CRUDE_ITEM, static_cast<std::int16_t>(can_make_new_crude() ? 0 : 1)};
    const PopupItem more_item{MORE_CRUDES_ITEM, 0};

    // Keep the whole list on the screen, below the menu bar: a long name would
    // carry it past the right edge (from the menu the list starts at x 432),
    // many crudes past the bottom. Every page is as wide as the widest name.
    int longest = std::max(text_length(NEW_CRUDE_ITEM), text_length(MORE_CRUDES_ITEM));
    for (int i = 0; i < n; ++i) longest = std::max(longest, text_length(name_of(i)));
    const int width = 8 * longest;
    const int ox = w ? w->origin_x : 0, oy = w ? w->origin_y : 0;
    auto fit = [&](int rows) {
        const int sx = std::min(x + ox, screen_width - width);
        const int sy = std::min(y + oy, screen_height - 16 * rows);
        return std::pair<int, int>{std::max(sx, 0) - ox, std::max(sy, MENU_BAR_HEIGHT) - oy};
    };
    // The areas under a menu, this list's parent and this list must all fit
    // in the saved-area buffer.
    auto fits = [&](int rows) {
        if (rows > CUSTOM_CRUDES_SHOWN + 1) return false;
        if (16 * rows > screen_height - MENU_BAR_HEIGHT) return false;
        const auto [lx, ly] = fit(rows);
        return saved_area_size(w, lx, ly, lx + width, ly + 16 * rows) <= saved_area_bytes_free();
    };

    std::vector<PopupItem> items;
    if (fits(n + 1)) {
        for (int i = 0; i < n; ++i) items.push_back(PopupItem{name_of(i), 0});
        items.push_back(new_item);
        const auto [lx, ly] = fit(n + 1);
        const int answer = popup_list(w, lx, ly, 0, items.data(), n + 1, 0, 0);
        restore_all_areas();
        if (answer < 0) return Ref<Material>::null();
        if (answer < n) return customs[static_cast<std::size_t>(answer)];
        return crude_new();
    }

    int per_page = 1;
    while (per_page < n && fits(per_page + 3)) ++per_page;
    const auto [lx, ly] = fit(per_page + 2);
    // Should not even one crude fit in what the buffer has left, the pages
    // save nothing and every window is painted again afterwards.
    const int levels = fits(per_page + 2) ? 1 : -1;
    Ref<Material> chosen = Ref<Material>::null();
    bool made = false;
    for (int first = 0;;) {
        const int count = std::min(per_page, n - first);
        items.clear();
        for (int i = 0; i < count; ++i) items.push_back(PopupItem{name_of(first + i), 0});
        items.push_back(new_item);
        items.push_back(more_item);
        // Each page puts back what it covered, so the next one starts clean.
        const int answer = popup_list(w, lx, ly, levels, items.data(), count + 2, 0, 0);
        if (answer < 0) break;
        if (answer < count) {
            chosen = customs[static_cast<std::size_t>(first + answer)];
            break;
        }
        if (answer == count) {
            made = true;
            break;
        }
        first = first + per_page < n ? first + per_page : 0;
    }
    restore_all_areas();
    if (levels < 0) win_invalidate_all();
    return made ? crude_new() : chosen;
}

void menu_crude_selection(Window* w, int x, int y, int flags) {
    crude_choice(w, x, y, flags);
}

}  // namespace

bool can_make_new_crude() {
    const RefineryRecord* root = the_refinery();
    if (!root || !root->crudes) return false;
    if (obj_count(root->crudes) >= NEW_CRUDE_LIMIT) return false;
    return store().top() + NEW_CRUDE_BYTES < ObjectStore::limit() && ids_free(NEW_CRUDE_IDS);
}

Ref<Material> crude_new() {
    if (!can_make_new_crude()) return Ref<Material>::null();
    RefineryRecord* root = the_refinery();
    const Material* next = get(root->next_crude);
    const std::span<Fraction> model = next ? fractions_of(next->assay) : std::span<Fraction>{};
    std::pair<Ref<Material>, double> cuts[NEW_CRUDE_CUTS];
    for (std::size_t i = 0; i < NEW_CRUDE_CUTS; ++i)
        cuts[i] = {i < model.size() ? model[i].material : Ref<Material>::null(),
                   NEW_CRUDE_FRACTIONS[i]};
    const Ref<Material> crude =
        material_new(NEW_CRUDE_NAME, CRUDE_NAME_ROOM, UOM_BPOD, 0, 0, 0, 0, 0, 0);
    const Ref<Fraction> assay =
        fractions_new(std::span<const std::pair<Ref<Material>, double>>(cuts));
    get(crude)->assay = assay;
    list_append(root->crudes, crude);
    return crude;
}

void crude_choice(Window* w, int x, int y, int flags) {
    const int k = popup_strings(w, x, y, 0, {" Light ", " Medium ", " Heavy ", " Custom "});
    if (k < 0) {
        restore_all_areas();
        return;
    }
    Ref<Material> chosen{0};
    if (k < BUILT_IN_CRUDES) {
        restore_all_areas();
        const std::span<Ref<Material>> crudes = crude_list();
        if (static_cast<std::size_t>(k) < crudes.size())
            chosen = crudes[static_cast<std::size_t>(k)];
    } else {
        const std::size_t before = crude_list().size();
        chosen = choose_custom(w, x + CUSTOM_LIST_DX, y + CUSTOM_LIST_DY);
        // A crude just made always opens in the editor.
        if (crude_list().size() > before) flags = 1;
    }
    if (!chosen) return;
    set_next_crude(chosen);
    if (flags != 0) open_crude_assay(chosen);
}

void register_crude_windows() {
    menu_hooks().crude_selection = &menu_crude_selection;
}

}  // namespace bh
