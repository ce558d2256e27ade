/*
 * Turns the pointer's screen position into a ground point, a floor cell and a direction from the
 * player. pick_cell draws a line through the pointer, meets it with the ground plane, converts the
 * hit to cell units and measures it against the player's cells. What cannot be measured travels on
 * as NaN or no_cell, and direction_of_angle ends such a chain with -1.
 */
#include "battle/system/picking.h"

#include "foundation/util/grid.h"
#include "foundation/util/numeric.h"
#include "foundation/util/points.h"
#include "platform/math/plane.h"

#include <cmath>

namespace velmora::battle {

namespace {

constexpr float half_pi = 1.5707964f;
constexpr float two_pi = 6.2831855f;

/// The ground plane through the origin, facing up.
const math::plane_t& ground_plane() {
    static const math::plane_t plane = math::plane_t::from_point_normal({0, 0, 0}, {0, 1, 0});
    return plane;
}

float difference(std::int32_t a, std::int32_t b) {
    // Widened to 64 bits, as two cells far apart can differ by more than an int32 holds.
    const auto d = static_cast<std::int64_t>(a) - b;
    return d == std::numeric_limits<std::int32_t>::min() || a == pick_record_t::no_cell || b == pick_record_t::no_cell
               ? pick_record_t::nan
               : static_cast<float>(d);
}

float angle_of(float dx, float dy) {
    // The quarter turn moves zero from +x to north: (0, -1) gives 0, and (1, 0) gives half pi,
    // which is direction 2.
    return dx == 0 && dy == 0 ? pick_record_t::nan : std::atan2(dy, dx) + half_pi;
}

} // namespace

std::int32_t direction_of_angle(float angle) {
    if (std::isnan(angle)) {
        return -1;
    }
    // Rounding centres each direction on its angle: 0.5 radians is about 0.64 eighths and becomes
    // 1. A value just under a full turn rounds to 8, which the remainder below brings back to 0.
    const float turns = round_half_even(wrap_period(two_pi, angle) * 8.0f / two_pi);
    auto k = static_cast<std::int32_t>(turns);
    if (k < 0) {
        k += 8 * (1 - k / 8);
    }
    return ((k % 8) + 8) % 8;
}

std::int32_t round_cell(float value) {
    const float rounded = round_half_even(value);
    // The negated range test also catches NaN, for which both comparisons are false; converting
    // such a value to int32 would be undefined.
    if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f)) {
        return pick_record_t::no_cell;
    }
    return static_cast<std::int32_t>(rounded);
}

void pick_cell(pick_record_t& pick, const pick_pointer_t& pointer, const pick_view_t& view, std::uint32_t width,
               std::uint32_t height, const std::optional<math::rect_t>& player) {
    const float x = pointer.position.x;
    const float y = pointer.position.y;
    pick.captured = pointer.captured;
    pick.on_screen = pointer.captured || (0 <= x && 0 <= y && x < logical_screen_width && y < logical_screen_height);
    pick.screen_x = x;
    pick.screen_y = y;

    const math::vec3_t near_point = math::unproject({x, y, 0}, view.viewport, view.to_clip);
    const math::vec3_t far_point = math::unproject({x, y, 1}, view.viewport, view.to_clip);
    // When the line does not meet the ground, its far end stands in, so the record still gets a
    // position.
    const math::vec3_t world = math::intersect_line(ground_plane(), near_point, far_point).value_or(far_point);
    pick.world_x = world.x;
    pick.world_y = world.y;
    pick.world_z = world.z;

    pick.cell_fx = world_to_grid_axis(world.x, width, false);
    pick.cell_fy = world_to_grid_axis(world.z, height, true);
    pick.cell_x = round_cell(pick.cell_fx);
    pick.cell_y = round_cell(pick.cell_fy);

    if (!player) {
        pick.centre_x = pick_record_t::nan;
        pick.centre_y = pick_record_t::nan;
        pick.offset_x = 0;
        pick.offset_y = 0;
        pick.offset_ix = 0;
        pick.offset_iy = 0;
        pick.angle = pick_record_t::nan;
        pick.direction = -1;
        return;
    }
    const math::vec2_t centre = rect_center(*player);
    pick.centre_x = centre.x;
    pick.centre_y = centre.y;
    pick.offset_x = pick.cell_fx - centre.x;
    pick.offset_y = pick.cell_fy - centre.y;
    pick.offset_ix = round_cell(pick.offset_x);
    pick.offset_iy = round_cell(pick.offset_y);

    // On the player's corner cell the whole-cell difference is (0, 0) and has no angle, so the
    // finer offset from the centre decides there.
    if (player->left != pick.cell_x || player->top != pick.cell_y) {
        pick.angle = angle_of(difference(pick.cell_x, player->left), difference(pick.cell_y, player->top));
    } else {
        pick.angle = angle_of(pick.offset_x, pick.offset_y);
    }
    pick.direction = direction_of_angle(pick.angle);
}

} // namespace velmora::battle
