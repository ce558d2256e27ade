#pragma once

#include <array>
#include <string_view>

namespace efEffect::recipes {

/// By number - 1: the builders the recipe calls, space separated, or "recipe of N".
extern const std::array<std::string_view, 731> builder_names;

} // namespace efEffect::recipes
