/*
 * Holds the menus' one shared set of hooks, created on first use.
 */
#include "camp/menu/menu_hooks.h"

namespace velmora::camp {

menu_hooks_t& menu_hooks() {
    static menu_hooks_t hooks;
    return hooks;
}

} // namespace velmora::camp
