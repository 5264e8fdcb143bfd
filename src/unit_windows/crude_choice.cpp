// The crude choice: two pop-up lists that set the crude the next purchase
// brings, and the making of a new crude from the custom list.
#include <algorithm>
#include <array>
#include <cstring>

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

// The custom list: the crudes from the fourth on (at most 19) and "new crude".
// Answers the crude chosen, a new crude, or null when cancelled.
Ref<Material> choose_custom(Window* w, int x, int y) {
    const std::span<Ref<Material>> crudes = crude_list();
    std::array<PopupItem, CUSTOM_CRUDES_SHOWN + 1> items{};
    std::array<Ref<Material>, CUSTOM_CRUDES_SHOWN> shown{};
    int count = 0;
    for (std::size_t i = BUILT_IN_CRUDES; i < crudes.size() && count < CUSTOM_CRUDES_SHOWN; ++i) {
        const Material* m = get(crudes[i]);
        shown[static_cast<std::size_t>(count)] = crudes[i];
        items[static_cast<std::size_t>(count++)] = PopupItem{m ? text(m->name) : "", 0};
    }
    const int customs = count;
    items[static_cast<std::size_t>(count++)] =
        PopupItem{NEW_CRUDE_ITEM, static_cast<std::int16_t>(can_make_new_crude() ? 0 : 1)};

    // Keep the whole list on the screen: a long name would carry it past the
    // right edge (from the menu the list starts at x 432), many crudes past
    // the bottom.
    auto width_of = [&](int n) {
        int longest = 0;
        for (int i = 0; i < n; ++i) longest = std::max(longest, text_length(items[i].text));
        return 8 * longest;
    };
    const int ox = w ? w->origin_x : 0, oy = w ? w->origin_y : 0;
    auto fit = [&](int n) {
        const int width = width_of(n);
        int sx = std::min(x + ox, screen_width - width);
        int sy = std::min(y + oy, screen_height - 16 * n);
        return std::pair<int, int>{std::max(sx, 0) - ox, std::max(sy, 0) - oy};
    };
    // The areas under a menu, this list's parent and this list must all fit
    // in the saved-area buffer: with many long names the last crudes are left
    // out rather than the program stopped.
    auto needed = [&](int n) {
        const auto [lx, ly] = fit(n);
        return saved_area_size(w, lx, ly, lx + width_of(n), ly + 16 * n);
    };
    int dropped = 0;
    while (count - dropped > 1 && needed(count - dropped) > saved_area_bytes_free()) ++dropped;
    if (dropped > 0) {
        items[static_cast<std::size_t>(customs - dropped)] =
            items[static_cast<std::size_t>(customs)];
        count -= dropped;
    }
    const int kept = count - 1;  // customs still listed
    const auto [lx, ly] = fit(count);
    const int answer = popup_list(w, lx, ly, 0, items.data(), count, 0, 0);
    restore_all_areas();
    if (answer < 0) return Ref<Material>::null();
    if (answer < kept) return shown[static_cast<std::size_t>(answer)];
    return crude_new();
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
