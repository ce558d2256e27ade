/*
 * Builds boxes and spheres around points, and tests rays against boxes and triangles. Ray
 * distances are multiples of the direction, which need not have unit length.
 */
#include "platform/math/bounds.h"

#include <algorithm>

namespace math {

box_t bounding_box(std::span<const vec3_t> points) {
    box_t box;
    for (const vec3_t point : points) {
        box.add(point);
    }
    return box;
}

std::optional<sphere_t> bounding_sphere(std::span<const vec3_t> points) {
    if (points.empty()) {
        return std::nullopt;
    }
    sphere_t sphere;
    for (const vec3_t point : points) {
        sphere.center += point;
    }
    sphere.center /= static_cast<float>(points.size());
    // The radius needs the finished centre, so the points are walked a second time.
    for (const vec3_t point : points) {
        sphere.radius = std::max(sphere.radius, length(point - sphere.center));
    }
    return sphere;
}

bool ray_meets_box(vec3_t origin, vec3_t direction, const box_t& box) {
    // Starting at 0 rules out a box behind the origin, whose leave value is negative.
    float enter = 0;
    float leave = box_t::largest;
    for (const auto axis : {&vec3_t::x, &vec3_t::y, &vec3_t::z}) {
        const float to_min = box.min.*axis - origin.*axis;
        const float to_max = box.max.*axis - origin.*axis;
        const float pace = direction.*axis;
        if (pace != 0) {
            // Each axis narrows the stretch of the ray inside the box. From x = 0 with a pace of
            // 2, a box from 4 to 10 is entered at 2 and left at 5.
            enter = std::max(enter, (pace > 0 ? to_min : to_max) / pace);
            leave = std::min(leave, (pace > 0 ? to_max : to_min) / pace);
        } else if (to_min > 0 || to_max < 0) {
            return false;
        }
    }
    return enter <= leave;
}

std::optional<float> ray_meets_triangle(vec3_t origin, vec3_t direction, vec3_t p0, vec3_t p1, vec3_t p2) {
    const vec3_t edge1 = p1 - p0;
    const vec3_t edge2 = p2 - p0;
    const vec3_t across = cross(direction, edge2);
    const float volume = dot(edge1, across);
    // Zero means that the ray runs parallel to the triangle's plane or that the triangle has no
    // area.
    if (volume == 0) {
        return std::nullopt;
    }
    const vec3_t from_corner = origin - p0;
    const vec3_t beside = cross(from_corner, edge1);
    // Dividing by the signed volume makes hits from either side come out alike; u and v are the
    // weights of p1 and p2.
    const float u = dot(from_corner, across) / volume;
    const float v = dot(direction, beside) / volume;
    const float distance = dot(edge2, beside) / volume;
    const bool inside = u >= 0 && v >= 0 && u + v <= 1 && distance >= 0;
    return inside ? std::optional{distance} : std::nullopt;
}

} // namespace math
