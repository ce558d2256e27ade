#pragma once

#include <string_view>

/// Posts a screenshot to the information site with the player's comment, after the site's rules were shown.
namespace app {

inline constexpr int post_screenshot_dialog_id = 169;

void PostScreenshot(std::u16string_view path);

} // namespace app
