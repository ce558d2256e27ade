#include "battle/resolve/costs.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

TEST(UseCost, ANegativeCostSpendsEverythingLeftAndAtLeastItsMagnitude) {
    struct case_t {
        std::int32_t cost, current, expected;
    };
    const case_t cases[] = {{5, 3, 5}, {0, 3, 0}, {-5, 12, 12}, {-5, 3, 5}, {-5, 0, 5}, {-128, 127, 128}};
    for (const auto& c : cases) {
        EXPECT_EQ(use_cost(c.cost, c.current), c.expected) << c.cost << " of " << c.current;
    }
}

TEST(TpWarning, OnlyTheFirstThresholdCrossedCounts) {
    struct case_t {
        std::int32_t before, after;
        tp_warning_t expected;
    };
    const case_t cases[] = {
        {25, 5, {tp_warning_t::low, false}},
        {25, 15, {tp_warning_t::low, true}},
        {5, 0, {tp_warning_t::empty, false}},
        {25, -3, {tp_warning_t::empty, false}},
        {15, 12, {}},
        {20, 19, {}},
        {0, 0, {}},
        {11, 10, {tp_warning_t::low, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tp_warning(c.before, c.after), c.expected) << c.before << " to " << c.after;
    }
}

TEST(FlightTime, IsTheLongerOffsetOverTheSpanAtMostOne) {
    EXPECT_DOUBLE_EQ(flight_time({6, 3}, 2, 2, 0.5f, 8), 0.5);
    EXPECT_DOUBLE_EQ(flight_time({6, 3}, 2, 2, 0.5f, 2), 1.0);
    EXPECT_DOUBLE_EQ(flight_time({6, 3}, 2, 2, 0.005f, 8), 1.0);
    EXPECT_DOUBLE_EQ(flight_time({6, 3}, 2, 2, 0.5f, 0), 1.0);
}

TEST(AttackPath, PassesTheCellsBetweenTheUserAndWhereTheAttackLands) {
    constexpr std::int32_t width = 10;
    struct case_t {
        math::rect_t user;
        std::int32_t size;
        std::int32_t focus;
        std::vector<std::int32_t> trail;
    };
    const case_t cases[] = {
        {{2, 2, 3, 3}, 1, 25, {23, 24, 25}},     // along the row: (3, 2) and (4, 2)
        {{2, 2, 3, 3}, 1, 52, {32, 42, 52}},     // along the column
        {{2, 2, 3, 3}, 1, 55, {33, 44, 55}},     // along the diagonal
        {{2, 2, 3, 3}, 1, 35, {23, 34, 35}},     // off the lines: sampled every quarter cell
        {{2, 2, 4, 4}, 2, 37, {34, 35, 36, 37}}, // a large user: sampled from its centre, without its own cells
    };
    for (const auto& c : cases) {
        const math::rect_t focus{c.focus % width, c.focus / width, c.focus % width + 1, c.focus / width + 1};
        const auto path = attack_path(c.user, c.size, focus, {c.focus}, width);
        EXPECT_EQ(trail_cells({c.focus}, path), c.trail) << c.focus;
    }
}

TEST(RectGap, MeasuresBetweenTheNearestCellsWithoutOverflow) {
    EXPECT_EQ(rect_gap({0, 0, 2, 2}, {3, 1, 4, 2}), 2);
    EXPECT_EQ(rect_gap({0, 0, 2, 2}, {1, 1, 3, 3}), 0);
    EXPECT_EQ(rect_gap({INT32_MIN, 0, INT32_MIN + 1, 1}, {INT32_MAX - 1, 0, INT32_MAX, 1}),
              std::int64_t{INT32_MAX} - 1 - INT32_MIN);
}

} // namespace
} // namespace velmora::battle::logic
