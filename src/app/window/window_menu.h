#pragma once

#include "platform/dialog/menu.h"

namespace app {

/// The menu bar's menus, in the current language.
[[nodiscard]] dialog::menu_t make_window_menu();
/// Gives them the texts, marks and enabled states that are true now.
void update_menu_items(dialog::menu_t& menu);

void install_window_menu();
void remove_window_menu();
/// For when a menu is about to open.
void update_window_menu();

/// Full screen has no bar, and offers the same menus at the pointer. Returns when they have closed.
void track_popup_menu();

} // namespace app
