// A floor of one row of blocks, whose passages may run out blindly: the floor's routes keep such a passage as a way
// from its room's door to its blind end that leads to no other room and joins no way between rooms, and a way from
// anywhere on the passage still reaches either of its ends.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "stratum/routes.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A row of four blocks holding one or two rooms.
constexpr std::int32_t blind_floor = 9138;

class ProvingBlindPassage : public cellars_fixture_t {
protected:
    ProvingBlindPassage() : cellars_fixture_t("proving_blind_passage", ground_t::proving) {}
};

TEST_F(ProvingBlindPassage, ABlindPassageLeadsFromItsDoorToItsEndAndNoFurther) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(blind_floor));
    const stratum::stratum_t& floor = *scene().floor();
    const auto point = [&](stratum::grid_no cell) { return math::point_t{cell % floor.width(), cell / floor.width()}; };
    const auto open = [&](math::point_t cell) {
        return cell.x >= 0 && cell.y >= 0 && cell.x < floor.width() && cell.y < floor.height() &&
               floor.cell(cell).ground != 0;
    };
    const auto& routes = floor.routes().routes();
    const auto blind = std::ranges::find_if(routes, [](const stratum::route_t& r) { return r.roomB == -1; });
    ASSERT_NE(blind, routes.end()) << "the floor has a blind passage";
    ASSERT_FALSE(blind->path.empty());
    EXPECT_EQ(blind->path.front(), blind->cellA);
    EXPECT_EQ(blind->path.back(), blind->cellB);
    ASSERT_GE(blind->roomA, 0);
    const math::rect_t room = floor.room_bounds(blind->roomA);

    for (const stratum::grid_no cell : blind->path) {
        EXPECT_TRUE(open(point(cell)) && !floor.cell(point(cell)).is_room()) << "passage cells only, " << cell;
    }
    // The door end touches the room; the blind end has no way on but the passage behind it.
    const math::point_t door = point(blind->cellA);
    const math::point_t end = point(blind->cellB);
    std::int32_t ways_on = 0;
    bool at_the_room = false;
    for (const math::point_t step : {math::point_t{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
        ways_on += open(end + step) ? 1 : 0;
        const math::point_t beside = door + step;
        at_the_room = at_the_room || (open(beside) && floor.cell(beside).is_room() && room.contains(beside));
    }
    EXPECT_TRUE(at_the_room) << "the passage starts at its room's door";
    EXPECT_EQ(ways_on, blind->path.size() > 1 ? 1 : 2) << "nothing goes on from the blind end";

    // A way from anywhere on the passage reaches either of its ends, down the passage.
    const stratum::grid_no middle = blind->path[blind->path.size() / 2];
    for (const stratum::grid_no goal : {blind->cellA, blind->cellB}) {
        const std::vector<stratum::grid_no> way = floor.route(middle, goal, {});
        ASSERT_FALSE(way.empty()) << "a way from the passage's middle to " << goal;
        EXPECT_EQ(way.front(), middle);
        EXPECT_EQ(way.back(), goal);
    }
    EXPECT_TRUE(std::ranges::none_of(floor.routes().graph(), [&](const auto& node) {
        return node.first == blind->cellB;
    })) << "the blind end is no stop of the ways between rooms";

    carry_mira_to(*game, end, 0);
    game->frames(60);
    shot("at_the_blind_end");
}

} // namespace
} // namespace test
