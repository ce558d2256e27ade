#pragma once

#include "settings/screen.h"

// From the units of scripts to pixels of the back buffer.
namespace scenario {

[[nodiscard]] inline float display_scale() {
    return static_cast<float>(settings::screen().scale);
}

/// The top left corner of the logical screen.
[[nodiscard]] inline math::vec2_t screen_origin() {
    const math::rect_t& view = settings::screen().view;
    return {static_cast<float>(view.left), static_cast<float>(view.top)};
}

/// A distance given in fractions of the logical screen.
[[nodiscard]] inline math::vec2_t screen_distance(double x, double y) {
    const double scale = settings::screen().scale;
    return {static_cast<float>(x * settings::logical_screen.width * scale),
            static_cast<float>(y * settings::logical_screen.height * scale)};
}

/// A place given in fractions of the logical screen.
[[nodiscard]] inline math::vec2_t screen_place(double x, double y) {
    return screen_origin() + screen_distance(x, y);
}

} // namespace scenario
