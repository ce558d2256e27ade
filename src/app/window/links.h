#pragma once

#include "process/commands.h"

#include <string>

namespace app {

// The commands that open something outside the game.

[[nodiscard]] bool is_link(command::id_t id);
/// A web address from the section "links" of the settings, or the manual's path. Empty when there is nothing to open.
[[nodiscard]] std::u16string link_target(command::id_t id);
void OpenMenuLink(command::id_t id);
void open_screenshot_folder();

/// In full screen, asks whether to switch to a window, and does so. False when the player declines.
[[nodiscard]] bool leave_full_screen();

} // namespace app
