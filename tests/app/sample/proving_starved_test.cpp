// Mira starving on the proving ground's first floor, at her last hit point: the hunger of her turns wears it away, and
// she falls at the start of one of them with no foe near. The fall takes her off the floor and decides the floor as
// lost.
// FOLGRIN_SHOTS keeps a picture of the floor after her fall.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/records/small_records.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;

/// The result that a floor lost by the player's fall records.
constexpr std::int32_t lost = 3;

class ProvingStarved : public cellars_fixture_t {
protected:
    ProvingStarved() : cellars_fixture_t("proving_starved", ground_t::proving) {}
};

TEST_F(ProvingStarved, MiraStarvingAtHerLastHitPointFallsAtTheStartOfATurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const gameid::UNIT_ID id = mira()->id();
    ASSERT_EQ(data::result_table().result, data::result_record_t::undecided);
    battle::unit::player_set_tp(0);
    (void)mira()->set_hp(1, false);

    int turns = 0;
    for (; turns < 10 && scene().units().contains(id); ++turns) {
        battle::unit::player_set_tp(0);
        game->key("Return");
        (void)wait_until([&] { return !scene().units().contains(id) || turn_ready(); }, 300);
    }
    ASSERT_FALSE(scene().units().contains(id)) << log_text();
    game->frames(60);
    shot("starved");
    EXPECT_EQ(data::result_table().result, lost);
}

} // namespace
} // namespace test
