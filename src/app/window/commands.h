#pragma once

#include "platform/window/messages.h"

namespace app {

/// Carries out a WM_COMMAND, whether it came from the menu, a key or the game.
void on_command(const window::message_t& message);

/// Whether a screenshot could be posted now.
[[nodiscard]] bool may_post_screenshot();

} // namespace app
