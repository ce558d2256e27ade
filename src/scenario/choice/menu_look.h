#pragma once

#include "ui/frame_menu/menu.h"

#include <cstdint>
#include <optional>

// What the menus of choices and the notices have in common.
namespace scenario {

/// Of rows that cannot be chosen, and of a notice's headings.
inline constexpr gfx::color_t heading_color = 0xFF0090FF;

/// With rows that suit the story's text. False when the menu is gone.
bool open_story_menu(CMenu& menu, std::optional<std::int32_t> y, CMenu::Callback callback, std::uint32_t flags = 0);

} // namespace scenario
