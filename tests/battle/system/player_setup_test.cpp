/*
 * Checks how a player is chosen, placed and replaced on a floor, and how companions follow. The
 * fixture fills the unit table and swaps companion placement for a hook that records where it was
 * asked to place whom. Tests then set the script tables, call set_player_from_script or
 * make_player, and read back the scene, the script values and the status record. The floor is not
 * laid by the fixture: a test calls lay_floor itself, because a scene without one is among the
 * cases.
 */
#include "battle/support/act_facade.h"
#include "battle/system/player_setup.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using info::unit_kind_t;
using testing::ElementsAre;

enum : std::int32_t { hero = 10, heroine = 20, fox = 0x104, owl = 0x105 };

/// A scene over a plain room, with the heroes of "exist" and two companions that accompany them.
class PlayerSetup : public testing::Test {
protected:
    PlayerSetup() {
        const auto unit = [](std::int32_t id, float hp) {
            return info::unitinf_t{
                .id = id, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {hp, 5, 5, 5}}};
        };
        store.data.put_table(info::unit_table, {unit(hero, 50), unit(heroine, 40), unit(fox, 30), unit(owl, 30)});
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        player_setup_hooks() = {};
        player_setup_hooks().place_companion = [this](system_t&, gameid::RACE_ID kind, std::int32_t,
                                                      math::point_t anchor, bool) -> std::shared_ptr<unit::unit_t> {
            // The request is noted before it can be refused, so anchors also counts companions
            // that never appear.
            anchors.emplace_back(kind, anchor);
            // The default of 0 matches none of the kinds in the table, so nothing is refused
            // unless a test says so.
            if (kind == refused) {
                return nullptr;
            }
            // The companion stands one cell to the right of its anchor. That offset lets a test
            // see whether the next companion is anchored to this one or to the player.
            auto made = unit::make_player_unit(unit::unit_params_t::make(
                nullptr, serial, info::find_unitinf(kind), anchor + math::point_t{1, 0}, 0, 2, {1, 2, 3, 4}, nullptr));
            return made;
        };
        system = pre_shared::make<system_t>(false, true);
    }
    ~PlayerSetup() override {
        system.reset();
        scene_hooks() = {};
        player_setup_hooks() = {};
    }

    void lay_floor() {
        stratum::stratum_holder_t holder(*system->stratum_ref().floor);
        // A failing ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(holder.build(nullptr, nullptr, stratum::plain_layout({12, 10})));
        ASSERT_GT(system->floor()->room_count(), 0);
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    std::int32_t serial = 100;
    gameid::RACE_ID refused = 0;
    std::vector<std::pair<gameid::RACE_ID, math::point_t>> anchors;
};

TEST_F(PlayerSetup, ARoomIsChosenWithoutMovingTheEngine) {
    EXPECT_FALSE(player_cell_for(*system, {no_coordinate, no_coordinate}));
    lay_floor();
    // A copy of the engine, compared after two choices. Equal state and equal cells together show
    // that the choice draws from something other than the scene's own engine.
    const Xorshift::xorshift_t<64> before = system->locate_rng;
    const auto first = player_cell_for(*system, {no_coordinate, no_coordinate});
    ASSERT_TRUE(first);
    EXPECT_EQ(player_cell_for(*system, {no_coordinate, no_coordinate}), first);
    EXPECT_EQ(system->locate_rng, before);
    const math::rect_t room = system->floor()->room_bounds(0);
    // The middle is found with integer division and rounds toward the left and top: edges 2 and 7
    // would give 2 + 5 / 2 = 4.
    EXPECT_EQ(*first,
              (math::point_t{room.left + (room.right - room.left) / 2, room.top + (room.bottom - room.top) / 2}));
    // A given coordinate stays.
    EXPECT_EQ(player_cell_for(*system, {room.left, no_coordinate})->x, room.left);
}

TEST_F(PlayerSetup, TheScriptsPlayerStandsTwoCellsFurtherOnTheFloor) {
    lay_floor();
    data::edit_exist_table() = {heroine, hero};
    // 99 is not in the exist table, so the value cannot stand. The call replaces it with hero, the
    // second entry of the table, and uses that as the player.
    data::set_ivalue(0, 99);
    data::edit_avalet_table() = {fox, owl};
    // The subscript alone creates the entry, and its presence is what counts. It puts the owl
    // ahead of the fox although the fox comes first in the other table.
    data::edit_dvalet_table()[owl];
    refused = fox;
    const std::int32_t stayed = 0x106;
    auto& entries = data::edit_status_data().entries;
    entries[owl] = {.timed = {{.kind = 7}}, .count = 3};
    entries[fox] = {.timed = {{.kind = 7}}, .count = 4};
    entries[stayed] = {.count = 5};
    ASSERT_TRUE(set_player_from_script(system.get(), 1, 1, -1));
    // The fox stayed behind and forgets its last floor; one without timed passives keeps its serial.
    EXPECT_EQ(data::status_data().entries.at(fox).count, 0);
    EXPECT_TRUE(data::status_data().entries.at(fox).timed.empty());
    EXPECT_EQ(data::status_data().entries.at(owl).count, 3);
    EXPECT_EQ(data::status_data().entries.at(stayed).count, 5);
    EXPECT_EQ(data::ivalue_at(0), hero);
    const auto player = system->player();
    ASSERT_TRUE(player);
    // The script's 1, 1 becomes 3, 3, two cells further on both axes. The direction -1 ends up as
    // 4.
    EXPECT_EQ(player->position(), (math::point_t{3, 3}));
    EXPECT_EQ(player->dir, 4);
    EXPECT_EQ(system->turn().player_cell, 3 + system->floor()->width() * 3);
    // The party's own companion first, each behind the one before; a refused one is skipped.
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0], std::make_pair(static_cast<gameid::RACE_ID>(owl), math::point_t{3, 3}));
    // The owl was anchored at 3, 3 and made at 4, 3, so the fox is asked for behind it. Had the
    // owl been the refused one, there would have been no new position to follow.
    EXPECT_EQ(anchors[1], std::make_pair(static_cast<gameid::RACE_ID>(fox), math::point_t{4, 3}));
}

TEST_F(PlayerSetup, RefusesPlayersThatCannotStand) {
    // The exist table is still empty, so there is nobody to place, and script value 0 is left
    // alone.
    EXPECT_FALSE(set_player_from_script(system.get(), 1, 1, 0));
    EXPECT_EQ(data::ivalue_at(0), 0);
    data::edit_exist_table() = {hero};
    data::set_ivalue(0, hero);
    EXPECT_FALSE(set_player_from_script(nullptr, 1, 1, 0));
    // No floor to choose a room from.
    EXPECT_FALSE(set_player_from_script(system.get(), no_coordinate, no_coordinate, 0));
    lay_floor();
    // Adding the two cells to this value would overflow an int32, so the refusal must not depend
    // on a wrapped sum. Below, 500 lies beyond the floor and -3 + 2 gives -1, just before it.
    EXPECT_FALSE(set_player_from_script(system.get(), std::numeric_limits<std::int32_t>::max() - 1, 1, 0));
    EXPECT_FALSE(set_player_from_script(system.get(), 1, 500, 0));
    EXPECT_FALSE(set_player_from_script(system.get(), -3, 1, 0));
    EXPECT_FALSE(system->player());
    // The same scene and party succeed once the cell is left open, which shows that the
    // coordinates caused the refusals above.
    EXPECT_TRUE(set_player_from_script(system.get(), no_coordinate, no_coordinate, 0));
}

TEST_F(PlayerSetup, ANewPlayerKeepsTheHitPointsOfTheOneItReplaces) {
    lay_floor();
    ASSERT_TRUE(make_player(*system, hero, {2, 2}, 0, player_entrance_t::plain).player);
    // Below one hit point, so the newcomer is given 1.0 and does not arrive already down.
    data::edit_status_data().hp = 0.4;
    const auto second = make_player(*system, heroine, {2, 2}, 0, player_entrance_t::plain).player;
    ASSERT_TRUE(second);
    EXPECT_EQ(system->player(), second);
    EXPECT_EQ(data::status_data().hp, 1.0);
    data::edit_status_data().hp = 45;
    ASSERT_TRUE(make_player(*system, hero, {2, 2}, 0, player_entrance_t::plain).player);
    // The upper limit is the maximum of the player being replaced: 45 is cut to what heroine could
    // have, even though hero has the higher base of 50.
    EXPECT_EQ(data::status_data().hp, second->max_hp());
    EXPECT_FALSE(make_player(*system, 0x999, {2, 2}, 0, player_entrance_t::plain).player);
}

// The scene keeps the player's passives 152 and 153 until the level record changes; a new player, on the same
// record, is asked again.
TEST_F(PlayerSetup, ANewPlayerIsAskedForItsOwnPassives) {
    info::passiveinf_t watchful;
    // The passive carries the id of hero's unit record, which is how hero comes to have it and
    // heroine does not.
    watchful.id = hero;
    watchful.kind = 152;
    store.data.put_table(info::passive_table, {watchful});
    lay_floor();
    ASSERT_TRUE(make_player(*system, hero, {2, 2}, 0, player_entrance_t::plain).player);
    EXPECT_TRUE(system->player_passive_flags().passive_152);
    ASSERT_TRUE(make_player(*system, heroine, {2, 2}, 0, player_entrance_t::plain).player);
    EXPECT_FALSE(system->player_passive_flags().passive_152);
    // Going back to hero covers the other direction: a kept answer of false must be dropped just
    // as a kept true was.
    ASSERT_TRUE(make_player(*system, hero, {2, 2}, 0, player_entrance_t::plain).player);
    EXPECT_TRUE(system->player_passive_flags().passive_152);
}

} // namespace
} // namespace velmora::battle
