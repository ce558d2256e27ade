#pragma once

#include "platform/dialog/menu_bar.h"

#include <optional>

/// The main window's menu bar, which shows while that is framed. Empty while there is no such window.
[[nodiscard]] inline std::optional<dialog::menu_bar_t>& main_menu_bar() {
    static std::optional<dialog::menu_bar_t> bar;
    return bar;
}
