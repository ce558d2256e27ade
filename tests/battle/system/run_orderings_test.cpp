/*
 * Fixes how the nearest point and the smallest measure are chosen when there are ties, empty
 * input, extreme coordinates or NaN.
 */
#include "battle/system/run_orderings.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace velmora::battle {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(RunOrderings, NearestPointTakesTheFirstOfEqualDistances) {
    // The squared distances from the origin are 25, 9, 9 and 9, so the second point wins as the
    // first of three equals.
    const std::vector<math::point_t> points{{5, 0}, {0, 3}, {3, 0}, {-3, 0}};
    EXPECT_EQ(nearest_point(points, {0, 0}), &points[1]);
    EXPECT_EQ(nearest_point(std::span(points).first(1), {100, 100}), &points[0]);
    EXPECT_EQ(nearest_point(std::span<const math::point_t>{}, {0, 0}), nullptr);
    // Far corners of the grid do not overflow the squared distance.
    const std::vector<math::point_t> far{{std::numeric_limits<std::int32_t>::min(), 0}, {1, 1}};
    // The x gap to the first point is 2^32 - 1. Its square wrapped to signed 64 bits would be
    // negative and make that point look nearest.
    EXPECT_EQ(nearest_point(far, {std::numeric_limits<std::int32_t>::max(), 0}), &far[1]);
}

TEST(RunOrderings, SmallestMeasureIsTheFirstAndNaNComesLast) {
    struct case_t {
        std::vector<double> measures;
        std::ptrdiff_t expected;
    };
    const case_t cases[] = {
        {{2.0, 1.0, 1.0, 3.0}, 1}, {{nan, 4.0, nan, 2.0}, 3}, {{1.0, nan, 0.5}, 2}, {{nan, nan}, 0}, {{}, 0},
    };
    // With nothing but NaN the first element is the answer; for an empty range the answer is the
    // end, which is also offset 0.
    for (const auto& [measures, expected] : cases) {
        const auto found = min_by_measure(measures.begin(), measures.end(), [](double value) { return value; });
        EXPECT_EQ(found - measures.begin(), expected) << measures.size();
    }
}

} // namespace
} // namespace velmora::battle
