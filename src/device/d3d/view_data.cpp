/*
 * Builds the projection matrix and derives from one view state the matrices that carry world
 * points to screen pixels and back.
 */
#include "device/d3d/view_data.h"

math::matrix_t projection_matrix(const _FLDPERS& perspective) {
    return math::matrix_t::perspective_fov(perspective.fov_y, perspective.aspect, perspective.near_z,
                                           perspective.far_z);
}

view_data_t derive_view_data(const view_state_t& state) {
    const math::viewport_t& port = state.viewport;
    const float half_width = static_cast<float>(port.width) * 0.5f;
    const float half_height = static_cast<float>(port.height) * 0.5f;

    view_data_t data;
    data.forward = math::normalize(state.look_at - state.eye);

    // For a perspective matrix this z brings w to 1, whichever sign m[2][3] has. With a width of
    // 800 and an x scale of 2, focal_scale is 400 * 2 / 1 = 800.
    const math::vec4_t aside = math::transform(math::vec3_t{1, 1, 1 / state.projection.m[2][3]}, state.projection);
    data.focal_scale = half_width * aside.x / aside.w;

    const math::vec3_t centre{static_cast<float>(port.x) + half_width, static_cast<float>(port.y) + half_height,
                              port.min_z};
    // Y is negated because pixel rows count downward while clip space counts upward.
    data.viewport = math::matrix_t::scaling({half_width, -half_height, port.max_z - port.min_z}) *
                    math::matrix_t::translation(centre);
    data.view_projection = state.view * state.projection;
    data.world_to_screen = data.view_projection * data.viewport;
    data.screen_to_world = math::inverse(data.world_to_screen);
    return data;
}
