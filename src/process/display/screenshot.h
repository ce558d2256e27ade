#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Where screenshots go unless they are given a path.
[[nodiscard]] std::u16string screenshot_folder();

/// Saves the game's picture, without the bars, in the player's format. A path without an extension gets the format's;
/// with no path the file is named after the time, and never replaces another. Gives the path, or nothing on failure.
std::optional<std::u16string> TakeScreenshot(std::u16string_view path = {});
