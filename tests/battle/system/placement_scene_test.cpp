/*
 * Checks how the system finds a cell and a facing for a new unit on a real floor. The fixture
 * builds a one-room floor and puts the player on (4, 4), so that one cell is known to be taken.
 * The test then passes hand-made candidate lists to locate_cell, and last lets locate_unit gather
 * its own.
 */
#include "battle/support/act_facade.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::battle {
namespace {

constexpr std::int32_t hero = 0x103;
constexpr std::int32_t slime = 0x100;
// Marks a position as still to be found; a position with real coordinates is left alone.
constexpr std::int32_t unplaced = std::numeric_limits<std::int32_t>::min();

/// The player in a plain room of 10 × 8 cells.
class PlacementScene : public testing::Test {
protected:
    PlacementScene() {
        store.data.put_table(info::unit_table,
                             {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = hero, .race_kind = 10, .kind = info::unit_kind_t::unit, .size = 1}});
        unit::unit_hooks() = {};
        scene_hooks() = {};
        // This must be set before the system is made, because the system gets its facade from
        // here.
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(system->floor_slot());
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        std::int32_t serial = 1;
        player = unit::make_player_unit(unit::unit_params_t::make(
            system.get(), serial, info::find_unitinf(hero), {4, 4}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system->add_unit(player);
    }
    ~PlacementScene() override {
        // The system goes first, while the hooks it was made with are still set.
        system.reset();
        scene_hooks() = {};
        unit::unit_hooks() = {};
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
};

TEST_F(PlacementScene, TakesTheLastCandidateThatIsFreeAndKeepsAGivenCell) {
    const info::unitinf_t& record = *info::find_unitinf(slime);
    const std::int32_t width = system->floor()->width();
    const std::int32_t player_cell = 4 + width * 4;
    // Candidates are cell indices, x + width × y. The room's margin of two on either side makes
    // the floor 14 wide, so this is 6 + 14 × 5 = 76.
    const std::int32_t free_cell = 6 + width * 5;
    math::point_t position{unplaced, unplaced};
    std::int32_t direction = -1;
    // The list is tried from the back: the player's cell comes up first and is refused, which
    // leaves (6, 5). The direction of -1 is replaced by one of the eight.
    ASSERT_TRUE(system->locate_cell(record, position, direction, {free_cell, player_cell}, 0.0));
    EXPECT_EQ(position, (math::point_t{6, 5}));
    EXPECT_GE(direction, 0);
    EXPECT_LT(direction, 8);

    math::point_t given{1, 1};
    std::int32_t facing = 2;
    // Neither the cell nor the facing changes here, although the list offers another free cell.
    EXPECT_TRUE(system->locate_cell(record, given, facing, {free_cell}, 0.0));
    EXPECT_EQ(given, (math::point_t{1, 1}));
    EXPECT_EQ(facing, 2);

    math::point_t nowhere{unplaced, unplaced};
    // With the player's cell as the sole candidate the search fails and the position keeps its
    // mark.
    EXPECT_FALSE(system->locate_cell(record, nowhere, facing, {player_cell}, 0.0));
    EXPECT_EQ(nowhere.x, unplaced);

    // Over the room's own candidates: somewhere in the room, off the player's cell.
    math::point_t placed{unplaced, unplaced};
    ASSERT_TRUE(system->locate_unit(record, placed, direction, 1, false, 0.0));
    EXPECT_NE(placed, player->position());
    EXPECT_TRUE(system->floor()->cell(placed).is_room());
}

} // namespace
} // namespace velmora::battle
