/*
 * Turns overlapping rectangles into disjoint ones by sweeping from top to bottom. The distinct top
 * and bottom edges cut the plane into bands, and spans_across finds the joined horizontal
 * stretches in each. A stretch with the same sides as a piece ending at the band's top extends
 * that piece; otherwise it starts a new one.
 */
#include "platform/math/rect_cover.h"

#include <algorithm>
#include <cstdint>

namespace math {
namespace {

struct span_t {
    std::int32_t left = 0;
    std::int32_t right = 0;
};

/// The sides of the rectangles that cover the whole band, joined where they overlap or touch, from left to right.
std::vector<span_t> spans_across(std::span<const rect_t> rects, std::int32_t top, std::int32_t bottom) {
    std::vector<span_t> spans;
    for (const rect_t& rect : rects) {
        // Bands are cut at the top and bottom of each non-empty rectangle, so such a rectangle
        // spans a band fully or not at all.
        if (!rect.empty() && rect.top <= top && rect.bottom >= bottom) {
            spans.push_back({rect.left, rect.right});
        }
    }
    std::ranges::stable_sort(spans, {}, &span_t::left);
    std::vector<span_t> joined;
    for (const span_t& span : spans) {
        if (!joined.empty() && span.left <= joined.back().right) {
            // The maximum matters for nested spans: 0 to 10 followed by 2 to 4 must still end at
            // 10.
            joined.back().right = std::max(joined.back().right, span.right);
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

} // namespace

std::vector<rect_t> disjoint_cover(std::span<const rect_t> rects) {
    std::vector<std::int32_t> edges;
    for (const rect_t& rect : rects) {
        if (!rect.empty()) {
            edges.push_back(rect.top);
            edges.push_back(rect.bottom);
        }
    }
    std::ranges::sort(edges);
    // unique removes only neighbouring duplicates, hence the sort before it.
    edges.erase(std::ranges::unique(edges).begin(), edges.end());

    std::vector<rect_t> cover;
    // The pieces that reach down to the band in hand, which it may extend.
    std::vector<std::size_t> open;
    // Adding 1 to band, instead of subtracting from size(), keeps the unsigned arithmetic from
    // wrapping when there are no edges.
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const std::int32_t top = edges[band];
        const std::int32_t bottom = edges[band + 1];
        std::vector<std::size_t> reaching;
        for (const span_t& span : spans_across(rects, top, bottom)) {
            const auto above = std::ranges::find_if(open, [&](std::size_t piece) {
                return cover[piece].left == span.left && cover[piece].right == span.right;
            });
            if (above != open.end()) {
                cover[*above].bottom = bottom;
                reaching.push_back(*above);
            } else {
                // Pieces are kept as indices, since push_back may move the elements of cover.
                reaching.push_back(cover.size());
                cover.push_back({span.left, top, span.right, bottom});
            }
        }
        // A band without spans leaves this empty, so no piece can grow across a gap.
        open = std::move(reaching);
    }
    return cover;
}

} // namespace math
