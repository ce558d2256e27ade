// The proving ground's first floor scales the TP clock and spreads passive 79 over its cells (bits 2 and 1 of its
// record's byte 0x9d); its own difficulty 7 gives the cellars two floors, so that the first is the last one and
// drains Mira, and reveals its floors with the bit that forbids forgetting them. The tuning cells of the clock, the
// regeneration and the drain are empty there, so each rule's own default acts.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/resolve.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t fox_bell = 0x05000001;
/// Mira's use of kind 27, which makes her forget the floor's map and hides its traps again.
constexpr gameid::SKILL_ID forgetting = 0x10000308;

/// Mira's TP and hit points after a turn.
struct turn_t {
    std::int32_t tp;
    double hp;
};

class ProvingFloorSwitches : public cellars_fixture_t {
protected:
    ProvingFloorSwitches() : cellars_fixture_t("floor_switches", ground_t::proving) {}

    /// Straight into the first floor at the difficulty.
    void go_straight_down_at(int difficulty) {
        write_script("start", "local labels = script('start')\nfunction labels.top()\n SetVar('Difficulty', " +
                                  std::to_string(difficulty) + ")\n call('cellars')\nend\n");
        start();
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        wait_for_turn(900);
        ASSERT_TRUE(turn_ready()) << log.take();
    }

    /// Mira's TP and hit points after each of `turns` blows at the air, with the floor kept clear of enemies.
    std::vector<turn_t> turns_of(int turns) {
        std::vector<turn_t> seen;
        for (int n = 0; n < turns; ++n) {
            clear_enemies();
            command("Return");
            seen.push_back({battle::unit::player_tp_capped(), mira()->hp()});
        }
        return seen;
    }

    /// The hit points that one of Mira's blows takes from a rat at its full hit points beside her.
    double blow_at_a_rat() {
        const std::optional<math::point_t> cell = free_cell_beside(mira()->position());
        const auto rat_unit = cell ? add_unit_at(rat, *cell) : nullptr;
        if (!rat_unit) {
            ADD_FAILURE() << "no rat came up beside Mira";
            return 0;
        }
        rat_unit->set_hp(rat_unit->max_hp(), true);
        const double before = rat_unit->hp();
        foe_fight_t fight(rat_unit);
        EXPECT_TRUE(fight.strike(*game));
        const double taken = before - rat_unit->hp();
        scene().remove_unit(rat_unit->id());
        return taken;
    }

    /// Mira has found every trap of the floor and then uses her forgetting: the traps hidden again after it.
    std::size_t traps_hidden_after_forgetting() {
        std::vector<battle::unit::ltrap_t*> traps;
        for (const auto& entry : scene().floor_objects()) {
            auto* trap = dynamic_cast<battle::unit::ltrap_t*>(entry.object.get());
            if (trap != nullptr && trap->record() != nullptr &&
                trap->record()->has(info::unit_flag_t::hidden_until_triggered)) {
                trap->ext = false;
                traps.push_back(trap);
            }
        }
        EXPECT_FALSE(traps.empty()) << "the floor has traps that hide";
        resolve_use(*mira(), forgetting);
        game->frames(120);
        shot("forgotten");
        return static_cast<std::size_t>(
            std::count_if(traps.begin(), traps.end(), [](auto* trap) { return trap->ext; }));
    }
};

std::vector<std::int32_t> tp_of(const std::vector<turn_t>& turns) {
    std::vector<std::int32_t> tp;
    for (const auto& turn : turns) {
        tp.push_back(turn.tp);
    }
    return tp;
}

std::vector<double> hp_of(const std::vector<turn_t>& turns) {
    std::vector<double> hp;
    for (const auto& turn : turns) {
        hp.push_back(turn.hp);
    }
    return hp;
}

// On the last floor the turn start drains instead of regenerating: twice the empty drain cell's 0.05 of Mira's 30
// hit points, in thousandths, is 3,000 of the 10,000 parts of a hit point a turn, so she loses one point at the
// fourth, seventh and tenth turns. The scaled clock lifts the empty step cell's 20 to the difficulty's least step
// of 50, so a point of TP goes at every fourth turn against the empty threshold cell's 200, not at every tenth.
TEST_F(ProvingFloorSwitches, TheLastFloorDrainsMiraAndTheScaledClockEatsHerTpFaster) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down_at(7));
    ASSERT_EQ(mira()->max_hp(), 30.0);
    ASSERT_EQ(mira()->level(), 1);
    mira()->set_hp(15, true);
    const std::vector<turn_t> turns = turns_of(12);
    EXPECT_THAT(hp_of(turns), testing::ElementsAre(15, 15, 15, 14, 14, 14, 13, 13, 13, 12, 12, 12));
    EXPECT_THAT(tp_of(turns), testing::ElementsAre(100, 100, 100, 99, 99, 99, 99, 98, 98, 98, 98, 97));
    shot("drained");
}

// Off the last floor the turn start regenerates by the empty cells' own figures: (200 - Mira's level 1 x 1.0) x 0.5
// of her 30 hit points is 2,985 of the 10,000 parts of a hit point a turn. From an empty store of parts she gains a
// point at the fourth, seventh and eleventh turns.
TEST_F(ProvingFloorSwitches, OffTheLastFloorMiraRegeneratesByTheEmptyCellsDefaults) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(mira()->max_hp(), 30.0);
    ASSERT_EQ(mira()->level(), 1);
    mira()->set_hp(15, true);
    mira()->general = 0;
    const std::vector<turn_t> turns = turns_of(12);
    EXPECT_THAT(hp_of(turns), testing::ElementsAre(15, 15, 15, 16, 16, 16, 17, 17, 17, 17, 18, 18));
}

// The fox bell gives Mira passive 79, and the floor spreads it over every cell: the first step she takes wearing it
// turns her aura on, with no floor object of its kind under her, and from the next turn start on the bell's share of
// the controlled key heals her a quarter of her 30 hit points, 7.5, shown as 8. Without the bell a step changes
// nothing, and the regeneration's 2,985 parts of a hit point a turn make no whole point in two turns. While the aura
// is on, the bell's 0.5 is added to her blows' last factor, so a rat takes half as much again as before.
TEST_F(ProvingFloorSwitches, TheFloorSpreadsTheBellsPassive79OverEveryCell) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(mira()->max_hp(), 30.0);
    clear_enemies();
    const double plain_blow = blow_at_a_rat();
    ASSERT_GT(plain_blow, 0.0);
    clear_enemies();
    mira()->set_hp(15, true);
    battle::logic::log_t& controller = battle::logic::controller_of(*mira());
    step_south();
    wait_for_turn();
    EXPECT_EQ(controller.passive79_state, 0);
    EXPECT_EQ(mira()->hp(), 15.0);

    ASSERT_NO_FATAL_FAILURE(put_on(fox_bell));
    ASSERT_TRUE(mira()->has_passive(79)) << log.take();
    clear_enemies();
    step_south();
    wait_for_turn();
    EXPECT_EQ(controller.passive79_state, 1);
    for (const auto& entry : scene().floor_objects()) {
        const auto* record = entry.object->record();
        EXPECT_FALSE(entry.object->area().contains(mira()->position()) && record != nullptr && record->id == 1014);
    }
    EXPECT_EQ(mira()->hp(), 23.0);
    shot("aura");
    EXPECT_NEAR(blow_at_a_rat(), 1.5 * plain_blow, 1.0);
}

// On a floor that lets her forget, Mira's forgetting hides the traps she had found and says that the floor slipped
// from her memory.
TEST_F(ProvingFloorSwitches, ForgettingHidesTheFoundTrapsAgain) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    EXPECT_GT(traps_hidden_after_forgetting(), 0u);
    EXPECT_THAT(log_text(), testing::HasSubstr("The floor slips from Mira's memory."));
}

// The revealing difficulty forbids forgetting with the bit that reveals its floors: the map would be shown again
// either way, but the traps that Mira found stay in sight and nothing is forgotten.
TEST_F(ProvingFloorSwitches, AFloorThatForbidsForgettingKeepsItsFoundTraps) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down_at(7));
    EXPECT_EQ(traps_hidden_after_forgetting(), 0u);
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("The floor slips from Mira's memory.")));
}

} // namespace
} // namespace test
