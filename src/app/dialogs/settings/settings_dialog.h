#pragma once

#include "foundation/util/hook.h"
#include "platform/dialog/dialog.h"
#include "process/commands.h"

/// The settings dialog that the game opens over itself: a row of tabs, one page under it, and a close button.
namespace app {

inline constexpr int settings_dialog_id = 158;
inline constexpr int settings_tabs = 1270;
inline constexpr int settings_close = 1432;

/// Opens on the page of this command, or on the first page for any other. Each page stores its own values, and the
/// game is told afterwards that settings may have changed.
void OpenSettingsDialog(command::id_t page);

/// Fills the tab area of the settings dialog, or of the launcher, with one page.
using page_maker_t = hook_t<void(dialog::panel_t& page)>;

/// The page of the system information, which its owner connects. Until then the tab stays empty.
[[nodiscard]] page_maker_t& system_information_page();

/// Makes the page for a page command into the dialog's page area. False for any other command, and when the page has
/// no maker.
bool CreateSettingsPage(dialog::dialog_t& frame, command::id_t page);

} // namespace app
