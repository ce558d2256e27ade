#include "battle/logic/controller.h"
#include "battle/support/act_facade.h"
#include "battle/system/play_floor_start.h"
#include "battle/system/player_setup.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::battle {
namespace {

constexpr gameid::RACE_ID hero = 10;

class FloorStart : public testing::Test {
protected:
    FloorStart() {
        store.data.put_table(
            info::unit_table,
            {info::unitinf_t{
                .id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}}});
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        player_setup_hooks() = {};
        system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(*system->stratum_ref().floor);
        EXPECT_TRUE(holder.build(nullptr, nullptr, stratum::plain_layout({12, 10})));
    }
    ~FloorStart() override {
        system.reset();
        scene_hooks() = {};
        player_setup_hooks() = {};
    }

    test::act_facade_t& stage() { return dynamic_cast<test::act_facade_t&>(system->facade()); }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
};

// The floor opens with the camera on the player's cell, and the camera then follows the player's actor.
TEST_F(FloorStart, TheCameraStartsOnThePlayerAndFollowsIt) {
    ASSERT_TRUE(set_player(*system, hero, {4, 3}, -1, false).made);
    const auto player = system->player();
    ASSERT_TRUE(player);
    present_floor_start(*system);
    EXPECT_EQ(system->scene().active.camera.position,
              grid_cell_world(math::point_t{player->rect.left, player->rect.top}));
    EXPECT_TRUE(stage().drain());
    const std::string focus = "focus " + std::to_string(player->id());
    EXPECT_TRUE(std::ranges::any_of(stage().shown, [&](const std::string& line) { return line.starts_with(focus); }));
    EXPECT_THAT(stage().calls, testing::Contains("follow"));
}

// The player comes onto the floor as after a step from nowhere: it remembers the cell it came in on.
TEST_F(FloorStart, ThePlayerStepsOntoItsFirstCell) {
    connect_scene_views();
    ASSERT_TRUE(set_player(*system, hero, {4, 3}, -1, false).made);
    const auto player = system->player();
    ASSERT_TRUE(player);
    logic::pc_of(*player).cells.clear();
    present_floor_start(*system);
    // The plain room of 12 cells has a margin of two on either side: the floor is 16 cells wide.
    EXPECT_THAT(logic::pc_of(*player).cells, testing::ElementsAre(4 + 16 * 3));
    EXPECT_TRUE(stage().drain());
}

// Without a player the floor start leaves the camera where the field put it.
TEST_F(FloorStart, AFloorWithoutPlayerKeepsItsCamera) {
    const math::vec3_t before = system->scene().active.camera.position;
    present_floor_start(*system);
    EXPECT_EQ(system->scene().active.camera.position, before);
    EXPECT_TRUE(stage().idle());
}

} // namespace
} // namespace velmora::battle
