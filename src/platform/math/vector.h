/*
 * Small float vectors of two, three and four components, with the arithmetic the other math types
 * build on. Operators work component by component, and the compound forms call the binary ones, so
 * each calculation is written once. The templates length, normalize and lerp are limited by the
 * vector concept to these three types and pick the matching dot overload. Nothing here checks for
 * NaN or for division by zero.
 */
#pragma once

#include <cmath>
#include <type_traits>

namespace math {

inline constexpr float pi = 3.14159265358979323846f;

struct vec2_t {
    float x = 0;
    float y = 0;

    // Compares exactly, without a tolerance. A vector holding NaN is unequal even to itself, while
    // 0 and -0 are equal.
    friend constexpr bool operator==(vec2_t, vec2_t) = default;
    friend constexpr vec2_t operator-(vec2_t v) { return {-v.x, -v.y}; }
    friend constexpr vec2_t operator+(vec2_t a, vec2_t b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr vec2_t operator-(vec2_t a, vec2_t b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr vec2_t operator*(vec2_t v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr vec2_t operator*(float s, vec2_t v) { return v * s; }
    friend constexpr vec2_t operator/(vec2_t v, float s) { return {v.x / s, v.y / s}; }
    constexpr vec2_t& operator+=(vec2_t v) { return *this = *this + v; }
    constexpr vec2_t& operator-=(vec2_t v) { return *this = *this - v; }
    constexpr vec2_t& operator*=(float s) { return *this = *this * s; }
    constexpr vec2_t& operator/=(float s) { return *this = *this / s; }
};

/// A point or direction in left-handed space: x to the right, y up, z away from the viewer.
struct vec3_t {
    float x = 0;
    float y = 0;
    float z = 0;

    friend constexpr bool operator==(vec3_t, vec3_t) = default;
    friend constexpr vec3_t operator-(vec3_t v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr vec3_t operator+(vec3_t a, vec3_t b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr vec3_t operator-(vec3_t a, vec3_t b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr vec3_t operator*(vec3_t v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr vec3_t operator*(float s, vec3_t v) { return v * s; }
    friend constexpr vec3_t operator/(vec3_t v, float s) { return {v.x / s, v.y / s, v.z / s}; }
    constexpr vec3_t& operator+=(vec3_t v) { return *this = *this + v; }
    constexpr vec3_t& operator-=(vec3_t v) { return *this = *this - v; }
    constexpr vec3_t& operator*=(float s) { return *this = *this * s; }
    constexpr vec3_t& operator/=(float s) { return *this = *this / s; }
};

struct vec4_t {
    float x = 0;
    float y = 0;
    float z = 0;
    // The default of 0 makes a vector that translation does not move; a point needs w = 1.
    float w = 0;

    // Drops w without dividing by it, so a projected point still needs the division.
    [[nodiscard]] constexpr vec3_t xyz() const { return {x, y, z}; }

    friend constexpr bool operator==(vec4_t, vec4_t) = default;
    friend constexpr vec4_t operator-(vec4_t v) { return {-v.x, -v.y, -v.z, -v.w}; }
    friend constexpr vec4_t operator+(vec4_t a, vec4_t b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr vec4_t operator-(vec4_t a, vec4_t b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr vec4_t operator*(vec4_t v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
    friend constexpr vec4_t operator*(float s, vec4_t v) { return v * s; }
    friend constexpr vec4_t operator/(vec4_t v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
    constexpr vec4_t& operator+=(vec4_t v) { return *this = *this + v; }
    constexpr vec4_t& operator-=(vec4_t v) { return *this = *this - v; }
    constexpr vec4_t& operator*=(float s) { return *this = *this * s; }
    constexpr vec4_t& operator/=(float s) { return *this = *this / s; }
};

// Keeps the templates below from accepting other types, such as quat_t, which has a dot of its
// own.
template <class V>
concept vector = std::is_same_v<V, vec2_t> || std::is_same_v<V, vec3_t> || std::is_same_v<V, vec4_t>;

[[nodiscard]] constexpr float dot(vec2_t a, vec2_t b) {
    return a.x * b.x + a.y * b.y;
}

[[nodiscard]] constexpr float dot(vec3_t a, vec3_t b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

[[nodiscard]] constexpr float dot(vec4_t a, vec4_t b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The result is perpendicular to both, and swapping the arguments flips its sign. x cross y gives
// z: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). Parallel vectors give zero.
[[nodiscard]] constexpr vec3_t cross(vec3_t a, vec3_t b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Enough for comparing distances, and without the square root it can run at compile time.
template <vector V>
[[nodiscard]] constexpr float length_squared(V v) {
    return dot(v, v);
}

template <vector V>
[[nodiscard]] float length(V v) {
    return std::sqrt(dot(v, v));
}

/// The vector of length 1 in the same direction. The zero vector stays zero.
template <vector V>
[[nodiscard]] V normalize(V v) {
    // (3, 4) has length 5 and becomes (0.6, 0.8). Components so small that their squares underflow
    // to 0, such as 1e-30, also count as the zero vector.
    const float size = length(v);
    return size == 0 ? V{} : v / size;
}

template <vector V>
[[nodiscard]] constexpr V lerp(V from, V to, float t) {
    // t is not clamped: from 10 to 20, 0.25 gives 12.5 and 1.5 gives 25. At t = 1 rounding may
    // leave the result slightly off the end value.
    return from + (to - from) * t;
}

/// The smaller of each pair of components.
[[nodiscard]] constexpr vec3_t minimize(vec3_t a, vec3_t b) {
    // When either component is NaN the comparison is false, so the one from a is kept.
    return {b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z};
}

/// The larger of each pair of components.
[[nodiscard]] constexpr vec3_t maximize(vec3_t a, vec3_t b) {
    return {b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y, b.z > a.z ? b.z : a.z};
}

} // namespace math
