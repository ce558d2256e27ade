#pragma once

namespace frontend {

/// Whether the system menu may open now.
[[nodiscard]] bool system_menu_allowed();
/// Closes the system-level menus if any is open, or else opens the system menu. True when it has opened.
bool system_menu_toggle();

} // namespace frontend
