/*
 * Checks that disjoint_cover turns overlapping rectangles into separate ones holding the same
 * pixels. One test fixes the exact pieces and their order, top to bottom and then left to right;
 * the other counts pixels, whatever the pieces are.
 */
#include "platform/math/rect_cover.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using math::rect_t;
using testing::ElementsAre;

/// How many of the rectangles hold each pixel of a 20 x 20 square.
std::vector<int> layers(const std::vector<rect_t>& rects) {
    constexpr int side = 20;
    std::vector<int> counts(side * side);
    for (const rect_t& rect : rects) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Counts are stored row by row. Anything outside the square goes unseen, so the
                // cases below keep within 0 to 20.
                counts[y * side + x] += rect.contains({x, y}) ? 1 : 0;
            }
        }
    }
    return counts;
}

TEST(DisjointCover, JoinsWhatTouchesAndCutsWhereTheSidesChange) {
    // Two lines of text whose boxes overlap, the lower one shorter.
    EXPECT_THAT(math::disjoint_cover(std::vector<rect_t>{{0, 0, 10, 6}, {0, 4, 6, 10}}),
                ElementsAre(rect_t{0, 0, 10, 6}, rect_t{0, 6, 6, 10}));
    // The order of the input does not matter, touching pieces join, and an empty rectangle adds
    // nothing.
    EXPECT_THAT(math::disjoint_cover(std::vector<rect_t>{{4, 0, 8, 2}, {0, 0, 4, 2}, {}}),
                ElementsAre(rect_t{0, 0, 8, 2}));
    EXPECT_THAT(math::disjoint_cover(std::vector<rect_t>{{6, 0, 10, 2}, {0, 0, 4, 2}}),
                ElementsAre(rect_t{0, 0, 4, 2}, rect_t{6, 0, 10, 2}));
    EXPECT_THAT(math::disjoint_cover(std::vector<rect_t>{{0, 0, 4, 2}, {0, 5, 4, 7}}),
                ElementsAre(rect_t{0, 0, 4, 2}, rect_t{0, 5, 4, 7}));
    EXPECT_THAT(math::disjoint_cover(std::vector<rect_t>{}), ElementsAre());
}

TEST(DisjointCover, HoldsEachPixelOfTheRectanglesOnce) {
    const std::vector<std::vector<rect_t>> cases = {
        {{1, 1, 12, 7}, {1, 5, 15, 11}, {3, 9, 8, 16}, {10, 0, 19, 3}},
        {{2, 2, 18, 18}, {5, 5, 9, 9}, {0, 8, 20, 10}},
        {{0, 0, 5, 20}, {4, 3, 6, 4}, {15, 0, 20, 20}, {5, 10, 15, 11}},
    };
    for (const std::vector<rect_t>& rects : cases) {
        std::vector<int> expected = layers(rects);
        for (int& count : expected) {
            count = count > 0 ? 1 : 0;
        }
        // A pixel left out would count 0 and one covered twice would count 2, so comparing with
        // zeros and ones finds both mistakes.
        EXPECT_EQ(layers(math::disjoint_cover(rects)), expected);
    }
}

} // namespace
