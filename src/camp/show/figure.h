#pragma once

#include <cstdint>
#include <memory>

namespace velmora::camp {

class system_t;

/// Shows a race's full figure on the right of the screen for as long as the caller holds the result, once the cursor
/// has rested a moment, so that scrolling through a list loads no figures. Race 0 shows nothing.
[[nodiscard]] std::shared_ptr<void> show_figure(system_t& scene, std::int32_t race);

} // namespace velmora::camp
