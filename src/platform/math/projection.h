#pragma once

#include "platform/math/matrix.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace math {

/// The pixels and the range of depths that projected space is spread over.
struct viewport_t {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float min_z = 0;
    float max_z = 1;

    friend constexpr bool operator==(const viewport_t&, const viewport_t&) = default;
};

/// The pixel position and depth of a point. to_clip is the product world * view * projection.
[[nodiscard]] vec3_t project(vec3_t point, const viewport_t& viewport, const matrix_t& to_clip);

/// The point at a pixel position and depth. A matrix without an inverse counts as the identity.
[[nodiscard]] vec3_t unproject(vec3_t screen, const viewport_t& viewport, const matrix_t& to_clip);

} // namespace math
