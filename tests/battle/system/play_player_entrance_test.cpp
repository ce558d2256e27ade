#include "battle/support/act_facade.h"
#include "battle/system/play_player_entrance.h"
#include "battle/system/player_setup.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::battle {
namespace {

constexpr gameid::RACE_ID hero = 10;

/// A scene over a plain room whose stage records what it is asked to show.
class PlayerEntrance : public testing::Test {
protected:
    PlayerEntrance() {
        store.data.put_table(
            info::unit_table,
            {info::unitinf_t{
                .id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}}});
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        player_setup_hooks() = {};
        connect_player_entrance();
        system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(*system->stratum_ref().floor);
        EXPECT_TRUE(holder.build(nullptr, nullptr, stratum::plain_layout({12, 10})));
    }
    ~PlayerEntrance() override {
        system.reset();
        scene_hooks() = {};
        player_setup_hooks() = {};
    }

    test::act_facade_t& stage() { return dynamic_cast<test::act_facade_t&>(system->facade()); }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
};

// The player set on a floor gets its actor, and then the stage takes it as its player actor and the cockpit its hit
// points and TP.
TEST_F(PlayerEntrance, APlayerSetOnTheFloorComesOntoTheStage) {
    const player_set_t set = set_player(*system, hero, {no_coordinate, no_coordinate}, -1, false);
    ASSERT_TRUE(set.made);
    EXPECT_TRUE(set.node);
    const auto& calls = stage().calls;
    const auto actor = std::ranges::find(calls, "add_actor");
    ASSERT_NE(actor, calls.end());
    const auto player_actor = std::find(actor, calls.end(), "set_player_actor");
    ASSERT_NE(player_actor, calls.end());
    EXPECT_NE(std::find(player_actor, calls.end(), "update_tp"), calls.end());
    EXPECT_TRUE(stage().drain());
    // The hero comes in whole: 50 of 50 hit points.
    EXPECT_THAT(stage().shown, testing::Contains(testing::StartsWith("update_player_hp 50/50 ")));
}

// A kind without a record makes no player, and leaves nothing waiting on the stage.
TEST_F(PlayerEntrance, AnUnknownKindMakesNoActor) {
    EXPECT_FALSE(set_player(*system, hero + 1, {no_coordinate, no_coordinate}, -1, false).made);
    EXPECT_THAT(stage().calls, testing::Not(testing::Contains("add_actor")));
    EXPECT_TRUE(stage().front_driver()->empty());
}

} // namespace
} // namespace velmora::battle
