#include "battle/system/wiring_reactions.h"

#include "battle/act/order.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/connect.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/placement.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/ai/think.h"
#include "battle/kinds/floor_kinds.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_kinds.h"
#include "battle/logic/attack.h"
#include "battle/logic/controller.h"
#include "battle/logic/steps.h"
#include "battle/logic/strike.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/reaction.h"
#include "battle/support/act_facade.h"
#include "battle/support/rule_hooks.h"
#include "battle/system/hide_after_death.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/scene_connections.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/wiring_defeats.h"
#include "battle/system/wiring_floor_rules.h"
#include "battle/system/wiring_kind_services.h"
#include "battle/system/wiring_kinds.h"
#include "battle/system/wiring_kinds_rest.h"
#include "battle/system/wiring_npc_decisions.h"
#include "battle/system/wiring_npc_phase.h"
#include "battle/system/wiring_party.h"
#include "battle/system/wiring_resolution.h"
#include "battle/system/wiring_rules_rest.h"
#include "battle/system/wiring_scene_queries.h"
#include "battle/system/wiring_turn_builders.h"
#include "battle/system/wiring_turn_run.h"
#include "battle/system/wiring_use_area.h"
#include "battle/system/wiring_use_rules.h"
#include "battle/turn/action_fields.h"
#include "battle/turn/connect.h"
#include "battle/turn/connect_turn.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/difficulty.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

enum : std::int32_t { hero = 0x103, imp = 0x100 };
constexpr gameid::SKILL_ID bite = 0x10000201;
constexpr std::int32_t counter_passive = 90;

/// The player facing an imp on the cell to its east, in a plain room of 10 × 8 cells, with the battle's rules
/// connected as the start-up connects them. Both know a bite of the cell ahead.
class Reactions : public testing::Test {
protected:
    Reactions() {
        store.data.put_table(
            info::unit_table,
            {{.id = imp, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = hero,
              .race_kind = 10,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {40, 5, 5, 5}}}});
        info::skillinf_t attack{.id = bite, .range_id = 110, .kind = 2, .scale = 1, .ratio = 1};
        attack.flags.bytes[0x54 - 0x4c] = 2 << 4;
        store.data.put_table(info::skill_table, {attack});
        store.data.put_table(info::master_table, {{imp, {{{bite, 1, 100, 50}}}}, {hero, {{{bite, 1, 100, 50}}}}});
        // The bite's range and every unit's own reach: the cell ahead.
        store.data.put_document(u"btRange",
                                R"({"110": {"1": [0, [0, -1], [1, -1]]}, "570425585": {"1": [0, [0, -1], [1, -1]]}})");
        logic::reset_range_table();
        store.data.put_table(info::difficulty_table, {{.id = 0, .flags = {info::difficulty_flag_t::mp_free}}});
        test::reset_battle_rule_hooks();
        connect_all();
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
        system_t::set_current(system.get());
        stratum::stratum_holder_t holder(system->floor_slot());
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        player = unit::make_player_unit(unit::unit_params_t::make(
            system.get(), serial, info::find_unitinf(hero), {4, 4}, 2, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system->add_unit(player);
        player->set_hp(30, false);
        foe = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(imp), {5, 4}, 6,
                                                              0x100, {1, 2, 3, 4}, nullptr),
                                    true, 1);
        system->add_unit(foe);
        // The imp's own turn is over, so whatever it does in this step is an answer to the player.
        logic::ai_of(*foe).phase_done = true;
        run = make_main(*system);
        system->initialized();
    }
    ~Reactions() override {
        run.reset();
        system_t::set_current(nullptr);
        foe.reset();
        player.reset();
        system.reset();
        test::reset_battle_rule_hooks();
        logic::reset_range_table();
    }

    static void connect_all() {
        ai::connect_battle_rules();
        ai::connect_use_rules();
        ai::connect_think_rules();
        logic::connect_damage_kinds();
        turn::connect_turn_rules();
        turn::connect_turn_start_rules();
        connect_floor_run_services();
        turn::connect_action_presentation();
        logic::connect_floor_kinds();
        kinds::connect_state_kinds();
        connect_battle_scene();
        connect_scene_views();
        connect_npc_decisions();
        connect_npc_phase_services();
        connect_turn_builders();
        connect_party_and_floor_values();
        connect_kind_services();
        connect_hide_after_death();
        connect_turn_run();
        connect_defeat_rules();
        connect_use_services();
        connect_resolution_floor();
        connect_scene_queries();
        connect_floor_rules();
        connect_use_area();
        connect_kinds_and_thinking();
        connect_kinds_rest();
        connect_rules_rest();
        connect_reactions();
    }

    void give_counter(float value) {
        counter = {.id = 0x24000190, .kind = counter_passive, .values = {value, 0, 0}};
        foe->conditions_for_update().push_back({counter.kind, {counter.id, 1, &counter}, &origin, 1.0});
        foe->clear_caches();
    }

    /// The ids of the units whose uses the step's orders show, in order.
    static std::vector<gameid::UNIT_ID> users(const act::order_list_t& orders) {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& order : orders) {
            if (const auto* action = dynamic_cast<const act::action_t*>(order.get())) {
                ids.push_back(action->user.id);
            }
        }
        return ids;
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    info::conditioninf_t origin{.id = 0x24000100};
    info::passiveinf_t counter;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<unit::enemy_unit_t> foe;
    std::shared_ptr<main_t> run;
};

TEST_F(Reactions, AStruckFoeWithACertainCounterStrikesBackInTheSameStep) {
    give_counter(1.0f);
    const double player_hp = player->hp();
    const double foe_hp = foe->hp();

    act::order_list_t orders;
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));

    EXPECT_LT(foe->hp(), foe_hp);
    EXPECT_LT(player->hp(), player_hp) << "the imp's counter reached the player";
    EXPECT_EQ(users(orders), (std::vector<gameid::UNIT_ID>{player->id(), foe->id()}))
        << "the player's bite is shown first, then the imp's answer";
    EXPECT_TRUE(run->resolution().reactions[0].empty()) << "a played answer leaves the queue";
}

TEST_F(Reactions, WithoutACounterTheStruckFoeLetsTheBlowStand) {
    const double player_hp = player->hp();
    act::order_list_t orders;
    ASSERT_TRUE(step_prepared(*run, orders, *player, false, nullptr));
    EXPECT_EQ(users(orders), (std::vector<gameid::UNIT_ID>{player->id()}));
    EXPECT_DOUBLE_EQ(player->hp(), player_hp);
}

TEST_F(Reactions, TheNpcPhasePlaysTheRunsFirstQueueAndSupportsRollOnceTheBattleHasStarted) {
    turn::npc_phase_host_t& host = phase_host(*system);
    EXPECT_EQ(&host.reactions(), &run->resolution().reactions[0]) << "one queue, the floor run's";

    EXPECT_TRUE(logic::use_hooks().started(*run));
    system->battle_initialised = false;
    EXPECT_FALSE(logic::use_hooks().started(*run)) << "still in its set-up, the battle rolls no support skill";
}

} // namespace
} // namespace velmora::battle
