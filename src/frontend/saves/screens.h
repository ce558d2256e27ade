#pragma once

#include "platform/os/code_page.h"

// Each answers false when such a screen is open already, and while a load replays the script.
namespace frontend {

/// With `once`, the screen closes after a save.
bool open_save_menu(bool once = false);
bool open_load_menu();
/// Lists the saves of the current import source, whose old titles are in this code page. "Result" is -1 until the
/// player has chosen one that can be imported, and then its slot.
bool open_import_menu(os::code_page_t code_page);

} // namespace frontend
