/*
 * Checks the random engines and the draws built on them against exact expected values. Engines are
 * started from fixed states, or from states worked out backwards from the outputs wanted, so each
 * result can be traced by hand. Several tests also compare the engine's state before and after,
 * because a draw taken or left out would shift every later result of a seeded run.
 */
#include "data/random/draws.h"
#include "data/random/streak_guard.h"
#include "data/random/weighted_pick.h"
#include "foundation/system/seed_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

namespace velmora {
namespace {

using testing::ElementsAre;
using Xorshift::seed_words_t;
using Xorshift::xorshift_t;

/// An engine whose first two outputs are given. With w = 0 the first is t ^ (t >> 8), where t = x ^ (x << 11).
xorshift_t<128> engine_with_outputs(std::uint32_t first, std::uint32_t second) {
    // Undoes the two mixing steps in reverse order. The right shifts by 8, 16 and 24 recover t
    // from t ^ (t >> 8), and the left shifts by 11 and 22 recover x from x ^ (x << 11). The next
    // shifts, 32 and 33, would leave nothing of a 32-bit word.
    const auto word_for = [](std::uint32_t mixed) {
        const std::uint32_t t = mixed ^ mixed >> 8 ^ mixed >> 16 ^ mixed >> 24;
        return t ^ t << 11 ^ t << 22;
    };
    // The second output also mixes in the first as first ^ (first >> 19), so that part is
    // cancelled beforehand. The 1 keeps the state from being all zero and does not reach the first
    // two outputs.
    return xorshift_t<128>({word_for(first), word_for(second ^ first ^ first >> 19), 1, 0});
}

TEST(Xorshift, GivesTheKnownSequences) {
    xorshift_t<32> small(1);
    // The 32-bit engine gives its new state shifted right by one, 270369 >> 1 = 135184, so its
    // outputs have 31 bits. The 64-bit engine gives the low half of its state.
    EXPECT_EQ(small.next(), 135184u);
    EXPECT_EQ(small.state(), 270369u);

    xorshift_t<64> medium(88172645463325252);
    EXPECT_EQ(medium.next(), static_cast<std::uint32_t>(8748534153485358512));
    EXPECT_EQ(medium.state(), 8748534153485358512u);

    xorshift_t<128> large(Xorshift::standard_seed_words);
    EXPECT_EQ(large.next(), 3701687786u);
    large.discard(2);
    EXPECT_EQ(large.next(), 3633119408u);
}

TEST(Xorshift, TakesItsStateFromTheSeedSource) {
    reset_seed_source(7);
    const seed_record_t words = seed_source();
    const auto first_engine = []<int Bits>() {
        // Reset before each engine, so that all widths start from the same four words.
        reset_seed_source(7);
        return xorshift_t<Bits>().state();
    };
    EXPECT_EQ(first_engine.operator()<32>(), words[0]);
    EXPECT_EQ(first_engine.operator()<64>(), std::uint64_t{words[0]} << 32 | words[1]);
    EXPECT_EQ(first_engine.operator()<128>(), words);
}

// A run that resets the seed source draws as a process of its own would, whatever the runs before it drew.
TEST(ProcessEngine, IsMadeAgainAtItsFirstUseAfterEachResetOfTheSeedSource) {
    reset_seed_source(5);
    xorshift_t<64> fresh;
    const std::array expected{fresh.next(), fresh.next()};
    // The engine above used up one seed record, so this is the second after the reset. Getting it
    // again below proves that the process engine takes exactly one record per reset.
    const seed_record_t next_seed = seed_source();

    Xorshift::process_engine_t<xorshift_t<64>> engine;
    for (int run = 0; run < 2; ++run) {
        reset_seed_source(5);
        EXPECT_EQ(engine.get().next(), expected[0]) << run;
        EXPECT_EQ(engine.get().next(), expected[1]) << run;
        EXPECT_EQ(seed_source(), next_seed) << run;
    }

    reset_seed_source(5);
    const seed_record_t first_seed = seed_source();
    Xorshift::process_engine_t<xorshift_t<32>> fixed([] { return xorshift_t<32>(1); });
    // Makes the engine before the reset, so that the next use has to make it anew.
    fixed.get().next();
    reset_seed_source(5);
    EXPECT_EQ(fixed.get().next(), xorshift_t<32>(1).next()) << "made by its own maker";
    EXPECT_EQ(seed_source(), first_seed) << "which takes no draw";
    reset_seed_source();
}

TEST(Xorshift, DerivesSeedsWithoutZeroWords) {
    const std::vector<std::pair<seed_words_t, seed_words_t>> cases{
        {{0, 0, 0, 0}, {0xffffffff, 1, 0xffffffff, 0x80000000}},
        {{1, 1, 5, 15}, {14, 2, 4, 8}},
        {{1, 0xffffffff, 1, 0xffffffff}, {123456789, 123456789, 521288629, 521288629}},
    };
    // Bound by value, because the step changes the state in place; it returns the new first word.
    for (auto [state, next] : cases) {
        EXPECT_EQ(Xorshift::xorshift_seed_step(state), next[0]);
        EXPECT_EQ(state, next);
    }
}

TEST(Draws, CertainOutcomesTakeNoDraw) {
    xorshift_t<64> engine(5);
    EXPECT_EQ(random_below(engine, 1), 0u);
    EXPECT_EQ(random_int_between(engine, 5, 5), 5);
    EXPECT_TRUE(random_bool_p(engine, 1));
    EXPECT_FALSE(random_bool_p(engine, 0));
    // An unchanged state proves that none of the calls above advanced the engine.
    EXPECT_EQ(engine.state(), 5u);
}

TEST(Draws, RealsTakeTheirHighBitsFromTheSecondOutput) {
    xorshift_t<32> small(1);
    // The first output is the low part and the second the high part. Outputs of this engine have
    // 31 bits, hence the factor 2^31 and the divisor 2^62.
    EXPECT_EQ(uniform_real_53(small), (135184 + 33817344 * 0x1p31) / 0x1p62);

    xorshift_t<128> quarter = engine_with_outputs(0, 0x40000000);
    xorshift_t<128> copy = quarter;
    // With 32-bit outputs the real is 0x40000000 * 2^32 / 2^64 = 0.25. The comparison is strict,
    // so a chance of exactly 0.25 fails.
    EXPECT_FALSE(random_chance(quarter, 0.25));
    EXPECT_TRUE(random_chance(copy, 0.2500001));
}

TEST(Draws, RealsBetweenBoundsInEitherOrder) {
    // The quarter engine's first real is 0.25.
    xorshift_t<128> forward = engine_with_outputs(0, 0x40000000);
    xorshift_t<128> backward = forward;
    EXPECT_DOUBLE_EQ(random_double_between(forward, 2.0, 6.0), 3.0);
    // The bounds are put in order first: 2 + 0.25 * 4 = 3. Counting down from 6 would give 5.
    EXPECT_DOUBLE_EQ(random_double_between(backward, 6.0, 2.0), 3.0);
    xorshift_t<128> untouched = engine_with_outputs(0, 0x40000000);
    EXPECT_EQ(random_double_between(untouched, -1.5, -1.5), -1.5);
    EXPECT_EQ(untouched, engine_with_outputs(0, 0x40000000)) << "equal bounds take no draw";
}

TEST(Draws, IntegersRejectTheIncompleteLastBlock) {
    struct case_t {
        std::uint32_t first_output;
        int low, high, expected;
    };
    // For three values, 2^32 leaves a remainder of 1, so 0xffffffff is rejected and the next
    // output decides: 7 % 3 = 1 gives 11. Four values divide 2^32 evenly, so there the same output
    // is kept and gives -2 + 3 = 1. The full int range has 2^32 values, too many for a 32-bit
    // count, and takes the output as it is.
    for (const auto [output, low, high, expected] : {
             case_t{0xfffffffe, 10, 12, 12},
             case_t{0xffffffff, 10, 12, 11},
             case_t{0xffffffff, -2, 1, 1},
             case_t{5, INT_MIN, INT_MAX, INT_MIN + 5},
         }) {
        xorshift_t<128> engine = engine_with_outputs(output, 7);
        EXPECT_EQ(random_int_between(engine, low, high), expected);
    }
}

TEST(Draws, ShufflesFromTheFront) {
    // The outputs are 135184, 33817344 and 1323717730: places 0 of 2, 0 of 3 and 2 of 4.
    xorshift_t<32> engine(1);
    std::vector items{'a', 'b', 'c', 'd'};
    // Traced: b a c d, then c a b d, then c a d b.
    random_shuffle(engine, items);
    EXPECT_THAT(items, ElementsAre('c', 'a', 'd', 'b'));
}

TEST(Draws, AFloatRangeCanReachItsEnd) {
    // Each call uses one output. 0x40000000 is a quarter of the range, 2 + 8 * 0.25 = 4, and the
    // largest output gives the upper bound itself.
    global_xorshift128() = engine_with_outputs(0x40000000, 0xffffffff);
    EXPECT_EQ(random_range(2, 10), 4);
    EXPECT_EQ(random_range(2, 10), 10);
}

TEST(StreakGuard, ForcesByBandAndRun) {
    using enum streak_guard_t::verdict_t;
    struct case_t {
        double chance;
        streak_guard_t guard;
        streak_guard_t::verdict_t verdict;
        double remapped;
    };
    // A guard holds the last result and the length of its run. Low chances limit runs of
    // successes, to one at 0.15 and two at 0.3, and high chances limit failures in the same way;
    // at 0.5 three alike force the other result. Chances strictly between 0 and 1 move 0.025
    // towards one half, as 0.15 does to 0.175.
    for (auto [chance, guard, verdict, remapped] : {
             case_t{0, {false, 9}, fail, 0},
             case_t{1, {true, 9}, succeed, 1},
             case_t{0.15, {true, 1}, fail, 0.175},
             case_t{0.15, {false, 9}, draw, 0.175},
             case_t{0.3, {true, 1}, draw, 0.325},
             case_t{0.3, {true, 2}, fail, 0.325},
             case_t{0.45, {true, 9}, draw, 0.475},
             case_t{0.5, {false, 2}, draw, 0.5},
             case_t{0.5, {false, 3}, succeed, 0.5},
             case_t{0.55, {false, 9}, draw, 0.525},
             case_t{0.7, {false, 2}, succeed, 0.675},
             case_t{0.85, {false, 1}, succeed, 0.825},
             case_t{0.85, {true, 9}, draw, 0.825},
         }) {
        SCOPED_TRACE(chance);
        EXPECT_EQ(guard.decide(chance), verdict);
        EXPECT_NEAR(chance, remapped, 1e-12);
    }
}

TEST(WeightedPick, ABoundaryBelongsToTheEarlierEntry) {
    const std::vector<weighted_entry_t<int>> entries{{2, 7}, {3, 9}};
    // The weights 2 and 3 end at 2 and 5. Point 2.0 still belongs to the first entry, and 5.5,
    // past the total, gives the last one.
    for (const auto& [point, value] : {std::pair(0.0, 7), {2.0, 7}, {2.5, 9}, {5.5, 9}}) {
        EXPECT_EQ(weighted_value_at(entries, point), value) << point;
    }

    xorshift_t<64> engine(0x123456789abcdef);
    xorshift_t<64> twin = engine;
    for (int draw = 0; draw < 20; ++draw) {
        // The first entry has 2 of 5 parts, hence 0.4. The twin makes the same real, which shows
        // that a pick takes just one.
        EXPECT_EQ(weighted_pick_sum(engine, entries), uniform_real_53(twin) <= 0.4 ? 7 : 9);
    }
}

TEST(StreakGuard, AForcedRollTakesNoDrawAndStartsANewRun) {
    xorshift_t<32> engine(1);
    streak_guard_t guard;
    for (int i = 0; i < 3; ++i) {
        // A chance of 1 succeeds without a draw but still counts towards the run, so the next roll
        // at 0.5 is forced to fail.
        guard.roll(engine, 1);
    }
    EXPECT_FALSE(guard.roll(engine, 0.5));
    EXPECT_EQ(guard, (streak_guard_t{false, 1}));
    EXPECT_EQ(engine.state(), 1u);
}

} // namespace
} // namespace velmora
