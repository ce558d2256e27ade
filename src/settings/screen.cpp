/*
 * Derives all screen measures from one size: the largest rectangle of the logical screen's shape
 * that fits, its place, the scale and the font height. Setting a size recomputes the whole record
 * at once, so its fields agree with one another. The depth for 2D drawing is kept apart and
 * changes only through its reference or reset_screen().
 */
#include "settings/screen.h"

#include "platform/math/convert.h"

#include <algorithm>

namespace settings {
namespace {

constexpr double logical_font_height = 25.0;

// The fallback also serves a view that shrinks to nothing: a size without width gives scale 0 and
// a view of height 0.
constexpr double aspect_of(math::extent_t size) {
    const math::extent_t shape = size.height != 0 ? size : logical_screen;
    return static_cast<double>(shape.width) / shape.height;
}

// The smaller ratio wins, so the view fits both ways and the rest becomes margin. 2560x1600 gives
// scale 2, a view of 2560x1440, margins of 0 and 80, and a font height of 50.
constexpr screen_t measure(math::extent_t size) {
    const double scale = std::min(static_cast<double>(size.width) / logical_screen.width,
                                  static_cast<double>(size.height) / logical_screen.height);
    const math::extent_t view{math::to_int(logical_screen.width * scale), math::to_int(logical_screen.height * scale)};
    const math::point_t margin{math::wrapping_sub(size.width, view.width) / 2,
                               math::wrapping_sub(size.height, view.height) / 2};
    return {.size = size,
            .aspect = aspect_of(size),
            .scale = scale,
            .view = math::rect_t::at(margin, view),
            .view_aspect = aspect_of(view),
            .base_font_height = math::to_int(scale * logical_font_height)};
}

constinit screen_t current_screen = measure(logical_screen);
constinit float current_depth = 0.0F;

} // namespace

screen_t screen_of_size(math::extent_t size) {
    return measure(size);
}

const screen_t& screen() {
    return current_screen;
}

void set_screen_size(math::extent_t size) {
    current_screen = measure(size);
}

float& depth_2d() {
    return current_depth;
}

void reset_screen() {
    set_screen_size(logical_screen);
    current_depth = 0.0F;
}

} // namespace settings
