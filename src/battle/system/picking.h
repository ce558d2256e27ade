#pragma once

#include "platform/math/geometry.h"
#include "platform/math/matrix.h"
#include "platform/math/projection.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace velmora::battle {

/// Where the pointer meets the floor, refreshed every frame by `pick_cell`.
struct pick_record_t {
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    static constexpr std::int32_t no_cell = std::numeric_limits<std::int32_t>::min();

    /// In logical screen pixels.
    float screen_x = nan;
    float screen_y = nan;
    /// The picked point on the ground.
    float world_x = nan;
    float world_y = nan;
    float world_z = nan;
    /// The picked point in cell units.
    float cell_fx = nan;
    float cell_fy = nan;
    std::int32_t cell_x = no_cell;
    std::int32_t cell_y = no_cell;
    /// The centre of the player's cells; NaN without a player.
    float centre_x = nan;
    float centre_y = nan;
    float offset_x = nan;
    float offset_y = nan;
    std::int32_t offset_ix = 0;
    std::int32_t offset_iy = 0;
    /// From the player toward the pick, radians; NaN when undefined.
    float angle = nan;
    /// 0 north, clockwise; -1 undefined.
    std::int32_t direction = -1;
    /// The pointer as the direction decision saw it last; `pick_cell` leaves these.
    float previous_x = nan;
    float previous_y = nan;
    bool captured = false;
    bool on_screen = false;

    [[nodiscard]] math::point_t cell() const { return {cell_x, cell_y}; }
};

/// The view that the scene draws the floor with in this frame.
struct pick_view_t {
    math::viewport_t viewport;
    /// view * projection.
    math::matrix_t to_clip;
};

/// What `pick_cell` reads of the pointer.
struct pick_pointer_t {
    math::vec2_t position{pick_record_t::nan, pick_record_t::nan};
    bool captured = false;
};

inline constexpr float logical_screen_width = 1280.0f;
inline constexpr float logical_screen_height = 720.0f;

/// 0 north, then clockwise; -1 for NaN.
[[nodiscard]] std::int32_t direction_of_angle(float angle);
/// A float rounded half to even; the smallest int32 for NaN or out of range.
[[nodiscard]] std::int32_t round_cell(float value);
/// Refreshes the record: the ground point under the pointer, its cell on a floor of width × height cells, and the
/// offset and direction from the player's cells (none without a player).
void pick_cell(pick_record_t& pick, const pick_pointer_t& pointer, const pick_view_t& view, std::uint32_t width,
               std::uint32_t height, const std::optional<math::rect_t>& player);

} // namespace velmora::battle
