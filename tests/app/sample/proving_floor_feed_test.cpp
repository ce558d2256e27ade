#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/difficulty.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// The floor's enemies by id.
std::set<gameid::UNIT_ID> enemy_ids(const battle::system_t& system) {
    std::set<gameid::UNIT_ID> ids;
    for (const auto& [id, object] : system.units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        if (unit != nullptr && (unit->type >> 8 & 0xffu) != 0) {
            ids.insert(id);
        }
    }
    return ids;
}

class FloorFeed : public cellars_fixture_t {
public:
    void step() { step_south(); }

protected:
    explicit FloorFeed(ground_t ground) : cellars_fixture_t("floor_feed", ground) {}

    /// The turns at which new enemies came during `turns` blows at the air, on a floor cleared of its own enemies
    /// first.
    std::vector<std::int32_t> arrivals_over(int turns) {
        for (const gameid::UNIT_ID id : enemy_ids(scene())) {
            scene().remove_unit(id);
        }
        std::set<gameid::UNIT_ID> seen;
        std::vector<std::int32_t> arrivals;
        for (int n = 0; n < turns; ++n) {
            const std::int32_t turn = battle::phase_host(scene()).state().turn_count;
            mira()->set_hp(mira()->max_hp(), true);
            command("Return");
            const std::set<gameid::UNIT_ID> now = enemy_ids(scene());
            bool came = false;
            for (const gameid::UNIT_ID id : now) {
                came = seen.insert(id).second || came;
            }
            if (came) {
                arrivals.push_back(turn);
                shot("reinforcement");
            }
        }
        return arrivals;
    }
};

/// Enemies more than two cells from Mira whose actors her sight has hidden.
std::size_t far_enemies_hidden(const battle::system_t& system) {
    const math::point_t at = system.player()->position();
    std::size_t hidden = 0;
    for (const gameid::UNIT_ID id : enemy_ids(system)) {
        const auto& object = system.units().at(id);
        const math::point_t cell = object->area().origin();
        const bool far = std::abs(cell.x - at.x) > 2 || std::abs(cell.y - at.y) > 2;
        hidden += far && object->hide_handle ? 1 : 0;
    }
    return hidden;
}

class ProvingFloorFeed : public FloorFeed {
protected:
    ProvingFloorFeed() : FloorFeed(ground_t::proving) {}
};

class SampleFloorFeed : public FloorFeed {
protected:
    SampleFloorFeed() : FloorFeed(ground_t::sample) {}
};

// The proving ground's first floor sends one enemy every third turn while at most one stands: the floor was cleared,
// so one comes at turn 3 and one more at turn 6, each a new unit of the floor's races on a cell of its own.
TEST_F(ProvingFloorFeed, AReinforcementArrivesAtTheTurnsOfTheFloorsPeriod) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    EXPECT_THAT(arrivals_over(7), testing::ElementsAre(3, 6));
    EXPECT_EQ(enemy_ids(scene()).size(), 2u);
}

// A battle restored from the save of a player's turn reads its floor's period again: over the next three turns one
// enemy comes, at the one whose number the period divides.
TEST_F(ProvingFloorFeed, ARestoredFloorKeepsItsReinforcements) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    for (const gameid::UNIT_ID id : enemy_ids(scene())) {
        scene().remove_unit(id);
    }
    command("Return");
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));
    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_TRUE(turn_ready());
    const std::vector<std::int32_t> arrivals = arrivals_over(3);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0] % 3, 0) << arrivals[0];
}

// The proving ground's second skill key is a sense of the floor for two turns (bit 1, btSkill 0x10000051). Each
// player turn start takes one turn off and ends the sense once fewer than none are left. The first reading comes when
// Mira's turn is back after the use, one turn already off: the sense stands then and at the next turn (none left), and
// is gone at the one after and from then on.
TEST_F(ProvingFloorFeed, ATimedSenseEndsWhenItsTurnsRunOut) {
    constexpr std::uint32_t sense = 1u << 1;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    for (const gameid::UNIT_ID id : enemy_ids(scene())) {
        scene().remove_unit(id);
    }
    ASSERT_EQ(scene().global_state().flag_words[0] & sense, 0u);

    command("Delete");
    std::vector<bool> sensed{(scene().global_state().flag_words[0] & sense) != 0};
    for (int turn = 0; turn < 3; ++turn) {
        command("Return");
        sensed.push_back((scene().global_state().flag_words[0] & sense) != 0);
    }
    EXPECT_THAT(sensed, testing::ElementsAre(true, true, false, false));
    EXPECT_TRUE(scene().global_state().condition_pairs.empty());
    shot("sense_ended");
}

/// The proving ground at a difficulty of its own, whose floors show their enemies wherever they stand (bit 1 of the
/// floor's flag byte) and forbid forgetting their maps.
class RevealingFloorFeed : public ProvingFloorFeed {
protected:
    void go_straight_down_revealed() {
        write_script("start", "local labels = script('start')\nfunction labels.top()\n SetVar('Difficulty', 7)\n "
                              "call('cellars')\nend\n");
        start();
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        wait_for_turn(900);
        ASSERT_TRUE(turn_ready()) << log.take();
    }
};

/// Mira steps from one cell of a passage to the one below it, where she sees only the cells around her.
void step_in_a_passage(FloorFeed& fixture, drive_t& game) {
    const battle::system_t& system = *battle::current_battle();
    const stratum::stratum_t& floor = *system.floor();
    const auto open = [&](math::point_t cell) {
        bool taken = !floor.cell(cell).ground || floor.cell(cell).is_wall() || floor.floor_cell_index(cell) != -1;
        for (const auto& [id, object] : system.units()) {
            taken = taken || (object.get() != system.player().get() && object->area().contains(cell));
        }
        for (const auto& entry : system.floor_objects()) {
            taken = taken || entry.object->area().contains(cell);
        }
        return !taken;
    };
    for (std::int32_t y = 1; y + 1 < floor.height(); ++y) {
        for (std::int32_t x = 0; x < floor.width(); ++x) {
            if (open({x, y}) && open({x, y + 1})) {
                carry_mira_to(game, {x, y}, 4);
                fixture.step();
                return;
            }
        }
    }
    ADD_FAILURE() << "the floor has no passage two cells long";
}

// In a passage Mira sees only the cells around her: on the proving ground's own difficulty her sight hides the
// enemies of the rooms, on the revealing one it keeps every enemy of the floor in view.
TEST_F(ProvingFloorFeed, APassageHidesTheFloorsEnemies) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    step_in_a_passage(*this, *game);
    EXPECT_GT(far_enemies_hidden(scene()), 0u);
}

TEST_F(RevealingFloorFeed, AFloorThatShowsItsEnemiesKeepsThemInSightFromAPassage) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down_revealed());
    ASSERT_EQ(scene().difficulty()->id, 7);
    step_in_a_passage(*this, *game);
    EXPECT_EQ(far_enemies_hidden(scene()), 0u);
    EXPECT_GT(enemy_ids(scene()).size(), 1u);
    shot("enemies_in_sight");
}

// The sample's floors give no period, so nothing comes however long the player stays.
TEST_F(SampleFloorFeed, NoReinforcementComesOnAFloorWithoutAPeriod) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    EXPECT_THAT(arrivals_over(7), testing::IsEmpty());
}

} // namespace
} // namespace test
