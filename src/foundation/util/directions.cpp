/*
 * Converts among direction numbers, cell steps, unit vectors and angles. A zero vector has a NaN
 * angle, which angle_to_direction turns into no_direction, so a missing direction survives the
 * round trip.
 */
#include "foundation/util/directions.h"

#include "foundation/util/numeric.h"
#include "platform/math/convert.h"

#include <cmath>
#include <limits>

namespace {

constexpr float full_turn = 2 * math::pi;

bool is_direction(std::int32_t direction) {
    return direction >= 0 && direction < direction_count;
}

} // namespace

math::point_t direction_offset(std::int32_t direction) {
    static constexpr math::point_t offsets[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    return is_direction(direction) ? offsets[direction] : math::point_t{};
}

math::vec2_t direction_vector(std::int32_t direction) {
    constexpr float diagonal_component = 0.70710677f;
    const auto [x, y] = direction_offset(direction);
    return math::vec2_t{static_cast<float>(x), static_cast<float>(y)} * (x != 0 && y != 0 ? diagonal_component : 1);
}

float vector_to_angle(float x, float z) {
    // For +z this is -pi/2 + pi/2 = 0; results run from minus a quarter turn to three quarters.
    return x == 0 && z == 0 ? std::numeric_limits<float>::quiet_NaN() : std::atan2(-z, x) + math::pi / 2;
}

std::int32_t angle_to_direction(float angle) {
    if (std::isnan(angle)) {
        return no_direction;
    }
    const float eighths = wrap_period(full_turn, angle) * direction_count / full_turn;
    // An angle just short of a full turn, say 7.8 eighths, rounds to 8, and the rotation wraps it
    // to 0.
    return rotate_direction(0, math::to_int(round_half_even(eighths)));
}

std::int32_t rotate_direction(std::int32_t direction, std::int32_t steps) {
    // The remainder of negative steps is negative, hence the added turn: 1 by -3 gives (1 - 3 + 8)
    // % 8 = 6.
    return is_direction(direction) ? (direction + steps % direction_count + direction_count) % direction_count
                                   : no_direction;
}
