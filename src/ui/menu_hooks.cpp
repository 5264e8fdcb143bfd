/*
 * Keeps one hook table and one settings record, shared by reference with every caller.
 */
#include "ui/menu_hooks.h"

namespace bh {

MenuHooks& menu_hooks() {
    static MenuHooks h;
    return h;
}

MenuSettings& menu_settings() {
    static MenuSettings s;
    return s;
}

}  // namespace bh
