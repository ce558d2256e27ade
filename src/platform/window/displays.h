#pragma once

#include "platform/math/geometry.h"

#include <vector>

/// The monitors. Number 0 is the primary one, and stands in for a number that does not exist. Without a desktop
/// there is one monitor of 1920 x 1080.
namespace window {

struct display_mode_t {
    math::extent_t size;
    int refresh_rate = 0;

    friend constexpr bool operator==(display_mode_t, display_mode_t) = default;
};

[[nodiscard]] int monitor_count();
/// Its place on the desktop.
[[nodiscard]] math::rect_t monitor_rect(int monitor);
/// The part of it that windows may take: without the desktop's panels and docks.
[[nodiscard]] math::rect_t usable_rect(int monitor);
/// The monitor that holds most of the rectangle, else the closest.
[[nodiscard]] int nearest_monitor(const math::rect_t& rect);

inline constexpr int usual_dpi = 96;

/// Dots to the inch, across and down; usual_dpi when the monitor does not tell.
[[nodiscard]] math::extent_t monitor_dpi(int monitor);

[[nodiscard]] display_mode_t desktop_mode(int monitor);
/// Each mode once, ascending by width, height and rate.
[[nodiscard]] std::vector<display_mode_t> display_modes(int monitor);

} // namespace window
