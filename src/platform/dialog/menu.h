#pragma once

#include "platform/window/messages.h"

#include <string>
#include <vector>

namespace dialog {

struct menu_item_t;

struct menu_t {
    std::vector<menu_item_t> items;

    /// The item of a command, here or in any submenu; null when there is none.
    [[nodiscard]] menu_item_t* find(int id);
    /// Removes every such item.
    void remove(int id);
};

/// A command has an id. Without one, an item with a text opens its submenu, and `{}` is a separator.
struct menu_item_t {
    int id = 0;
    /// "&" marks the letter that chooses it ("&&" is the sign itself); a tab comes before the shortcut.
    std::u16string text;
    menu_t submenu;
    bool enabled = true;
    bool checked = false;
    bool bold = false;

    [[nodiscard]] bool is_separator() const { return id == 0 && text.empty(); }
    [[nodiscard]] bool opens_submenu() const { return id == 0 && !text.empty(); }
};

/// The menu that a WM_INITMENUPOPUP is about. Its receiver may change it, and any other menu.
[[nodiscard]] inline menu_t& menu_of(const window::message_t& message) {
    return *reinterpret_cast<menu_t*>(message.lparam);
}

} // namespace dialog
