/*
 * Converts integer cells, areas, unit records and direction numbers into the floats and angles
 * that the timed parts use, and angles back into directions. The functions keep no state, and
 * missing or unset input comes out as NaN, 0 or no_direction.
 */
#include "battle/act/stage_geometry.h"

#include "data/tables/unit.h"

#include <cmath>
#include <numbers>

namespace velmora::battle::act {
namespace {

constexpr std::uint32_t tall_shape_bits = 0x400u | 0x4u | 0x8u;

float coordinate(std::int32_t value) {
    return value == no_coordinate ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(value);
}

float middle(std::int32_t low, std::int32_t high) {
    if (low == no_coordinate || high == no_coordinate) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>((static_cast<double>(low) + static_cast<double>(high) - 1) / 2);
}

} // namespace

Interface::cell_point_t area_centre(const math::rect_t& area) {
    return {middle(area.left, area.right), middle(area.top, area.bottom)};
}

Interface::cell_point_t cell_point(math::point_t cell) {
    return {coordinate(cell.x), coordinate(cell.y)};
}

std::int32_t unit_size(const pre_unit_t& unit) {
    return unit.data == nullptr ? 0 : unit.data->size;
}

double size_factor(const pre_unit_t& unit) {
    const std::int32_t size = unit_size(unit);
    // Size wins over shape: 4 gives 2.0, while sizes 0 and 1 fall through to the shape bits.
    if (size >= 2) {
        return std::sqrt(static_cast<double>(size));
    }
    return (unit.shape & tall_shape_bits) != 0 ? std::numbers::sqrt2 : 1.0;
}

bool is_direction(std::int32_t direction) {
    return direction >= 0 && direction < no_direction;
}

double direction_angle(std::int32_t direction) {
    return is_direction(direction) ? direction * (2 * std::numbers::pi / 8) : std::numeric_limits<double>::quiet_NaN();
}

std::int32_t nearest_direction(double angle) {
    if (!std::isfinite(angle)) {
        return no_direction;
    }
    // The fmod comes before the cast so that a huge finite angle still fits the integer. Adding 8
    // folds negatives: -π/2 is -2 steps and becomes direction 6, while 2π is 8 steps and becomes
    // 0.
    const double steps = std::nearbyint(angle / (std::numbers::pi / 4));
    const auto turned = static_cast<std::int64_t>(std::fmod(steps, 8.0));
    return static_cast<std::int32_t>((turned % 8 + 8) % 8);
}

} // namespace velmora::battle::act
