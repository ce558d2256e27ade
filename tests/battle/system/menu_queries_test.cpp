/*
 * Checks what the battle menu learns from a live floor: who is present, how large the reserve is,
 * how much DP counts and which skills the player can use. The queries object wraps the system,
 * while the recruited companions come from the store, so the tests change either one and ask the
 * same object again. Party changes in the store are followed by count_party_change before the DP
 * cap is read. The fixture fills the tables and hooks first and creates the system last.
 */
#include "battle/support/act_facade.h"
#include "battle/system/menu_queries.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/support/log_capture.h"
#include "foundation/util/grid.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

enum : std::int32_t {
    hero = 0x103,
    slime = 0x120,
    bat = 0x121,
    imp_1 = 0x130, ///< Two members of one family.
    imp_2 = 0x131,
    wisp = 0x140,
    light_call = 0x10000010,
    dark_call = 0x10000011,
};

/// A floor run with its player, and the companions' records in the store.
class MenuQueries : public testing::Test {
protected:
    MenuQueries() {
        const auto plain = [](std::int32_t id) {
            return info::unitinf_t{.id = id, .kind = info::unit_kind_t::unit, .size = 1};
        };
        // The spoofer flag is all that sets the imps' records apart from the plain ones, apart
        // from their ids, so the family count has only these two to go by.
        auto imp = [&plain](std::int32_t id) {
            info::unitinf_t record = plain(id);
            record.flags = {info::unit_flag_t::spoofer};
            return record;
        };
        store.data.put_table(info::unit_table,
                             {plain(hero), plain(slime), plain(bat), imp(imp_1), imp(imp_2), plain(wisp)});
        // The lighter call is open at once, the darker one from a party of two.
        store.data.put_table(info::skill_table, {{.id = light_call, .dp_cost = 20}, {.id = dark_call, .dp_cost = 50}});
        store.data.put_table(info::deviltry_table, {{.id = light_call, .required_level = 0, .count = 1},
                                                    {.id = dark_call, .required_level = 2, .count = 2}});
        // Hooks, grid size and facade factory are set before the system is created, so it starts
        // with the test's values and not with those of an earlier test.
        unit::unit_hooks() = {};
        set_floor_grid_size(8, 8);
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
    }
    ~MenuQueries() override {
        system.reset();
        scene_hooks() = {};
        // Announces a party change, as the tests do before they read the DP cap, so that a cap
        // worked out from this test's party does not carry over to the next one.
        count_party_change();
    }

    // Puts a companion on the floor in two steps: add_unit makes it one of the floor's units,
    // enlist_valet one of the party's companions. The cell is fixed at {3, 3}; the tests here call
    // this at most once each.
    std::shared_ptr<unit::valet_unit_t> companion_on_floor(std::int32_t race) {
        auto valet =
            unit::make_valet_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(race), {3, 3}, 0,
                                                            unit::type_bit::field_companion, {1, 2, 3, 4}, nullptr),
                                  {0, false}, 1);
        system->add_unit(valet);
        system->enlist_valet(valet);
        return valet;
    }

    test::log_capture_t log;
    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    std::int32_t serial = 1;
};

TEST_F(MenuQueries, TheFloorAnswersForItsPlayerAndItsLivingCompanions) {
    // Created while the floor is still empty and kept throughout, so the later answers must be
    // read from the system at each call.
    const floor_menu_queries_t queries{*system};
    EXPECT_FALSE(queries.player_present());
    EXPECT_FALSE(queries.living_companions_present());

    system->add_unit(unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {2, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr)));
    EXPECT_TRUE(queries.player_present());

    const auto valet = companion_on_floor(slime);
    EXPECT_TRUE(queries.living_companions_present());
    // The companion is not taken off the floor; its hit points alone change the answer.
    valet->set_hp(0, false);
    EXPECT_FALSE(queries.living_companions_present()) << "a fallen companion is no target";
}

// The reserve leaves out who stands on the floor and who was summoned, and takes a family once.
TEST_F(MenuQueries, TheReserveCountsFamiliesOnceAndLeavesOutTheFieldAndTheSummoned) {
    const floor_menu_queries_t queries{*system};
    EXPECT_EQ(queries.reserve_size(), 0);
    auto& recruited = data::edit_dvalet_table();
    // Four recruited races make three families, because the two imps count as one. The temporary
    // wisp added below does not raise the number.
    for (const std::int32_t race : {slime, bat, imp_1, imp_2}) {
        recruited[race] = {.unit_id = race};
    }
    recruited[wisp] = {.unit_id = wisp, .temporary = true};
    EXPECT_EQ(queries.reserve_size(), 3) << "the slime, the bat and the imps' family";
    (void)companion_on_floor(slime);
    // The slime is still in the recruited table. Standing on the floor is enough to leave it out,
    // so 3 becomes 2.
    EXPECT_EQ(queries.reserve_size(), 2);
}

// The DP that counts is capped by the deviltry that the party's size opens.
TEST_F(MenuQueries, TheDpCapFollowsTheParty) {
    const floor_menu_queries_t queries{*system};
    unit::player_set_deviltry(35);
    EXPECT_EQ(queries.stored_dp(), 35.0f);
    count_party_change();
    // With nobody recruited only the light call is open, so the cap is its cost of 20 although 35
    // DP are stored.
    EXPECT_EQ(queries.current_dp_cap(), 20.0f);

    data::edit_dvalet_table()[slime] = {.unit_id = slime};
    data::edit_dvalet_table()[bat] = {.unit_id = bat};
    count_party_change();
    // Two companions open the dark call and the cap rises to its cost of 50. It may lie above the
    // 35 stored, since it follows the party and not the store of DP.
    EXPECT_EQ(queries.current_dp_cap(), 50.0f);
}

// The menu test over the live floor: the darker call opens when the party grows, and a floor without its player
// offers nothing but what a quick test keeps.
TEST_F(MenuQueries, TheMenuTestReadsTheLiveFloor) {
    const floor_menu_queries_t queries{*system};
    const auto player = unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {2, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
    const info::skillinf_t& light = *info::skillinf_lookup(light_call);
    const info::skillinf_t& dark = *info::skillinf_lookup(dark_call);
    // 60 DP would pay for either call, so the dark one is held back by the party's size and not by
    // a lack of stored DP.
    unit::player_set_deviltry(60);
    count_party_change();
    EXPECT_FALSE(ai::player_can_use(*player, light, false, queries)) << "no player on the floor yet";
    // The third argument asks for the quick test, which passes even though the player has not been
    // added to the floor.
    EXPECT_TRUE(ai::player_can_use(*player, light, true, queries));

    system->add_unit(player);
    EXPECT_TRUE(ai::player_can_use(*player, light, false, queries));
    EXPECT_FALSE(ai::player_can_use(*player, dark, false, queries));
    data::edit_dvalet_table()[slime] = {.unit_id = slime};
    data::edit_dvalet_table()[bat] = {.unit_id = bat};
    count_party_change();
    // Nothing but the party has changed since the refusal: two companions lift the cap from 20 to
    // 50, which the dark call costs.
    EXPECT_TRUE(ai::player_can_use(*player, dark, false, queries));
}

} // namespace
} // namespace velmora::battle
