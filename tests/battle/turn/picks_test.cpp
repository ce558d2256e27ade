#include "battle/turn/free_cells.h"
#include "battle/turn/picks.h"
#include "foundation/util/points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace velmora::battle::logic {
namespace {

using testing::ElementsAre;

constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

TEST(WeightedPicks, WalkTheWeightsAndFallBackToTheLast) {
    weighted_list_t<std::uint64_t> list;
    list.add(0, 10);
    list.add(1, 20);
    list.add(1, 30);
    engine32_t engine(0x2545f491);

    // A total of 0 puts the draw at 0, which the first entry covers even with weight 0.
    EXPECT_EQ(*pick_weighted_by(engine, list.entries, 0.0), 10u);
    // Far beyond the weights: the last entry.
    EXPECT_EQ(*pick_weighted_by(engine, list.entries, 1e12), 30u);
    // Each pick takes two outputs.
    engine32_t counted(0x2545f491);
    counted.discard(4);
    EXPECT_EQ(engine, counted);

    // Nothing to pick from: no entry, and no draw.
    const engine32_t before = engine;
    EXPECT_EQ(pick_weighted(engine, weighted_list_t<std::uint64_t>{}), nullptr);
    EXPECT_EQ(engine, before);
    engine64_t wide(0x0139408dcbbf7a44ull);
    EXPECT_EQ(pick_weighted_53(wide, weighted_list_t<std::uint64_t>{}), nullptr);

    // The same state picks the same entry.
    engine32_t a(77);
    engine32_t b(77);
    EXPECT_EQ(*pick_weighted(a, list), *pick_weighted(b, list));
}

TEST(SmallNumbers, WrapAndMeasure) {
    const std::array<std::array<std::int32_t, 4>, 6> wraps{{{-1, 0, 4, 3},
                                                            {4, 0, 4, 0},
                                                            {9, 2, 5, 3},
                                                            {7, 3, 3, 3},
                                                            {std::numeric_limits<std::int32_t>::min(), 0, 10, 2},
                                                            {int_max, -5, 5, -3}}};
    for (const auto& [value, low, high, expected] : wraps) {
        EXPECT_EQ(wrap_into(value, low, high), expected) << value << " in " << low << ".." << high;
    }
    EXPECT_EQ(cell_distance({0, 0}, {3, -5}), 5);
    EXPECT_EQ(cell_distance({0, 0}, undefined_point), int_max);
    EXPECT_EQ(cell_distance({int_max, 0}, {-int_max, 0}), int_max);

    EXPECT_EQ(area_distance({5, 5, 6, 6}, {0, 0, 2, 2}), 8);
    EXPECT_EQ(area_distance({0, 0, 2, 2}, {5, 5, 6, 6}), 8);
    EXPECT_EQ(area_distance({2, 2, 3, 3}, {0, 0, 5, 5}), 4);
    EXPECT_EQ(area_distance({0, 0, 2, 2}, {5, 0, 7, 2}), 4);
    EXPECT_EQ(area_distance({1, 1, 2, 2}, {4, 3, 5, 4}), 5);
    EXPECT_TRUE(differs(1, 2));
}

TEST(FreeCells, WalkTheSpiralFromTheDirection) {
    std::vector<cell_t> ring;
    for (std::int32_t i = 0; i < first_ring_end; ++i) {
        ring.push_back(*spiral_offset(i, 0));
    }
    EXPECT_THAT(ring, ElementsAre(cell_t{0, 0}, cell_t{0, -1}, cell_t{1, 0}, cell_t{-1, 0}, cell_t{0, 1}, cell_t{1, -1},
                                  cell_t{-1, 1}, cell_t{-1, -1}, cell_t{1, 1}));
    EXPECT_EQ(*spiral_offset(3, 8), *spiral_offset(3, 0));
    EXPECT_FALSE(spiral_offset(3, 9).has_value());

    // Each outer ring starts as many cells ahead as its number, on the diagonal too, and runs clockwise.
    struct ring_case_t {
        std::int32_t index, direction;
        cell_t offset;
    };
    for (const auto& [index, direction, offset] : {ring_case_t{9, 0, {0, -2}},
                                                   {10, 0, {1, -2}},
                                                   {9, 4, {0, 2}},
                                                   {9, 1, {2, -2}},
                                                   {10, 1, {2, -1}},
                                                   {24, 1, {1, -2}},
                                                   {9, 3, {2, 2}},
                                                   {10, 3, {1, 2}},
                                                   {9, 7, {-2, -2}},
                                                   {25, 5, {-3, 3}}}) {
        EXPECT_EQ(*spiral_offset(index, direction), offset) << index << " facing " << direction;
    }

    // The rings grow outwards and cover each square once.
    for (const std::int32_t direction : {0, 3, 6}) {
        std::set<std::pair<std::int32_t, std::int32_t>> seen;
        std::int32_t last_ring = 0;
        for (std::int32_t i = 0; i < 225; ++i) {
            const cell_t offset = *spiral_offset(i, direction);
            const std::int32_t ring_of = std::max(std::abs(offset.x), std::abs(offset.y));
            EXPECT_GE(ring_of, last_ring);
            last_ring = ring_of;
            EXPECT_TRUE(seen.insert({offset.x, offset.y}).second);
        }
        EXPECT_EQ(last_ring, 7);
    }
}

TEST(FreeCells, PreferTheFirstRingNearestTheReference) {
    const placement_query_t query{.mode = 1};
    const auto free_except = [](std::set<std::pair<std::int32_t, std::int32_t>> taken) {
        return [taken](const placement_query_t&, cell_t cell) { return !taken.contains({cell.x, cell.y}); };
    };
    const auto everywhere = free_except({});
    const auto at = [](cell_result_t result) { return std::tuple{result.x, result.y, result.found}; };

    EXPECT_EQ(at(find_free_cell_near({5, 5}, 0, query, 0, nullptr, everywhere)), std::tuple(5, 5, true));
    // From index 1 the centre is never taken: (6, 4) is the ring cell nearest (7, 3).
    const cell_t up_right{7, 3};
    EXPECT_EQ(at(find_free_cell_near({5, 5}, 0, query, 1, &up_right, everywhere)), std::tuple(6, 4, true));
    // Without (6, 4), (5, 4) and (6, 5) are equally near: the earlier ring cell wins, facing up (5, 4).
    const cell_t corner{7, 3};
    EXPECT_EQ(at(find_free_cell_near({5, 5}, 0, query, 1, &corner, free_except({{6, 4}}))), std::tuple(5, 4, true));

    // A blocked first ring: first fit from index 9 on, never the ring again.
    std::set<std::pair<std::int32_t, std::int32_t>> ring;
    for (std::int32_t i = 0; i < first_ring_end; ++i) {
        const cell_t offset = *spiral_offset(i, 0);
        ring.insert({5 + offset.x, 5 + offset.y});
    }
    const cell_t far{0, 0};
    EXPECT_EQ(at(find_free_cell_near({5, 5}, 0, query, 1, &far, free_except(ring))), std::tuple(5, 3, true));
    // From index 9 the reference is not asked; an undefined reference is no reference.
    EXPECT_EQ(at(find_free_cell_near({5, 5}, 0, query, 9, &far, everywhere)), std::tuple(5, 3, true));
    EXPECT_EQ(at(find_free_cell_near({5, 5}, 0, query, 2, &undefined_point, everywhere)), std::tuple(6, 5, true));

    // Nothing fits: the centre, not found. An undefined centre has no cell.
    const auto nowhere = [](const placement_query_t&, cell_t) { return false; };
    EXPECT_EQ(at(find_free_cell_around({5, 5}, 0, query, nowhere)), std::tuple(5, 5, false));
    EXPECT_FALSE(find_free_cell_around(undefined_point, 0, query, everywhere).found);
    // Without a placement rule nothing fits.
    EXPECT_FALSE(find_free_cell_around({5, 5}, 0, query).found);
}

} // namespace
} // namespace velmora::battle::logic
