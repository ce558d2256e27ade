#pragma once

#include "device/d3d/view_data.h"
#include "platform/math/bounds.h"

#include <optional>
#include <vector>

/// Points around all that can cast a shadow into the view: the corners of the view volume cut down to the scene, and
/// where the way from each toward the light leaves the scene. Empty when the view misses the scene.
[[nodiscard]] std::vector<math::vec3_t> ComputeFocusBody(const math::matrix_t& view_projection,
                                                         const math::box_t& scene, math::vec3_t light_direction);

struct light_matrices_t {
    math::matrix_t view;
    /// A perspective across the light, which gives what is near the camera more of the map; then a fitting box.
    math::matrix_t projection;
};

/// How the light sees the focus body. Nothing when the light has no direction or the body has no volume.
[[nodiscard]] std::optional<light_matrices_t> fit_light(const view_state_t& camera, const math::box_t& scene,
                                                        math::vec3_t light_direction);
