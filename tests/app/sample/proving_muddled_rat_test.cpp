// Mira's muddling cuff turns a rat's memory inside out: the cells round it that it had not been to become the cells it
// remembers, the room cells it had not seen become its room memory, and it gives up the cell it was wandering to.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Reverses the memory of the foe ahead.
constexpr std::int32_t muddling_cuff = 0x100016C1;

class ProvingMuddledRat : public cellars_fixture_t {
protected:
    ProvingMuddledRat() : cellars_fixture_t("proving_muddled_rat", ground_t::proving) {}
};

TEST_F(ProvingMuddledRat, TheRatRemembersWhatItHadNotSeen) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    mira()->dir = 4;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto rat_unit = add_unit_at(rat, below);
    ASSERT_TRUE(rat_unit);
    const stratum::stratum_t& floor = *scene().floor();
    const auto cell_no = [&](math::point_t cell) { return cell.x + cell.y * floor.width(); };
    // What the rat remembers: Mira's cell and its own, and one cell of a room; it was on its way to that cell.
    battle::logic::ai_t& ai = battle::logic::ai_of(*rat_unit);
    const std::int32_t mira_cell = cell_no(mira()->position());
    ai.cells = {cell_no(below), mira_cell};
    std::int32_t first_room = 0;
    while (first_room < floor.room_count() && floor.room_exits(first_room).empty()) {
        ++first_room;
    }
    ASSERT_LT(first_room, floor.room_count()) << "a room with listed cells";
    const std::int32_t seen_room_cell = floor.room_exits(first_room).front();
    ai.room_cells = {seen_room_cell};
    ai.wander_target = seen_room_cell;
    rat_unit->set_hp(rat_unit->max_hp(), false);

    const auto action = resolve_use(*mira(), muddling_cuff, true);
    ASSERT_TRUE(action);
    ASSERT_TRUE(rat_unit->is_on_floor()) << "the rat stands";

    // The eight cells round the rat, clockwise from the north, but Mira's, which it remembered.
    std::vector<std::int32_t> around;
    for (const auto& [dx, dy] : {std::pair{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}) {
        const std::int32_t cell = cell_no({below.x + dx, below.y + dy});
        if (cell != mira_cell) {
            around.push_back(cell);
        }
    }
    EXPECT_THAT(std::vector(ai.cells.begin(), ai.cells.end()), testing::ElementsAreArray(around));
    EXPECT_THAT(std::vector(ai.room_cells.begin(), ai.room_cells.end()),
                testing::Not(testing::Contains(seen_room_cell)))
        << "the room cell it had seen is forgotten";
    EXPECT_EQ(ai.room_cells.size(), [&] {
        std::size_t listed = 0;
        for (std::int32_t room = 0; room < floor.room_count(); ++room) {
            listed += floor.room_exits(room).size();
        }
        return listed - 1;
    }()) << "every other listed cell of every room is new to it";
    EXPECT_EQ(ai.wander_target, -1) << "it no longer makes for that cell";
    wait_for_turn();
    shot("the_rat_muddled");
}

} // namespace
} // namespace test
