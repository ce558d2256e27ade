#include "app/sample/cellars_fixture.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// The proving ground's second skill key is a sense of the floor for two turns (bit 1, btSkill 0x10000051). Each
// player turn start takes one turn off and ends the sense once fewer than none are left: it stands at the turn after
// the use and the next, and is gone at the one after.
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

// The sample's floors give no period, so nothing comes however long the player stays.
TEST_F(SampleFloorFeed, NoReinforcementComesOnAFloorWithoutAPeriod) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    EXPECT_THAT(arrivals_over(7), testing::IsEmpty());
}

} // namespace
} // namespace test
