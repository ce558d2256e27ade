/*
 * Integer and float rectangles with the point and size types they are built from. Both kinds of
 * rectangle store four edges, not a size, so width, height and origin are worked out when asked
 * for. Integer sums and differences go through wrapping_add and wrapping_sub, because overflow of
 * plain signed arithmetic is undefined behaviour. The edge rule is half-open throughout: two
 * rectangles that share an edge share no pixel.
 */
#pragma once

#include "platform/math/convert.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace math {

/// A position in pixels; y grows downward.
struct point_t {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr bool operator==(point_t, point_t) = default;
    friend constexpr point_t operator+(point_t a, point_t b) {
        return {wrapping_add(a.x, b.x), wrapping_add(a.y, b.y)};
    }
    friend constexpr point_t operator-(point_t a, point_t b) {
        return {wrapping_sub(a.x, b.x), wrapping_sub(a.y, b.y)};
    }
};

/// A size in pixels.
struct extent_t {
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend constexpr bool operator==(extent_t, extent_t) = default;
};

/// A rectangle in pixels. The right and bottom edges lie outside it.
struct rect_t {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    [[nodiscard]] static constexpr rect_t at(point_t origin, extent_t size) {
        return {origin.x, origin.y, wrapping_add(origin.x, size.width), wrapping_add(origin.y, size.height)};
    }

    [[nodiscard]] constexpr std::int32_t width() const { return wrapping_sub(right, left); }
    [[nodiscard]] constexpr std::int32_t height() const { return wrapping_sub(bottom, top); }
    [[nodiscard]] constexpr point_t origin() const { return {left, top}; }
    [[nodiscard]] constexpr extent_t size() const { return {width(), height()}; }
    // Compares edges, not width(), because the distance between two 32-bit edges may not fit in 32
    // bits: from -2000000000 to 2000000000 it is 4000000000. Reversed edges count as empty too.
    [[nodiscard]] constexpr bool empty() const { return right <= left || bottom <= top; }
    [[nodiscard]] constexpr rect_t moved(point_t by) const { return at(origin() + by, size()); }

    [[nodiscard]] constexpr bool contains(point_t point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    /// The common area, or the all-zero rectangle when there is none.
    [[nodiscard]] constexpr rect_t intersected(const rect_t& other) const {
        // Takes the larger left and top and the smaller right and bottom: {0, 0, 10, 10} and {5,
        // 5, 20, 20} give {5, 5, 10, 10}. Rectangles that merely touch give equal edges, which
        // empty() catches.
        const rect_t common{left > other.left ? left : other.left, top > other.top ? top : other.top,
                            right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
        return common.empty() ? rect_t{} : common;
    }

    /// The smallest rectangle around both. An empty one does not count.
    [[nodiscard]] constexpr rect_t united(const rect_t& other) const {
        // Without this, joining {0, 0, 0, 0} with {5, 5, 10, 10} would stretch the result to the
        // origin. When both are empty, this one comes back unchanged, whatever its edges.
        if (empty() || other.empty()) {
            return other.empty() ? *this : other;
        }
        return {left < other.left ? left : other.left, top < other.top ? top : other.top,
                right > other.right ? right : other.right, bottom > other.bottom ? bottom : other.bottom};
    }

    friend constexpr bool operator==(const rect_t&, const rect_t&) = default;
};

/// A rectangle whose edges may lie between pixels.
struct rectf_t {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    // A float holds whole numbers exactly up to 16777216; edges beyond that may be rounded.
    [[nodiscard]] static constexpr rectf_t from(const rect_t& rect) {
        return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
                static_cast<float>(rect.bottom)};
    }

    [[nodiscard]] constexpr float width() const { return right - left; }
    [[nodiscard]] constexpr float height() const { return bottom - top; }
    [[nodiscard]] constexpr vec2_t center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    [[nodiscard]] constexpr rectf_t moved(vec2_t by) const {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }

    [[nodiscard]] constexpr bool contains(vec2_t point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    friend constexpr bool operator==(const rectf_t&, const rectf_t&) = default;
};

} // namespace math
