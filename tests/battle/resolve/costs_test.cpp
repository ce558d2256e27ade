/*
 * Checks the arithmetic around using a skill: what a cost takes from MP, TP and DP, which TP
 * warning follows, how long a flight lasts, which cells an attack crosses and how far apart two
 * rectangles are. charge_player brings the cost rules together: it works on given party values and
 * returns the new ones with a warning, so the tests need no party or floor object. Most tests run
 * a table of cases and print the failing one.
 */
#include "battle/resolve/costs.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

TEST(UseCost, ANegativeCostSpendsEverythingLeftAndAtLeastItsMagnitude) {
    struct case_t {
        std::int32_t cost, current, expected;
    };
    // A cost of 0 or more comes back unchanged even when less is left, so 5 of 3 is 5 and the
    // balance can drop below zero. A negative one gives the larger of balance and magnitude: -5 of
    // 12 is 12, -5 of 3 is 5.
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
    // A threshold is crossed when the value starts above it and ends at or below it: 11 to 10
    // warns, 20 to 19 does not. When one step passes several, the lowest wins, so 25 to 5 reports
    // low without the hunger flag.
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
    // A last argument of 0 gives the cap of 1.0 instead of a division by zero.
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
    // Cells are numbered y * 10 + x, so the one-cell user stands on 22. For focus 35 the line runs
    // from (2.5, 2.5) to (5.5, 3.5) and reaches y = 3 at x = 4, which gives 23, then 34.
    const case_t cases[] = {
        {{2, 2, 3, 3}, 1, 25, {23, 24, 25}},     // along the row: (3, 2) and (4, 2)
        {{2, 2, 3, 3}, 1, 52, {32, 42, 52}},     // along the column
        {{2, 2, 3, 3}, 1, 55, {33, 44, 55}},     // along the diagonal
        {{2, 2, 3, 3}, 1, 35, {23, 34, 35}},     // off the lines: sampled every quarter cell
        {{2, 2, 4, 4}, 2, 37, {34, 35, 36, 37}}, // a large user: sampled from its centre, without its own cells
    };
    for (const auto& c : cases) {
        // Right and bottom edges are exclusive, so the focus rectangle covers exactly one cell: 25
        // becomes {5, 2, 6, 3}.
        const math::rect_t focus{c.focus % width, c.focus / width, c.focus % width + 1, c.focus / width + 1};
        const auto path = attack_path(c.user, c.size, focus, {c.focus}, width);
        EXPECT_EQ(trail_cells({c.focus}, path), c.trail) << c.focus;
    }
}

TEST(RectGap, MeasuresBetweenTheNearestCellsWithoutOverflow) {
    // The first rectangle ends at column 1 and the other starts at column 3, so the gap is 2;
    // overlapping rectangles give 0.
    EXPECT_EQ(rect_gap({0, 0, 2, 2}, {3, 1, 4, 2}), 2);
    EXPECT_EQ(rect_gap({0, 0, 2, 2}, {1, 1, 3, 3}), 0);
    // The result is 4294967294, more than a signed 32-bit int holds, so the subtraction has to be
    // done in 64 bits.
    EXPECT_EQ(rect_gap({INT32_MIN, 0, INT32_MIN + 1, 1}, {INT32_MAX - 1, 0, INT32_MAX, 1}),
              std::int64_t{INT32_MAX} - 1 - INT32_MIN);
}

} // namespace
} // namespace velmora::battle::logic

namespace velmora::battle::logic {
namespace {

TEST(ChargePlayer, SpendsMpDpAndTpByTheirRules) {
    // MP 12 of 20, TP 25 of 100, DP 30 of 50 unless a case says otherwise.
    const party_values_t party{12, 25, 30.0f, 20, 100, 50.0f};
    struct case_t {
        const char* what;
        party_values_t party;
        use_costs_t costs;
        // An empty optional means the charge leaves that value alone, which differs from a new
        // value of 0.
        std::optional<std::int32_t> mp, tp;
        std::optional<float> dp;
        bool mp_empty;
        tp_warning_t warning;
    };
    // Costs are listed as MP, TP, DP. Stored values are first brought into 0 to maximum, then
    // charged: 40 of 20 reads as 20 and leaves 16. The new MP may be negative, 3 - 5 = -2, while
    // DP stops at 0: 30 - 40 gives 0.
    const case_t cases[] = {
        {"all that is left", party, {-5, 0, 0}, 0, {}, {}, true, {}},
        {"at least the magnitude", {3, 25, 30, 20, 100, 50}, {-5, 0, 0}, -2, {}, {}, true, {}},
        {"stored below 0 reads as 0", {-2, 25, 30, 20, 100, 50}, {4, 0, 0}, -4, {}, {}, true, {}},
        {"above the maximum reads as it", {40, 25, 30, 20, 100, 50}, {4, 0, 0}, 16, {}, {}, false, {}},
        {"hunger at 20", party, {0, 10, 0}, {}, 15, {}, false, {tp_warning_t::low, true}},
        {"low without hunger", party, {0, 20, 0}, {}, 5, {}, false, {tp_warning_t::low, false}},
        {"DP within its range", party, {0, 0, 40}, {}, {}, 0.0f, false, {}},
        {"no MP on this floor", party, {4, 3, 0, false, 0x02}, {}, 22, {}, false, {}},
        {"no TP on this floor", party, {4, 3, 0, false, 0x20}, 8, {}, {}, false, {}},
        {"TP spared by the passive", party, {4, 3, 0, false, 0, true}, 8, {}, {}, false, {}},
    };
    for (const auto& c : cases) {
        const auto charge = charge_player(c.party, c.costs);
        EXPECT_TRUE(charge.charged) << c.what;
        EXPECT_EQ(charge.mp, c.mp) << c.what;
        EXPECT_EQ(charge.tp, c.tp) << c.what;
        EXPECT_EQ(charge.dp, c.dp) << c.what;
        EXPECT_EQ(charge.mp_empty, c.mp_empty) << c.what;
        EXPECT_EQ(charge.warning, c.warning) << c.what;
    }
}

TEST(ChargePlayer, ChargesNothingWithoutACostAboveZero) {
    const party_values_t party{12, 25, 30.0f, 20, 100, 50.0f};
    EXPECT_FALSE(charge_player(party, {0, 0, 0}).charged);
    // A negative DP cost does not mean "all that is left", as it does for MP; it charges nothing.
    EXPECT_FALSE(charge_player(party, {0, 0, -3}).charged);
    // The only cost is MP, and flag 0x02 waives it on this floor, so nothing remains to charge.
    EXPECT_FALSE(charge_player(party, {3, 0, 0, false, 0x02}).charged);
    EXPECT_FALSE(charge_player(party, {0, 0, 10, true}).charged);
    // A passive that spares TP still leaves the charge of the other two.
    EXPECT_TRUE(charge_player(party, {0, 5, 0, false, 0, true}).charged);
}

} // namespace
} // namespace velmora::battle::logic
