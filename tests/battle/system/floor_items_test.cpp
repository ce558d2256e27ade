#include "battle/system/floor_items.h"

#include <gtest/gtest.h>

#include <numeric>

namespace velmora::battle {
namespace {

using counts_t = std::array<std::int32_t, 13>;

counts_t counts_of(std::int32_t total, std::initializer_list<std::pair<int, std::int32_t>> categories) {
    counts_t counts{};
    counts[0] = total;
    for (const auto& [category, count] : categories) {
        counts[static_cast<std::size_t>(category)] = count;
    }
    return counts;
}

TEST(InitialItemCounts, TheFirstFloorsDrawFromAListWeightedByCategory) {
    // The list is 1, 6, 6, 6, 8, 8. Seed 1 gives the outputs 1082269761 (mod 6 is 3: a 6) and then 201397313
    // (mod 5 is 3: now the 8, whose last unit takes both its entries away).
    counts_t counts = counts_of(3, {{1, 2}, {6, 2}, {8, 1}});
    Xorshift::xorshift_t<64> engine{1};
    reduce_item_counts(counts, true, engine);
    EXPECT_EQ(counts, counts_of(3, {{1, 2}, {6, 1}}));
    Xorshift::xorshift_t<64> two_steps{1};
    two_steps.discard(2);
    EXPECT_EQ(engine, two_steps);
}

TEST(InitialItemCounts, ASingleEntryIsTakenFromWithoutADraw) {
    counts_t counts = counts_of(1, {{1, 4}});
    Xorshift::xorshift_t<64> engine{1};
    reduce_item_counts(counts, true, engine);
    EXPECT_EQ(counts, counts_of(1, {{1, 1}}));
    EXPECT_EQ(engine, Xorshift::xorshift_t<64>{1});

    // Two units of category 7 over a total of 1: one entry after the other.
    counts = counts_of(1, {{7, 2}, {2, 1}});
    reduce_item_counts(counts, true, engine);
    EXPECT_EQ(std::accumulate(counts.begin() + 1, counts.end(), 0), 1);
}

TEST(InitialItemCounts, LaterFloorsShuffleOnACopyAndDrawOnTheEngine) {
    counts_t counts = counts_of(1, {{6, 1}, {9, 1}});
    Xorshift::xorshift_t<64> engine{1};
    reduce_item_counts(counts, false, engine);
    EXPECT_EQ(std::accumulate(counts.begin() + 1, counts.end(), 0), 1);
    Xorshift::xorshift_t<64> one_step{1};
    one_step.discard(1);
    EXPECT_EQ(engine, one_step);

    // A sum within the total draws nothing.
    counts = counts_of(5, {{3, 2}, {4, 3}});
    reduce_item_counts(counts, false, engine);
    EXPECT_EQ(counts, counts_of(5, {{3, 2}, {4, 3}}));
    EXPECT_EQ(engine, one_step);
}

} // namespace
} // namespace velmora::battle
