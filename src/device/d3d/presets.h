#pragma once

#include "device/d3d/view_data.h"
#include "platform/graphics/vertex_format.h"

#include <array>

// The drawing values that scenes start from. The default perspective is a default _FLDPERS.
namespace velmora::graphic {

/// A camera that orbits the point it looks at.
struct raw_camera_t {
    math::vec3_t look_at;
    /// About the y axis.
    float yaw = 0;
    /// How far the eye is raised above the point.
    float pitch = 0;
    float distance = 0;

    [[nodiscard]] static raw_camera_t from_eye(math::vec3_t eye, math::vec3_t look_at);
    [[nodiscard]] math::vec3_t eye() const;
    [[nodiscard]] math::matrix_t view_matrix() const;

    friend constexpr bool operator==(const raw_camera_t&, const raw_camera_t&) = default;
};

/// Looks at the origin from (0, 100, -100).
[[nodiscard]] raw_camera_t default_camera();
[[nodiscard]] math::matrix_t default_view();
[[nodiscard]] math::matrix_t default_projection();
/// The whole back buffer, or before there is a device the whole screen.
[[nodiscard]] math::viewport_t default_viewport();

/// A vertex in model space that brings its own colour.
struct textured_vertex_t {
    static constexpr std::uint32_t fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    math::vec3_t position;
    gfx::color_t color = 0;
    math::vec2_t uv;
};

/// The unit square on the ground that a round shadow is made from.
inline constexpr std::array<textured_vertex_t, 4> round_shadow_quad{{
    {{-0.5f, 0, -0.5f}, 0, {0, 0}},
    {{0.5f, 0, -0.5f}, 0, {1, 0}},
    {{-0.5f, 0, 0.5f}, 0, {0, 1}},
    {{0.5f, 0, 0.5f}, 0, {1, 1}},
}};

} // namespace velmora::graphic
