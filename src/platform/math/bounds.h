#pragma once

#include "platform/math/vector.h"

#include <limits>
#include <optional>
#include <span>

namespace math {

/// A box along the axes. It starts empty, inside out, so that the first point added becomes the whole box.
struct box_t {
    static constexpr float largest = std::numeric_limits<float>::max();

    vec3_t min{largest, largest, largest};
    vec3_t max{-largest, -largest, -largest};

    [[nodiscard]] constexpr bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }

    constexpr void add(vec3_t point) {
        min = minimize(min, point);
        max = maximize(max, point);
    }

    constexpr void add(const box_t& other) {
        min = minimize(min, other.min);
        max = maximize(max, other.max);
    }

    friend constexpr bool operator==(const box_t&, const box_t&) = default;
};

struct sphere_t {
    vec3_t center;
    float radius = 0;
};

[[nodiscard]] box_t bounding_box(std::span<const vec3_t> points);

/// The sphere about the mean of the points that just holds them all. Nothing for no points.
[[nodiscard]] std::optional<sphere_t> bounding_sphere(std::span<const vec3_t> points);

/// Whether a ray starts in the box or meets it.
[[nodiscard]] bool ray_meets_box(vec3_t origin, vec3_t direction, const box_t& box);

/// Where a ray meets either side of a triangle, in lengths of the direction.
[[nodiscard]] std::optional<float> ray_meets_triangle(vec3_t origin, vec3_t direction, vec3_t p0, vec3_t p1, vec3_t p2);

} // namespace math
