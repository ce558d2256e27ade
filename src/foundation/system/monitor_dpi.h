#pragma once

#include "platform/math/geometry.h"
#include "platform/window/displays.h"

/// How much larger than at 96 DPI things should be drawn.
struct dpi_scale_t {
    float horizontal = 1;
    float vertical = 1;
};

[[nodiscard]] inline math::extent_t QueryMonitorDpi(int monitor) {
    return window::monitor_dpi(monitor);
}

/// The scale of the monitor that shows a window in this place on the desktop.
[[nodiscard]] inline dpi_scale_t GetMonitorDpi(const math::rect_t& window_rect) {
    const math::extent_t dpi = QueryMonitorDpi(window::nearest_monitor(window_rect));
    return {static_cast<float>(dpi.width) / window::usual_dpi, static_cast<float>(dpi.height) / window::usual_dpi};
}
