#pragma once

#include <cstddef>

namespace velmora::battle {

/// The mouse buttons as the floor run reads them; all false without an input device.
[[nodiscard]] bool mouse_down(std::size_t button);
[[nodiscard]] bool mouse_pressed(std::size_t button);
[[nodiscard]] bool mouse_released(std::size_t button);

} // namespace velmora::battle
