// A floor of eight by eight blocks and two rooms, whose passages between them loop so often that their every way
// cannot be walked: the floor is built all the same, every door starts a way to a room, the shortest through the loops,
// every cell of the passages has a way to Mira, and a rat in the other room, roused by a bell moth's hum, sets out
// toward Mira by the door that its way names.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "interface/interface.h"
#include "stratum/routes.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Eight by eight blocks of nine cells, two rooms of one block each: the rest is passages.
constexpr std::int32_t looped_floor = 9171;
constexpr std::int32_t bell_moth = 105;
/// The bell moth's hum, which rouses the whole floor.
constexpr std::int32_t humming_wings = 0x10000008;

class ProvingLoopedPassages : public cellars_fixture_t {
protected:
    ProvingLoopedPassages() : cellars_fixture_t("proving_looped_passages", ground_t::proving) {}
};

TEST_F(ProvingLoopedPassages, ARousedRatLeavesItsRoomByTheDoorOfItsWayToMira) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(looped_floor));
    const stratum::stratum_t& floor = *scene().floor();
    ASSERT_EQ(floor.room_count(), 2);
    EXPECT_GT(floor.routes().shortened_exits(), 0) << "the passages loop too often for every way to be walked";
    // Every door still starts a way, whether its passages were walked or cut short.
    const std::vector<stratum::route_t>& routes = floor.routes().routes();
    for (std::int32_t room = 0; room < floor.room_count(); ++room) {
        for (const stratum::grid_no door : floor.room_exits(room)) {
            EXPECT_TRUE(std::ranges::any_of(routes,
                                            [&](const stratum::route_t& r) {
                                                return r.roomA != -1 && r.roomB != -1 &&
                                                       (r.cellA == door || r.cellB == door);
                                            }))
                << "no way between rooms leaves room " << room << " by its door " << door;
        }
    }
    clear_companions();
    // A bell moth beside Mira hums, and leaves with the floor's other foes.
    ASSERT_TRUE(use_from_beside_mira(bell_moth, humming_wings, {-1, -1})) << log.take();
    game->frames(120);
    ASSERT_TRUE(scene().global_state().alert.has_value()) << "the hum rouses the floor\n" << log_text();
    clear_enemies();
    game->frames(30);

    const auto number = [&](math::point_t cell) { return cell.x + cell.y * floor.width(); };
    const std::int32_t miras_room = floor.floor_cell_index(mira()->position());
    ASSERT_GE(miras_room, 0) << "Mira starts in a room";
    const std::int32_t other = 1 - miras_room;

    // The middle of the other room, or the bare cell nearest it.
    const math::rect_t room = floor.room_bounds(other);
    const math::point_t middle{(room.left + room.right) / 2, (room.top + room.bottom) / 2};
    std::optional<math::point_t> start;
    for (std::int32_t y = room.top; y < room.bottom; ++y) {
        for (std::int32_t x = room.left; x < room.right; ++x) {
            const math::point_t cell{x, y};
            const auto distance = [&](math::point_t c) { return std::abs(c.x - middle.x) + std::abs(c.y - middle.y); };
            if (bare_cell(cell) && (!start || distance(cell) < distance(*start))) {
                start = cell;
            }
        }
    }
    ASSERT_TRUE(start) << "no bare cell in the other room";
    const auto rat = add_unit_at(cellars_fixture_t::rat, *start);
    ASSERT_TRUE(rat) << log.take();

    // From every cell of the passages a way leads to Mira, off the shortest ways between the doors too.
    std::int32_t lost = 0;
    for (stratum::grid_no cell = 0; cell < floor.cell_count(); ++cell) {
        if (!floor.cell(cell).is_wall() && !floor.cell(cell).is_room()) {
            lost += floor.route(cell, number(mira()->position()), {}).empty() ? 1 : 0;
        }
    }
    EXPECT_EQ(lost, 0) << "passage cells without a way to Mira";

    // The rat's way to Mira: out by a door of its room, in by one of hers.
    const std::vector<stratum::grid_no> way = floor.route(number(*start), number(mira()->position()), {});
    ASSERT_GE(way.size(), 4u) << "a way between the rooms through the loops";
    EXPECT_EQ(way.front(), number(*start));
    EXPECT_EQ(way.back(), number(mira()->position()));
    const std::vector<stratum::grid_no>& doors = floor.room_exits(other);
    const stratum::grid_no door = way[1];
    ASSERT_TRUE(std::ranges::find(doors, door) != doors.end()) << "the way leaves by a door of the rat's room";
    EXPECT_TRUE(std::ranges::find(floor.room_exits(miras_room), way[way.size() - 2]) !=
                floor.room_exits(miras_room).end())
        << "and comes in by a door of Mira's";

    const math::point_t door_cell{door % floor.width(), door / floor.width()};
    bool through_the_door = false;
    for (int turn = 0; turn < 16 && !through_the_door; ++turn) {
        (void)npc_turn({rat});
        through_the_door = rat->position() == door_cell;
    }
    EXPECT_TRUE(through_the_door) << "the rat stands at (" << rat->position().x << ", " << rat->position().y
                                  << "), its door is at (" << door_cell.x << ", " << door_cell.y << ")\n"
                                  << log_text();
    (void)npc_turn({rat});
    EXPECT_EQ(floor.floor_cell_index(rat->position()), -1) << "the rat goes on into the passages";
    // Mira looks on from its door.
    carry_mira_to(*game, door_cell, 4);
    Interface::interface_t& facade = scene().facade();
    facade.driver()->push(facade.focus(mira()->id()));
    facade.driver()->push(facade.focus_snap());
    game->frames(60);
    shot("out_into_the_passages");
}

} // namespace
} // namespace test
