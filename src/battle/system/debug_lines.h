#pragma once

#include "battle/system/picking.h"

#include <cstdint>
#include <string>

namespace velmora::battle {

struct turn_record_t;

/// "North", "NE" ... "NW", "Unknown" for -1, "DIR(n)" for anything else.
[[nodiscard]] std::u16string direction_name(std::int32_t direction);

/// Where the pointer is: "On Screen", "on screen" or "OffScreen", then the world point and the screen position.
[[nodiscard]] std::u16string debug_pointer_line(const pick_record_t& pick);
/// The pick in cell units, on a floor `width` by `height` cells.
[[nodiscard]] std::u16string debug_floor_line(const pick_record_t& pick, std::uint32_t width, std::uint32_t height);
/// The pick in whole cells, with the turn counters.
[[nodiscard]] std::u16string debug_cell_line(const pick_record_t& pick, const turn_record_t& turn, std::uint32_t width,
                                             std::uint32_t height);

} // namespace velmora::battle
