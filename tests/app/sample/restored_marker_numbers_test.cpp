// A floor loaded again from the save of a player's turn in which Mira had a loaf in sight: the units and floor objects
// are numbered anew as the floor comes back, and the loaf that the floor map remembered is remembered under its new
// number, so that the map shows it at once. FOLGRIN_SHOTS keeps a picture of the floor before and after.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace test {
namespace {

using namespace velmora;

class RestoredMarkerNumbers : public cellars_fixture_t {
protected:
    RestoredMarkerNumbers() : cellars_fixture_t("restored_marker_numbers", ground_t::proving) {}
};

TEST_F(RestoredMarkerNumbers, ALoafSeenBeforeTheSaveIsMarkedUnderItsNewNumber) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    // The floor's first foes leave gaps in the numbers, which the restore closes.
    clear_enemies();
    const math::point_t below = south_of_mira();
    const math::point_t loaf_cell{below.x, below.y + 1};
    clear_cell(loaf_cell);
    game->lua("_DAT_MakeItem(" + std::to_string(bread) + ", 1, 0, 8); _BTL_AddSelectItem(" +
              std::to_string(loaf_cell.x - 2) + ", " + std::to_string(loaf_cell.y - 2) + ")");
    game->frames(5);
    ASSERT_EQ(items_at(loaf_cell).size(), 1U) << log.take();
    const gameid::UNIT_ID old_number = items_at(loaf_cell).front()->id();
    step_south();
    wait_for_turn();
    ASSERT_TRUE(stage().stage().remembered_markers().contains(old_number)) << "the map remembers the loaf in sight";
    shot("seen");
    ASSERT_TRUE(std::filesystem::exists(interrupt_file())) << "the player's turn saved the floor";

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_TRUE(turn_ready());
    ASSERT_EQ(items_at(loaf_cell).size(), 1U);
    const gameid::UNIT_ID new_number = items_at(loaf_cell).front()->id();
    ASSERT_NE(new_number, old_number) << "the restore numbered the floor anew";
    ASSERT_TRUE(scene().marked_units);
    EXPECT_TRUE(scene().marked_units->contains(new_number));
    EXPECT_FALSE(scene().marked_units->contains(old_number));
    const auto actor = stage().stage().find_actor(new_number);
    ASSERT_TRUE(actor);
    EXPECT_TRUE(actor->marker().shown) << "the map shows the loaf at once";
    EXPECT_TRUE(actor->marker().remembered);
    shot("back");
}

} // namespace
} // namespace test
