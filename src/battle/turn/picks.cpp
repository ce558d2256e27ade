/*
 * Integer helpers that wrap a value into a range and measure distances between cells and between
 * areas. Operands are widened to 64 bits before they are subtracted, and results are clamped back
 * to 32 bits, so extreme coordinates saturate instead of overflowing. The area measure first asks
 * which of its two areas is a single cell, since that decides whose corners are tried.
 */
#include "battle/turn/picks.h"

#include "foundation/util/points.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmora::battle::logic {
namespace {

std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int64_t distance_1d(std::int64_t a, std::int64_t b) {
    return a > b ? a - b : b - a;
}

bool is_single(const cell_rect_t& area) {
    return std::int64_t{area.right} == std::int64_t{area.left} + 1 &&
           std::int64_t{area.bottom} == std::int64_t{area.top} + 1;
}

/// To the nearest corner cell of the area, by Manhattan steps.
std::int64_t to_corners(std::int64_t x, std::int64_t y, const cell_rect_t& q) {
    // Right and bottom are exclusive, so the last cell lies one before them.
    const std::int64_t right = std::int64_t{q.right} - 1;
    const std::int64_t bottom = std::int64_t{q.bottom} - 1;
    // The axes choose their nearer side independently, which together gives the nearest corner. A
    // cell inside the area can still be some steps away: x = 2 in columns 0 to 4 counts 2.
    return std::min(distance_1d(x, q.left), distance_1d(x, right)) +
           std::min(distance_1d(y, q.top), distance_1d(y, bottom));
}

} // namespace

std::int32_t wrap_into(std::int32_t value, std::int32_t low, std::int32_t high) {
    const std::int64_t d = std::int64_t{value} - low;
    const std::int64_t w = std::int64_t{high} - low;
    // Guards the remainder below against division by zero.
    if (w == 0) {
        return low;
    }
    // A negative remainder is lifted by the width, and the outer remainder brings a full width
    // back to zero. In [0, 5), -2 gives 5 - 2 = 3, while -5 gives 5 + 0 = 5 and then 0.
    return saturated(low + ((d < 0 ? w + d % w : d) % w));
}

std::int32_t cell_distance(cell_t a, cell_t b) {
    if (a == undefined_point || b == undefined_point) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return saturated(std::max(distance_1d(a.x, b.x), distance_1d(a.y, b.y)));
}

std::int32_t area_distance(const cell_rect_t& a, const cell_rect_t& b) {
    const bool a_single = is_single(a);
    const bool b_single = is_single(b);
    if (a_single && b_single) {
        return saturated(distance_1d(a.left, b.left) + distance_1d(a.top, b.top));
    }
    if (a_single) {
        return saturated(to_corners(a.left, a.top, b));
    }
    if (b_single) {
        return saturated(to_corners(b.left, b.top, a));
    }
    const std::int64_t right = std::int64_t{a.right} - 1;
    const std::int64_t bottom = std::int64_t{a.bottom} - 1;
    return saturated(std::min({to_corners(a.left, a.top, b), to_corners(right, a.top, b), to_corners(a.left, bottom, b),
                               to_corners(right, bottom, b)}));
}

} // namespace velmora::battle::logic
