/*
 * Checks how a battle's random engines are seeded and how the weighted distributer prepares its
 * entries. Saved integers become four seed words, a salt and a discard count turn those words into
 * one 64-bit engine, and a distributer uses such an engine to order its entries. Expected results
 * are fixed states or the same steps carried out by hand, so a change in the order of draws shows
 * up here.
 */
#include "battle/system/seeded_engines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using testing::ElementsAre;

// Lists the entries' values without their weights, so that a test can compare the order alone.
std::vector<std::int32_t> values_of(const distributer_t& distributer) {
    std::vector<std::int32_t> values;
    for (const auto& entry : distributer.entries) {
        values.push_back(entry.value);
    }
    return values;
}

TEST(BattleSeeds, AllZeroWordsBecomeTheStandardWordsWithAZeroFourth) {
    // An empty list and one of seven values are too short to hold the words at places 8 to 11, and
    // give the same result as twelve zeros.
    for (const std::vector<std::int32_t>& values :
         {std::vector<std::int32_t>{}, std::vector<std::int32_t>(12, 0), std::vector<std::int32_t>(7, 0)}) {
        EXPECT_EQ(derive_battle_seeds(values), (battle_seeds_t{123456789, 362436069, 521288629, 0}));
    }
}

TEST(BattleSeeds, DiscardTheMixedCountTwiceAroundTheSwap) {
    // Value 6 >> 16 = 2, value 7 = 8: k = (2 ^ 8) & 31 + 3 = 13; 8 mod 7 = 1 swaps the first two words.
    std::vector<std::int32_t> values{0, 0, 0, 0, 0, 0, 2 << 16, 8, 11, 22, 33, 44};
    Xorshift::xorshift_t<128> engine({11, 22, 33, 44});
    engine.discard(13);
    auto words = engine.state();
    std::swap(words[0], words[1]);
    // The swap changed only the copied words, so the engine is rebuilt from them before the second
    // discard.
    engine = Xorshift::xorshift_t<128>(words);
    engine.discard(13);
    const auto expected = engine.state();
    EXPECT_EQ(derive_battle_seeds(values), (battle_seeds_t{expected[0], expected[1], expected[2], expected[3]}));
}

TEST(SeedEngine, TakesTheRotatedSeedWordAsItsHighWord) {
    const battle_seeds_t seeds{0x80000001u, 0x00000003u, 7, 9};
    EXPECT_EQ(seed_engine(seeds, 0, 0).state(), 0x80000001CBBF7A44ull);
    // Salt 1 takes word 1 and rotates it left by 1, so 3 becomes 6; the low half is the same as
    // for salt 0.
    EXPECT_EQ(seed_engine(seeds, 1, 0).state(), 0x00000006CBBF7A44ull);
    // Salts 16 and 48 both pick word 0, and a 32-bit word rotated by 48 ends up where a rotation
    // by 16 leaves it.
    EXPECT_EQ(seed_engine(seeds, 16, 0), seed_engine(seeds, 48, 0));
    auto stepped = seed_engine(seeds, 2, 0);
    stepped.discard(5);
    EXPECT_EQ(seed_engine(seeds, 2, 5), stepped);
}

TEST(SeedEngine, GivesTheSceneItsEnginesBySaltAndDiscard) {
    const battle_seeds_t seeds{1, 2, 3, 4};
    const scene_engines_t engines = seed_scene_engines(seeds);
    EXPECT_EQ(engines.locate, seed_engine(seeds, 0, 3));
    EXPECT_EQ(engines.trap, seed_engine(seeds, 30, 13));
    // Shares salt 16 with acquire[3] below, so the two run on one sequence, 11 and 17 steps in.
    EXPECT_EQ(engines.reloc, seed_engine(seeds, 16, 11));
    EXPECT_EQ(engines.item, seed_engine(seeds, 2, 5));
    EXPECT_EQ(engines.acquire[3], seed_engine(seeds, 16, 17));
    EXPECT_EQ(engines.bomb, seed_engine(seeds, 22, 17));
}

TEST(Distributer, PutsTheHeaviestLastWithoutShufflingTwo) {
    distributer_t two(Xorshift::xorshift_t<64>{42});
    // Each entry is a weight and then a value. The upper end of the range is the total weight less
    // one: 3 + 1 - 1 = 3.
    two.entries = {{3, 1}, {1, 2}};
    two.prepare();
    EXPECT_THAT(values_of(two), ElementsAre(2, 1));
    EXPECT_EQ(two.high, 3.0);

    distributer_t equal(Xorshift::xorshift_t<64>{42});
    equal.entries = {{2, 1}, {2, 2}};
    equal.prepare();
    // With equal weights the order stays as it was given.
    EXPECT_THAT(values_of(equal), ElementsAre(1, 2));
}

TEST(Distributer, ShufflesOnACopySoThatPreparesRepeat) {
    const Xorshift::xorshift_t<64> engine{0x0139408DCBBF7A44ull};
    distributer_t first(engine);
    first.entries = {{1, 1}, {5, 2}, {1, 3}, {1, 4}, {1, 5}};
    distributer_t second = first;
    first.prepare();
    second.prepare();
    EXPECT_EQ(first.engine, engine);
    EXPECT_EQ(values_of(first), values_of(second));
    EXPECT_EQ(first.entries.back().value, 2);
    EXPECT_EQ(first.high, 8.0);

    // The shuffle by hand: for i = 1..4 draw r in 0..i on the copy, swap unless r = i.
    auto copy = engine;
    std::vector<std::int32_t> order{1, 2, 3, 4, 5};
    for (std::uint32_t i = 1; i < 5; ++i) {
        const std::uint32_t r = uniform_draw(copy, i);
        std::swap(order[i], order[r]);
    }
    const auto heaviest = std::find(order.begin(), order.end(), 2);
    // Rotates instead of swapping: the entries after the heaviest move to the front and the others
    // keep their cyclic order, so 1, 2, 3, 4, 5 would become 3, 4, 5, 1, 2.
    std::rotate(order.begin(), heaviest + 1, order.end());
    EXPECT_EQ(values_of(first), order);
}

TEST(Distributer, KeepsItsRangeWithoutWeight) {
    distributer_t plain(Xorshift::xorshift_t<64>{1});
    plain.entries = {{0, 1}, {0, 2}};
    plain.prepare();
    EXPECT_EQ(plain.low, 0.0);
    // A total of 0 less one would put the upper end below the lower, so the range stays at 0 to 1.
    EXPECT_EQ(plain.high, 1.0);

    hitcheck_distributer_t check({1, 2, 3, 4}, 5);
    EXPECT_EQ(check.hit_chance, 0.5);
    check.prepare();
    EXPECT_EQ(check.hit_chance, 0.0);
    EXPECT_EQ(check.high, 1.0);
    check.entries = {{4, 1}};
    check.prepare();
    EXPECT_EQ(check.hit_chance, 0.1);
    EXPECT_EQ(check.high, 3.0);
    // Two prepares have left the engine where salt 5 with no discard put it.
    EXPECT_EQ(check.engine, seed_engine({1, 2, 3, 4}, 5, 0));
    EXPECT_EQ(check.check_engine, check.engine);
}

} // namespace
} // namespace velmora::battle
