#pragma once

#include "platform/math/vector.h"

#include <string_view>

// Script functions that a stand picture calls while it is fully there. They go by the entry's name, and so outlast it.
namespace scenario {

/// A click calls the function. The area's centre is `offset` from the entry's position; its size follows the entry's
/// scale.
void add_touch_area(std::u16string_view entry_name, std::string_view function, math::vec2_t offset, math::vec2_t size);
/// The function is called each time the reader has done nothing for so long.
void add_idle_timer(std::u16string_view entry_name, std::string_view function, double seconds);
void clear_touch_areas();

/// The frame's step.
void update_touch_areas(double seconds);

} // namespace scenario
