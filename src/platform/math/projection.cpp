/*
 * Maps points to viewport pixels and back, with each function undoing the other's steps in reverse
 * order.
 */
#include "platform/math/projection.h"

namespace math {

vec3_t project(vec3_t point, const viewport_t& viewport, const matrix_t& to_clip) {
    const vec3_t clip = transform_coord(point, to_clip);
    // Clip y points up and pixel y down, hence 1 - clip.y. In an 800 by 600 viewport at 0, 0, clip
    // (0, 0) lands on (400, 300).
    return {static_cast<float>(viewport.x) + (1 + clip.x) * static_cast<float>(viewport.width) / 2,
            static_cast<float>(viewport.y) + (1 - clip.y) * static_cast<float>(viewport.height) / 2,
            viewport.min_z + clip.z * (viewport.max_z - viewport.min_z)};
}

vec3_t unproject(vec3_t screen, const viewport_t& viewport, const matrix_t& to_clip) {
    // Width, height and depth range are divisors here, so none may be zero.
    const vec3_t clip{2 * (screen.x - static_cast<float>(viewport.x)) / static_cast<float>(viewport.width) - 1,
                      1 - 2 * (screen.y - static_cast<float>(viewport.y)) / static_cast<float>(viewport.height),
                      (screen.z - viewport.min_z) / (viewport.max_z - viewport.min_z)};
    return transform_coord(clip, inverse(to_clip).value_or(matrix_t{}));
}

} // namespace math
