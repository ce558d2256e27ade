/*
 * Checks the sums behind experience, levels, gold and item drops with rows of inputs and expected
 * results. The experience tests follow one path: what a defeat is worth, how that is split into
 * shares, what a reserve companion takes of its share, and how a level record grows by an amount.
 * Many rows sit on an edge, such as NaN, an empty table or INT_MAX, because the results are 32-bit
 * integers made from doubles and sums that can leave that range. Only the growth test needs a
 * table loaded; the others pass everything as arguments.
 */
#include "battle/ai/growth.h"
#include "data/support/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace velmora::battle::ai {
namespace {

using info::level_record_t;
using info::level_result_t;
using info::levelinf_t;

// Level 1 has its own sum, |10| + 1 = 11; with the level term it would be ceil(0.4 + 10 + 1) = 12.
// Level 9 keeps 9 in the product, 9 * 10 * 0.04 = 3.6, and only the bonus falls back to the last
// record. Halving comes after the rounding up and drops the fraction: 6.24 becomes 7, then 3. The
// floor factor comes last and is not rounded, so 11 * 1.5 stays 16.5.
TEST(DefeatWorth, FollowsLevelBaseBonusHalvingsAndTheFloorFactor) {
    // Record k is level k: its defeat bonus, then the experience where it starts.
    const std::vector<levelinf_t> levels{{0, 0}, {1.0, 0}, {2.5, 10}, {4.0, 30}};
    const float nan = std::nanf("");
    struct case_t {
        const char* what;
        bool none;
        std::int32_t level;
        float base;
        std::int32_t halvings;
        bool empty_table;
        double factor;
        double worth;
    };
    for (const auto& [what, none, level, base, halvings, empty_table, factor, worth] : {
             case_t{"no experience at all", true, 5, 10, 0, false, 1, 0},
             case_t{"level 1: |base| + 1", false, 1, 10, 0, false, 1, 11},
             case_t{"a negative base at level 0 still gives 1", false, 0, -3, 0, false, 1, 1},
             case_t{"ceil(2 * 10 * 0.04 + 10 + 2.5)", false, 2, 10, 0, false, 1, 14},
             case_t{"beyond the table the last bonus: ceil(3.6 + 10 + 4)", false, 9, 10, 0, false, 1, 18},
             case_t{"two halvings of 14 leave 3", false, 2, 10, 2, false, 1, 3},
             case_t{"ceil(3 * 2 * 0.04 + 2 + 4) halved", false, 3, 2, 1, false, 1, 3},
             case_t{"an empty level table gives no bonus", false, 5, 10, 0, true, 1, 12},
             case_t{"a NaN base counts as 0", false, 3, nan, 0, false, 1, 4},
             case_t{"the floor's factor", false, 1, 10, 0, false, 1.5, 16.5},
             case_t{"a NaN factor gives 0", false, 1, 10, 0, false, std::nan(""), 0},
         }) {
        defeat_worth_t in;
        in.no_experience = none;
        in.level = level;
        in.base = base;
        in.halvings = halvings;
        if (!empty_table) {
            in.levels = levels;
        }
        in.floor_factor = factor;
        // EXPECT_DOUBLE_EQ never accepts a NaN, so the NaN rows also prove that none gets through
        // to the result.
        EXPECT_DOUBLE_EQ(defeat_experience(in), worth) << what;
    }
}

TEST(DefeatShares, GiveEachReceiverAtLeastOneOfAPositiveShare) {
    const share_rates_t halves;
    // The rates in order are the killer's, the player's, the companion's and the third receiver's.
    // A killer takes 0.8 in place of its own rate: a companion's kill of 100 gives 50, 80 and 20.
    const share_rates_t tuned{0.8, 0.5, 0.4, 0.2};
    const std::uint32_t player = 1;
    const std::uint32_t companion = 2;
    struct case_t {
        const char* what;
        double total;
        // Null means that no killer is known; otherwise it points to one of the two locals above,
        // which outlive the loop.
        const std::uint32_t* killer;
        bool key;
        share_rates_t rates;
        shares_t shares;
    };
    // The minimum of 1 needs both a positive total and a positive rate: half of 1 becomes 1, but a
    // rate of 0 stays 0. A key unit skips the rates, so 7.9 is cut to 7 for everyone.
    for (const auto& [what, total, killer, key, rates, shares] : {
             case_t{"nothing to share", 0, nullptr, false, halves, {}},
             case_t{"NaN shares nothing", std::nan(""), nullptr, true, halves, {}},
             case_t{"halves of 1 are 1 each", 1, nullptr, false, halves, {1, 1, 1}},
             case_t{"the player's own kill", 100, &player, false, tuned, {80, 40, 20}},
             case_t{"a companion's kill", 100, &companion, false, tuned, {50, 80, 20}},
             case_t{"no killer", 100, nullptr, false, tuned, {50, 40, 20}},
             case_t{"a key unit gives everyone the whole", 7.9, &companion, true, tuned, {7, 7, 7}},
             case_t{"and at least 1", 0.3, nullptr, true, tuned, {1, 1, 1}},
             case_t{"a zero rate gives nothing", 100, nullptr, false, {0.5, 0.5, 0.5, 0}, {50, 50, 0}},
             case_t{"huge totals stop at the top", 1e12, nullptr, false, halves, {INT_MAX, INT_MAX, INT_MAX}},
         }) {
        EXPECT_EQ(experience_shares(total, killer, key, rates), shares) << what;
    }
}

TEST(DefeatShares, AReserveCompanionCatchesUpToItsBestAndGainsAtLeastOne) {
    struct case_t {
        std::int32_t experience, best, field, reserve, gain;
    };
    // The gain is the smaller of the field share and best + reserve - experience, but at least 1.
    // In the last row the reach has to be summed in more than 32 bits: stopping best + reserve at
    // INT_MAX would leave 1 instead of INT_MAX.
    for (const auto& [experience, best, field, reserve, gain] : {
             case_t{10, 50, 30, 20, 30}, // its field share, below its best plus the reserve share
             case_t{10, 100, 5, 20, 5},
             case_t{60, 50, 30, 20, 10}, // best 50 + 20 is the reach
             case_t{100, 50, 30, 20, 1}, // already past its best plus the share: still 1
             case_t{INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
         }) {
        EXPECT_EQ(reserve_gain(experience, best, field, reserve), gain);
    }
}

TEST(Growth, AReceiverThatReachesTheCapKeepsNoSurplus) {
    test::data_folder_t data;
    // grow takes no table, so these records must be in place before it is called. Levels 2, 3 and
    // 4 start at 10, 30 and 60 experience.
    data.put_table(info::level_table, {{0, 0}, {0, 0}, {0, 10}, {0, 30}, {0, 60}});
    using enum level_result_t::kind_t;
    struct case_t {
        // A level record holds the level, the highest level reached and the experience, in that
        // order.
        level_record_t before;
        std::int32_t amount, cap;
        level_record_t after;
        level_result_t change;
    };
    // Bound by value, since grow changes the record in place and the elements of an initializer
    // list are const. In the second row 15 + 100 = 115 would reach level 4, but the cap of 3 holds
    // it at 30. In the third the level rises to 3 while the highest stays 4, so the change reports
    // 4 and 4.
    for (auto [before, amount, cap, after, change] : {
             case_t{{1, 1, 0}, 15, 9, {2, 2, 15}, {new_max, 1, 2}},
             case_t{{2, 2, 15}, 100, 3, {3, 3, 30}, {new_max, 2, 3}}, // reset to the start of level 3
             case_t{{2, 4, 15}, 20, 9, {3, 4, 35}, {rose, 4, 4}},     // below the old max level
             case_t{{2, 2, 15}, 1, 9, {2, 2, 16}, {}},
         }) {
        EXPECT_EQ(grow(before, amount, cap), change);
        EXPECT_EQ(before, after);
    }
    // The table ends at level 4, below the cap of 9, so the surplus is kept here and the sum has
    // to stop at INT_MAX instead of overflowing.
    level_record_t near_top{4, 4, INT_MAX - 5};
    grow(near_top, 100, 9);
    EXPECT_EQ(near_top.experience, INT_MAX);
}

TEST(Growth, SumsAndConversionsSaturateAndNaNGivesZero) {
    EXPECT_EQ(saturating_add(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(saturating_add(INT_MIN + 1, -5), INT_MIN);
    // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these
    // values must be caught before the cast. The cut is towards zero: -2.9 gives -2, not -3.
    EXPECT_EQ(saturating_trunc(std::nan("")), 0);
    EXPECT_EQ(saturating_trunc(1e20), INT_MAX);
    EXPECT_EQ(saturating_trunc(-1e20), INT_MIN);
    EXPECT_EQ(saturating_trunc(-2.9), -2);
}

TEST(Gold, FillsThePurseUpToItsLimit) {
    struct case_t {
        std::int32_t purse, carried, limit, gain;
    };
    // The gain is what still fits: 99999999 - 99999990 = 9 of the 50 carried. The last row would
    // overflow if purse and carried were added first.
    for (const auto& [purse, carried, limit, gain] : {
             case_t{100, 50, 99999999, 50},
             case_t{99999990, 50, 99999999, 9},
             case_t{99999999, 50, 99999999, 0},
             case_t{-40, 50, 99999999, 50}, // a negative purse counts as empty
             case_t{100, 0, 99999999, 0},
             case_t{100, INT_MAX, INT_MAX, INT_MAX - 100},
         }) {
        EXPECT_EQ(gold_gain(purse, carried, limit), gain);
    }
}

TEST(SpecialDrop, TheKindFactorWeighsOnlyInTheTotal) {
    // Each candidate is its weight, its item and whether the factor applies to it. With factor 3
    // the total is 1 + 3 + 2 = 6, but the walk still takes off the plain weights 1, 1 and 2. A
    // draw of 3 therefore lands on 103, where weighted steps would give 102.
    const std::vector<drop_candidate_t> candidates{{1, 101, false}, {1, 102, true}, {2, 103, false}};
    struct case_t {
        std::int32_t factor;
        double unit;
        std::int32_t item;
    };
    for (const auto& [factor, unit, item] : {
             case_t{1, 0.0, 101}, case_t{1, 0.25, 101}, // 1 of a total of 4 lies within the first weight
             case_t{1, 0.3, 102}, case_t{1, 0.99, 103}, case_t{3, 0.2, 102}, // total 6: 1.2
             case_t{3, 0.5, 103},                                            // 3: past 1 and 1, within 2
             case_t{3, 0.9, 103},                                            // 5.4 runs out: the last
         }) {
        EXPECT_EQ(pick_drop(candidates, factor, unit)->item_id, item) << factor << " " << unit;
    }
    EXPECT_EQ(pick_drop({}, 1, 0.5), nullptr);
}

TEST(SpecialDrop, TheShuffleDrawsOnePlaceForEachCandidateAfterTheFirst) {
    std::vector<drop_candidate_t> candidates{{1, 1}, {1, 2}, {1, 3}};
    Xorshift::xorshift_t<32> engine{2463534242u};
    // The copy replays the draws: the first picks a place out of 2 for the second candidate, the
    // next a place out of 3 for the third.
    Xorshift::xorshift_t<32> copy = engine;
    const std::uint32_t first = copy.next();
    const std::uint32_t second = copy.next();
    std::vector<std::int32_t> expected{1, 2, 3};
    std::swap(expected[1], expected[first % 2]);
    std::swap(expected[2], expected[second % 3]);
    shuffle_drops(candidates, engine);
    std::vector<std::int32_t> ids;
    for (const drop_candidate_t& candidate : candidates) {
        ids.push_back(candidate.item_id);
    }
    EXPECT_EQ(ids, expected);
    // Equal engines prove that exactly two numbers were drawn, so whatever draws next stays in
    // step.
    EXPECT_EQ(engine, copy);
}

} // namespace
} // namespace velmora::battle::ai
