/*
 * Checks the rules for chances, difficulty and amounts, and the typed reading of the stored
 * battle. Tests put config, tables or script values in place before they call a rule that reads
 * them, and each test starts from a fresh store.
 */
#include "foundation/support/log_capture.h"
#include "klib/kdl_writer.h"
#include "script/variables.h"
#include "store/rules/chances.h"
#include "store/rules/difficulty.h"
#include "store/rules/scaled_count.h"
#include "store/state/script_values.h"
#include "store/state/stored_battle.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>

#include <bit>

namespace velmora::data {
namespace {

using engine_t = Xorshift::xorshift_t<64>;
using entry_t = weighted_entry_t<std::int32_t>;
using testing::ElementsAre;

class Rules : public testing::Test {
protected:
    // Script variables are reset here so that a value such as Difficulty does not reach the next
    // test.
    ~Rules() override { reset_script_variables(); }

    test::log_capture_t log;
    test::fresh_store_t store;
};

TEST_F(Rules, TheScaledChanceRisesWithTheLevelAndFallsWithTheCount) {
    const std::tuple<std::int32_t, std::int32_t, double> cases[] = {{-9, 0, 12}, {28, 1, 81}, {55, 0, 6}, {99, 2, 216}};
    for (const auto& [level, count, one_in] : cases) {
        // The expected odds are a base raised to count + 1: 12, 9 * 9, 6 and 6 * 6 * 6. The base
        // is 6 at level 55 and still 6 at 99.
        EXPECT_DOUBLE_EQ(scaled_probability(level, count), 1 / one_in);
    }
}

TEST_F(Rules, WeightedListsSkipPairsWithoutAValue) {
    engine_t engine(7);
    EXPECT_EQ(pick_config_weighted(false, engine), 0);
    // An empty list must not draw from the engine, or later rolls would shift.
    EXPECT_EQ(engine, engine_t(7));

    store.data.put_config({{128, 1.5}, {129, 70}, {130, 9.0}, {143, 71}, {152, 2.0}, {153, 72}});
    // A weight is followed by its value under the next key. Weight 130 has no value at 131 and is
    // skipped; value 71 has no weight at 142 and stays with weight 0.
    EXPECT_THAT(config_weighted_list(false).entries, ElementsAre(entry_t{1.5, 70}, entry_t{0, 71}));
    EXPECT_EQ(pick_config_weighted(true, engine), 72);
}

TEST_F(Rules, EachPlacementRollKeepsItsOwnRun) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rdrp_roll(rdrp_roll_t::first, 1));
    }
    EXPECT_EQ(rdrp_table()[0].streak, (streak_guard_t{true, 3}));
    EXPECT_EQ(rdrp_table()[1].streak, streak_guard_t{});
    EXPECT_FALSE(rdrp_roll(rdrp_roll_t::first, 0.5));
    EXPECT_EQ(rdrp_table()[0].streak, (streak_guard_t{false, 1}));
}

TEST_F(Rules, KeyedEnginesFollowFromSeedAndSalt) {
    set_ivalue(ivalue::seed_low, 6);
    // Seed 6 and salt 6 cancel out (6 ^ 6 = 0). A xorshift engine could never leave an all-zero
    // state, so fixed words are used instead.
    EXPECT_EQ(keyed_engine(1, 6).entry.engine, engine_t::from_words(362436069 ^ 6, 123456789));
    set_ivalue(ivalue::seed_high, -1);
    EXPECT_TRUE(keyed_engine(2, 3).created);
    const keyed_engine_lookup_t again = keyed_engine(2, 9);
    EXPECT_FALSE(again.created);
    // The low word is 6 ^ 3 = 5 from the first call. Salt 9 is ignored because the engine for key
    // 2 already exists.
    EXPECT_EQ(again.entry.engine.state(), 0xffffffff00000005);
}

TEST_F(Rules, TheDifficultyFollowsTheScriptVariable) {
    store.data.put_table(info::difficulty_table, {{.id = -1}, {.id = 0}, {.id = 2}});
    for (const std::int32_t difficulty : {2, -1}) {
        set_named_int("Difficulty", difficulty);
        // The row is found by its id, not by its position.
        EXPECT_EQ(current_difficulty().id, difficulty);
    }
}

TEST_F(Rules, AnAmountIsFixedOrAShareOfTheLevelsPrice) {
    store.data.put_config({{10, 2}, {11, 250}});
    // The amount is an integer field, so a share travels in it as the bits of a float.
    const std::int32_t quarter = std::bit_cast<std::int32_t>(0.25f);
    EXPECT_EQ(scaled_count({{0, 40}}, 5), 40);
    EXPECT_EQ(scaled_count({{0, -3}}, 5), 1);
    // A quarter of 250 is 62.5, which becomes 63. Results of the first two kinds do not fall below
    // 1, while kind 2 gives 0.
    EXPECT_EQ(scaled_count({{1, quarter}}, 5), 63);
    EXPECT_EQ(scaled_count({{1, quarter}}, 0), 1);
    EXPECT_EQ(scaled_count({{2, 40}}, 5), 0);
}

TEST_F(Rules, MembersOfTheStoredBattleMustHaveTheirType) {
    EXPECT_EQ(stored_battle_int("turn"), 0);
    const battle_block_t block{1, 2, 3};
    kdl_writer_t writer = kdl_writer_begin_object();
    writer.key("turn").put_int(1LL << 40).key("seeds").put_binary(block);
    writer.key("short").put_binary(std::span(block).first(15));
    stored_battle_document() = writer.finish();
    EXPECT_EQ(stored_battle_int("turn"), 1LL << 40);
    EXPECT_EQ(stored_battle_block("seeds"), block);
    // A block must have its exact length; one of 15 bytes is refused, not padded.
    EXPECT_EQ(stored_battle_block("short"), std::nullopt);
    EXPECT_EQ(stored_battle_block("turn"), std::nullopt);
}

} // namespace
} // namespace velmora::data
