#pragma once

#include "platform/dialog/control.h"

#include <cstdint>
#include <vector>

namespace app {

/// The texture filters that a device with this much anisotropy offers: point, linear and the anisotropic degrees.
/// Each item's data is the filter's setting.
[[nodiscard]] std::vector<dialog::item_t> texture_filter_items(std::uint32_t max_anisotropy);

} // namespace app
