#pragma once

#include "battle/resolve/cells.h"

#include <initializer_list>
#include <string_view>

namespace test {

/// A floor drawn one character a cell, rows from the top: '#' wall, '.' open passage, ',' closed passage, '1' to
/// '9' open cells of that room, ';' a closed cell of room 1.
[[nodiscard]] velmora::battle::logic::plain_floor_t floor_picture(std::initializer_list<std::string_view> rows);

} // namespace test
