#include "ui/menu_hooks.h"

namespace bh {

MenuHooks& menu_hooks() {
    static MenuHooks h;
    return h;
}

}  // namespace bh
