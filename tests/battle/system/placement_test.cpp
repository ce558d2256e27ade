#include "battle/system/placement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::battle {
namespace {

using testing::Each;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

/// A floor of open cells, all of room 1, with the player at (2, 2).
placement_floor_t open_floor(std::int32_t width, std::int32_t height) {
    placement_floor_t floor;
    floor.width = width;
    floor.height = height;
    const auto cells = static_cast<std::size_t>(width * height);
    floor.on_floor.assign(cells, true);
    floor.wall.assign(cells, false);
    floor.room.assign(cells, 1);
    floor.rooms = {{0, 0, width, height}};
    floor.player = math::rect_t{2, 2, 3, 3};
    return floor;
}

TEST(Placement, TheMarginShrinksUntilTenCellsRemainAndFreeCellsComeLast) {
    placement_floor_t floor = open_floor(6, 5);
    floor.occupied = {{5, 4, 6, 5}};
    Xorshift::xorshift_t<64> engine{77};
    const auto cells = locate_candidates(floor, {.margin = 3}, engine);
    // Margins 3 and 2 leave 0 and 5 of the 30 cells; margin 1 leaves all but the 3 × 3 around the player.
    std::vector<std::int32_t> expected;
    for (std::int32_t n = 0; n < 30; ++n) {
        const std::int32_t x = n % 6;
        const std::int32_t y = n / 6;
        if (x < 1 || x > 3 || y < 1 || y > 3) {
            expected.push_back(n);
        }
    }
    EXPECT_THAT(cells, UnorderedElementsAreArray(expected));
    ASSERT_EQ(cells.size(), 21u);
    EXPECT_EQ(cells.front(), 29);

    // Too few cells for the margin at all, or for the floor.
    EXPECT_THAT(locate_candidates(open_floor(3, 3), {}, engine), IsEmpty());
    // Ten cells, one of them the player's: even margin 0 leaves nine.
    placement_floor_t row = open_floor(10, 1);
    row.player = math::rect_t{2, 0, 3, 1};
    EXPECT_EQ(locate_candidates(row, {}, engine).size(), 10u);
    EXPECT_THAT(locate_candidates(row, {.margin = 2}, engine), IsEmpty());
}

TEST(Placement, EachListAdvancesTheStoredEngineOneStepAndTheSameStateGivesTheSameOrder) {
    const placement_floor_t floor = open_floor(8, 8);
    Xorshift::xorshift_t<64> engine{12345};
    Xorshift::xorshift_t<64> stepped = engine;
    static_cast<void>(stepped.next());
    Xorshift::xorshift_t<64> again = engine;

    const auto first = locate_candidates(floor, {}, engine);
    EXPECT_EQ(engine.next(), stepped.next());
    EXPECT_EQ(locate_candidates(floor, {}, again), first);
    EXPECT_FALSE(std::ranges::is_sorted(first));
}

TEST(Placement, ExclusionsTakeRoomCellsCorridorsAndThePlayersRoom) {
    placement_floor_t floor = open_floor(8, 8);
    floor.room_cells = {{1 + 8 * 1}};
    Xorshift::xorshift_t<64> engine{5};
    const auto cells = locate_candidates(floor, {}, engine);
    EXPECT_EQ(cells.size(), 64u - 9u);
    EXPECT_THAT(cells, Each(testing::Not(testing::AnyOf(0, 1, 2, 8, 9, 10, 16, 17, 18))));

    // Two rooms side by side: excluding the player's room leaves the other.
    placement_floor_t two = open_floor(8, 8);
    two.rooms = {{0, 0, 4, 8}, {4, 0, 8, 8}};
    for (std::int32_t n = 0; n < 64; ++n) {
        two.room[static_cast<std::size_t>(n)] = n % 8 < 4 ? 1 : 2;
    }
    const auto other = locate_candidates(two, {.exclude_player_room = true}, engine);
    EXPECT_EQ(other.size(), 32u);
    EXPECT_TRUE(std::ranges::all_of(other, [](std::int32_t n) { return n % 8 >= 4; }));

    // Corridors only: floor cells outside every room that are no wall.
    placement_floor_t corridor = open_floor(12, 2);
    std::ranges::fill(corridor.room, 0);
    corridor.wall[0] = true;
    EXPECT_EQ(locate_candidates(corridor, {.corridors_only = true}, engine).size(), 23u);
}

} // namespace
} // namespace velmora::battle
