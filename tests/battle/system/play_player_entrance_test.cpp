#include "battle/support/act_facade.h"
#include "battle/system/active_player.h"
#include "battle/system/play_player_entrance.h"
#include "battle/system/player_setup.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::battle {
namespace {

constexpr gameid::RACE_ID hero = 10;
constexpr gameid::RACE_ID owl = 20;

/// A stage that also logs the fades it is asked for: unit, priority and target opacity, with the frame it started.
class fading_facade_t final : public test::act_facade_t {
public:
    node_ptr fade_actor(gameid::UNIT_ID unit, const Interface::watched_t& anchor, const Interface::fade_key_t& from,
                        const Interface::fade_key_t& to, std::int32_t priority, double alpha) override {
        static_cast<void>(act_facade_t::fade_actor(unit, anchor, from, to, priority, alpha));
        return logged("fade_actor " + std::to_string(unit) + " " + std::to_string(priority) + " " +
                      std::to_string(static_cast<int>(alpha)));
    }
};

/// A scene over a plain room whose stage records what it is asked to show.
class PlayerEntrance : public testing::Test {
protected:
    PlayerEntrance() {
        store.data.put_table(
            info::unit_table,
            {info::unitinf_t{.id = hero,
                             .appearance_id = 7,
                             .kind = info::unit_kind_t::unit,
                             .size = 1,
                             .unit = {.growth_base = {50, 5, 5, 5}}},
             info::unitinf_t{
                 .id = owl, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}}});
        data::edit_exist_table() = {hero, owl};
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<fading_facade_t>(); };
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
    // The hero comes in whole: 50 of 50 hit points, and the cockpit shows the portrait of the hero's actor record.
    EXPECT_THAT(stage().shown, testing::Contains(testing::StartsWith("update_player_hp 50/50 ")));
    EXPECT_THAT(stage().shown, testing::Contains(testing::StartsWith("set_player_actor 7 ")));
}

// A kind without a record makes no player, and leaves nothing waiting on the stage.
TEST_F(PlayerEntrance, AnUnknownKindMakesNoActor) {
    EXPECT_FALSE(set_player(*system, hero + 1, {no_coordinate, no_coordinate}, -1, false).made);
    EXPECT_THAT(stage().calls, testing::Not(testing::Contains("add_actor")));
    EXPECT_TRUE(stage().front_driver()->empty());
}

/// Where a logged command started, or -1 when it never did.
int started_at(const std::vector<std::string>& shown, const std::string& text) {
    const auto found =
        std::ranges::find_if(shown, [&](const std::string& line) { return line.starts_with(text + " @"); });
    return found == shown.end() ? -1 : std::stoi(found->substr(text.size() + 2));
}

// A player who comes in with an entrance holds the stage, unseen, until its presentation has played; the player it
// replaces fades for a little over a sixth of a second before its actor goes.
TEST_F(PlayerEntrance, AnEntranceHoldsTheStageAndLetsTheOldPlayerFadeOut) {
    ASSERT_TRUE(switch_player(*system, hero, false, true));
    ASSERT_TRUE(stage().drain());
    const gameid::UNIT_ID old = system->player()->id();
    stage().shown.clear();
    ASSERT_TRUE(switch_player(*system, owl, true, true));
    const gameid::UNIT_ID fresh = system->player()->id();
    ASSERT_NE(fresh, old);
    // The back container waits on the entrance's hold.
    EXPECT_FALSE(stage().driver()->empty());
    ASSERT_TRUE(stage().drain());
    const auto& shown = stage().shown;
    EXPECT_NE(started_at(shown, "fade_actor " + std::to_string(fresh) + " -1 0"), -1);
    const int fading = started_at(shown, "fade_actor " + std::to_string(old) + " 0 -1");
    ASSERT_NE(fading, -1);
    // 1/6 s and 0.05 s are 10 and 3 frames.
    EXPECT_EQ(started_at(shown, "erase_actor " + std::to_string(old)), fading + 13);
    EXPECT_FALSE(system->find_unit(old));
}

// Without an entrance nothing holds the stage and the replaced player's actor goes at once.
TEST_F(PlayerEntrance, APlainChangeTakesTheOldActorAwayAtOnce) {
    ASSERT_TRUE(switch_player(*system, hero, false, true));
    ASSERT_TRUE(stage().drain());
    const gameid::UNIT_ID old = system->player()->id();
    stage().shown.clear();
    stage().calls.clear();
    ASSERT_TRUE(switch_player(*system, owl, false, true));
    ASSERT_TRUE(stage().drain());
    EXPECT_THAT(stage().calls, testing::Not(testing::Contains("wait_watch")));
    EXPECT_THAT(stage().shown, testing::Not(testing::Contains(testing::StartsWith("fade_actor"))));
    EXPECT_NE(started_at(stage().shown, "erase_actor " + std::to_string(old)), -1);
}

// A player who brings a frozen body along comes in frozen (the frozen body of a player, 290), without the line that
// announces the change; a player with no such look keeps its own body.
TEST_F(PlayerEntrance, ABroughtLookIsTakenOnQuietly) {
    constexpr gameid::RACE_ID frozen_body = 290;
    store.data.put_table(
        info::unit_table,
        {info::unitinf_t{
             .id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
         info::unitinf_t{
             .id = frozen_body, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}}});
    connect_scene_views();
    ASSERT_TRUE(set_player(*system, hero, {no_coordinate, no_coordinate}, -1, false).made);
    EXPECT_EQ(system->player()->record()->id, hero);

    constexpr auto frozen = static_cast<gameid::CONDITION_ID>(0x24000011);
    static const info::conditioninf_t condition{.id = frozen};
    data::edit_status_data().timed.push_back({0, {frozen, 1, nullptr}, &condition, 3.0});
    ASSERT_TRUE(switch_player(*system, hero, false, true));
    ASSERT_TRUE(stage().drain());
    EXPECT_EQ(system->player()->record()->id, frozen_body);
    EXPECT_THAT(stage().shown, testing::Not(testing::Contains(testing::StartsWith("push_log"))));
}

// A greeting is due only some time after the last one: 5 s after one of the same kind, 3 s after another kind's. A
// greeting that is due is kept as the last one.
TEST(Greeting, ComesOnlyAfterTheGapSinceTheLastOne) {
    greeting_record_t record;
    const struct {
        gameid::RACE_ID kind;
        double now;
        bool due;
    } steps[] = {
        {hero, 6.0, true}, {hero, 10.9, false}, {hero, 11.5, true}, {owl, 14.4, false},
        {owl, 14.6, true}, {hero, 17.5, false}, {hero, 17.7, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.kind) + " at " + std::to_string(step.now));
        EXPECT_EQ(take_greeting(record, step.kind, step.now), step.due);
    }
    EXPECT_EQ(record.kind, hero);
    EXPECT_DOUBLE_EQ(record.at, 17.7);
}

// A speaking player greets when it comes in with its cry, not with the wait alone, and not again at once; a silenced
// one keeps quiet, and that still counts as its greeting.
TEST_F(PlayerEntrance, ASpeakingPlayerGreetsAsItComesIn) {
    store.data.put_table(info::unit_table, {info::unitinf_t{.id = hero,
                                                            .kind = info::unit_kind_t::unit,
                                                            .size = 1,
                                                            .unit = {.growth_base = {50, 5, 5, 5}},
                                                            .flags = {info::unit_flag_t::speaks}}});
    ASSERT_TRUE(set_player(*system, hero, {no_coordinate, no_coordinate}, -1, false).made);
    const math::point_t cell = system->player()->position();
    const auto greeted = [&](player_entrance_t mode) {
        stage().calls.clear();
        EXPECT_TRUE(make_player(*system, hero, cell, 4, mode).player);
        return std::ranges::find(stage().calls, "greeting_cry") != stage().calls.end();
    };
    greeting_record() = {0, -100.0};
    EXPECT_FALSE(greeted(player_entrance_t::wait));
    EXPECT_TRUE(greeted(player_entrance_t::cry));
    EXPECT_FALSE(greeted(player_entrance_t::wait_and_cry)) << "greeted twice in a moment";
    greeting_record() = {0, -100.0};
    EXPECT_TRUE(greeted(player_entrance_t::wait_and_cry));

    constexpr auto silenced = static_cast<gameid::CONDITION_ID>(0x24000005);
    static const info::conditioninf_t condition{.id = silenced};
    data::edit_status_data().timed.push_back({0, {silenced, 1, nullptr}, &condition, 3.0});
    greeting_record() = {0, -100.0};
    EXPECT_FALSE(greeted(player_entrance_t::cry));
    EXPECT_EQ(greeting_record().kind, hero);
    EXPECT_GT(greeting_record().at, -100.0);
}

} // namespace
} // namespace velmora::battle
