#pragma once

#include "platform/math/geometry.h"

#include <span>
#include <vector>

namespace math {

/// Rectangles that cover exactly the pixels of these, none overlapping another: for drawing each of those pixels
/// once. Bands from top to bottom, each cut where the rectangles' edges are, with a piece grown downward while the
/// bands below it keep its sides. Empty ones count for nothing.
[[nodiscard]] std::vector<rect_t> disjoint_cover(std::span<const rect_t> rects);

} // namespace math
