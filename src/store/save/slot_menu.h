#pragma once

#include "platform/dialog/menu.h"

namespace velmora::data {

/// Gives the menu's save and load items their slots' times and titles, and marks the newest user and automatic save.
void save_slot_menu(dialog::menu_t& menu);

} // namespace velmora::data
