/*
 * Converts cell points between integers and floats and finds midpoints, turning undefined
 * coordinates into NaN on the way to floats.
 */
#include "foundation/util/points.h"

#include "foundation/util/numeric.h"
#include "platform/math/convert.h"

namespace {

float coordinate_to_float(std::int32_t value) {
    return value == undefined_coordinate ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(value);
}

math::vec2_t midway(math::vec2_t a, math::vec2_t b) {
    return math::lerp(a, b, 0.5f);
}

} // namespace

math::vec2_t point_to_float(math::point_t point) {
    return {coordinate_to_float(point.x), coordinate_to_float(point.y)};
}

math::point_t float_to_point(math::vec2_t point) {
    // Rounding comes before the conversion, so 2.5 gives 2 and 3.5 gives 4.
    return {math::to_int(round_half_even(point.x)), math::to_int(round_half_even(point.y))};
}

math::vec2_t rect_center(const math::rect_t& rect) {
    // Left 2 and right 6 cover columns 2 to 5, whose centre is 3.5. For undefined_rect the
    // subtraction gives undefined_coordinate again, so its centre is NaN.
    const math::point_t last = math::point_t{rect.right, rect.bottom} - math::point_t{1, 1};
    return midway(point_to_float(rect.origin()), point_to_float(last));
}

math::vec2_t rects_midpoint(const math::rect_t& a, const math::rect_t& b) {
    return midway(rect_center(a), rect_center(b));
}
