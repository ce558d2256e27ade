#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

// What scenes know of the front end's system-level menus: the system menu, the save and load screens, message boxes.

/// The process that these menus run in. It draws the scene beneath it, and only that.
inline constexpr std::string_view system_menus_process_name = "SystemMenu";

[[nodiscard]] std::size_t open_menu_count();
[[nodiscard]] inline bool toplevel_menu_open() {
    return open_menu_count() != 0;
}

/// For the front end. The hooks hear true whenever the count rises, and false when it comes back to 0.
void set_open_menu_count(std::size_t count);

using message_hook_fn = std::function<void(bool opening)>;
/// The hook is called for as long as this lives.
using message_hook_t = std::shared_ptr<const message_hook_fn>;

/// Hooks run in the order in which they were added, and may add and drop hooks.
[[nodiscard]] message_hook_t add_message_hook(message_hook_fn hook);
