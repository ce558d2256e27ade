#pragma once

#include "platform/math/matrix.h"
#include "platform/math/projection.h"

#include <optional>

struct _FLDPERS {
    float fov_y = math::pi / 4;
    float aspect = 1;
    float near_z = 1;
    float far_z = 2000;

    friend constexpr bool operator==(const _FLDPERS&, const _FLDPERS&) = default;
};

/// The projection matrix, in which w is the depth in view space.
[[nodiscard]] math::matrix_t projection_matrix(const _FLDPERS& perspective);

/// How the world is being looked at.
struct view_state_t {
    _FLDPERS perspective{0, 0, 0, 0};
    math::vec3_t eye;
    math::vec3_t look_at;
    math::vec3_t up;
    math::matrix_t world;
    math::matrix_t view;
    math::matrix_t projection;
    math::viewport_t viewport;
};

/// What follows from a view_state_t. All zero to start with.
struct view_data_t {
    static constexpr math::matrix_t zero{{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};

    /// From the eye toward the point looked at, of length 1.
    math::vec3_t forward;
    /// The pixels that one unit to the side spans at depth 1. Divide by a point's w for the pixels per unit there.
    float focal_scale = 0;
    math::matrix_t viewport = zero;
    math::matrix_t view_projection = zero;
    /// To pixels and depth, after division by w. It has no half-pixel shift.
    math::matrix_t world_to_screen = zero;
    std::optional<math::matrix_t> screen_to_world;
};

[[nodiscard]] view_data_t derive_view_data(const view_state_t& state);
