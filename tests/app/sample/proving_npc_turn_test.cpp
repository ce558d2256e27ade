// An npc's turn while a reservation keeps it off the floor: it thinks from the cell it left.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/records/dung2_record.h"
#include "store/records/reserve.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;

/// The burrow rat goes into the ground for three turns, and its own skill, surfacing, ends that reservation.
constexpr std::int32_t burrow_rat = 268;
constexpr gameid::SKILL_ID burrow = 0x10000BC2, surface = 0x10000BC3;
constexpr std::int32_t south = 4;

class ProvingNpcTurn : public cellars_fixture_t {
protected:
    ProvingNpcTurn() : cellars_fixture_t("npc_turn", ground_t::proving) {}
};

// The burrow rat beside Mira, a key foe, goes into the ground for three turns. At the npcs' next phase it thinks from
// the hole it left, finds Mira beside it there and surfaces at once: it is back on its cell after a single turn, the
// reservation gone.
TEST_F(ProvingNpcTurn, AFoeOffTheFloorThinksFromTheCellItLeft) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    data::dung2_record().reservations.clear();
    const math::point_t home{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(home);
    clear_cell({mira()->rect.left, mira()->rect.top + 1});
    const auto rat_unit = add_unit_at(burrow_rat, home, key_enemy);
    ASSERT_TRUE(rat_unit);
    rat_unit->dir = south;
    battle::logic::ai_of(*rat_unit).ids_enabled = true;
    ASSERT_TRUE(resolve_use(*rat_unit, burrow));
    game->frames(30);
    ASSERT_EQ(data::dung2_record().reservations.count(data::reserve_t::kind_t::absent_owner), 1u);
    ASSERT_LT(rat_unit->rect.left, 0) << "the rat is in the ground";
    battle::logic::ai_of(*rat_unit).ids.clear();

    mira()->dir = south;
    command("Return");
    EXPECT_THAT(battle::logic::ai_of(*rat_unit).ids, testing::Contains(surface)) << log_text();
    EXPECT_EQ(rat_unit->position(), home) << "it came up where it went in";
    EXPECT_EQ(data::dung2_record().reservations.count(data::reserve_t::kind_t::absent_owner), 0u);
    shot("surfaced");
}

} // namespace
} // namespace test
