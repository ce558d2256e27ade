/*
 * Finds and removes menu commands by id, descending into nested submenus.
 */
#include "platform/dialog/menu.h"

namespace dialog {

// Id 0 would match a separator or a submenu's opener.
menu_item_t* menu_t::find(int id) {
    for (menu_item_t& item : items) {
        if (menu_item_t* const found = item.id == id ? &item : item.submenu.find(id)) {
            return found;
        }
    }
    return nullptr;
}

void menu_t::remove(int id) {
    std::erase_if(items, [id](const menu_item_t& item) { return item.id == id; });
    // Runs after the erase, so only surviving submenus are searched.
    for (menu_item_t& item : items) {
        item.submenu.remove(id);
    }
}

} // namespace dialog
