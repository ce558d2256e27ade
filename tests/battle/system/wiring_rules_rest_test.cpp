/*
 * Empties the global hook tables, connects the scene views and the rules under test, and checks
 * what the connected hooks answer, either by calling them directly or through the unit and turn
 * functions that rely on them. The fixture holds a small room with only the player in it; each
 * test adds the enemies, companions or floor objects it needs. The hook tables outlive a test, so
 * the fixture empties them both before and after it. A derived fixture changes one byte of the
 * difficulty's flags, which has to be settled before the system is built.
 */
#include "battle/system/wiring_rules_rest.h"

#include "battle/act/action.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/controller.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/reaction.h"
#include "battle/support/act_facade.h"
#include "battle/support/party_makers.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/turn_battle.h"
#include "battle/turn/turn_effects.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/difficulty.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/records/dung2_record.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::battle {
namespace {

// The owl follows the fox and so is 0x105. The number of the spikes serves twice, as the id of
// their unit row and as the id of the skill line that their damage rolls.
enum : std::int32_t { hero = 0x103, imp = 0x100, fox = 0x104, owl, spikes = 1015 };
constexpr gameid::SKILL_ID sting = 0x10000300;
constexpr gameid::SKILL_ID calm = 0x10000301;
constexpr gameid::CONDITION_ID rule_condition = 0x2400001e;

/// A skill line of the kind that deals damage, which the line's own miss rate always lets miss.
info::skillinf_t always_missing(gameid::SKILL_ID id) {
    info::skillinf_t line{.id = id, .kind = 2, .scale = 1, .ratio = 1};
    // The rate of 100 sits in the second byte of the parameter: 100 << 8 is 25600, and the low
    // byte stays 0.
    line.params[2] = 100 << 8;
    return line;
}

/// The player at (4, 4) of a plain room whose cells run from (2, 2) to (11, 9), walls around it, with the rules
/// connected as at start-up.
class RulesRest : public testing::Test {
protected:
    // The argument becomes byte 1 of the difficulty's flags. It is passed through the constructor
    // because the table is filled here, before a derived fixture's own body runs.
    explicit RulesRest(std::uint8_t rule_byte = 0) {
        store.data.put_table(
            info::unit_table,
            {{.id = spikes, .kind = info::unit_kind_t::trap},
             {.id = imp, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = hero, .race_kind = 10, .kind = info::unit_kind_t::unit, .size = 1},
             {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}},
             {.id = owl, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}}});
        // The spikes' line is set to miss as well, so damage from them can only mean that the rate
        // was not applied. The calm skill has kind 3 and deals no damage.
        store.data.put_table(info::skill_table,
                             {always_missing(spikes), always_missing(sting), info::skillinf_t{.id = calm, .kind = 3}});
        info::difficultyinf_t rules{.id = 0};
        rules.flags.bytes[1] = rule_byte;
        store.data.put_table(info::difficulty_table, {rules});
        // A unit's own range is the cell ahead, turned every way.
        store.data.put_document(u"btRange", R"({"570425585": {"1": [0, [0, -1], [1, -1]]}})");
        logic::reset_range_table();
        // Comes before make_facade is set, since the reset empties the scene hooks too.
        reset_hooks();
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
        system_t::set_current(system.get());
        stratum::stratum_holder_t holder(system->floor_slot());
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        player = make().player(hero, {4, 4});
        // Connected once the system, the floor and the player exist, so the building of the
        // fixture does not run through the rules under test.
        connect_scene_views();
        connect_rules_rest();
    }
    ~RulesRest() override {
        system_t::set_current(nullptr);
        system.reset();
        reset_hooks();
        logic::reset_range_table();
    }

    // Replaces each hook table with an empty one. If the connection starts to fill a further
    // table, that table belongs in this list too, or its hooks would stay set for the tests that
    // follow.
    static void reset_hooks() {
        scene_hooks() = {};
        unit::unit_hooks() = {};
        turn::npc_phase_services() = {};
        turn::turn_hooks() = {};
        kinds::kind_services() = {};
        logic::use_hooks() = {};
        logic::kind_floor_of() = {};
        ai::skill_use_hooks() = {};
        ai::think_hooks() = {};
    }

    /// Makes the units of the test's floor.
    [[nodiscard]] test::party_makers_t make() { return {*system, serial}; }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
};

TEST_F(RulesRest, TheFloorSettingsTurnAllowanceIsThePlayersLeastAllowance) {
    EXPECT_EQ(player->turn_allowance().count, 2) << "without a floor setting the player has its two turns";
    // With the pending allowance at 0, the floor setting's 5 is measured against the player's own
    // 2, and the larger one is the answer.
    data::edit_status_data().pending.turn_allowance = 0;
    kinds::kind_services().floor_turn_allowance = [] { return 5; };
    EXPECT_EQ(player->turn_allowance().count, 5);
}

class RuleImmunity : public RulesRest {
protected:
    // The value 0x04 sets a single bit of the flag byte, the one difference from the base fixture,
    // so the two immunity tests below form a pair.
    RuleImmunity() : RulesRest(0x04) {}
};

TEST_F(RulesRest, WithoutTheRuleBitThePlayerIsNotImmuneToTheFloorsCondition) {
    std::vector<gameid::CONDITION_ID> immune;
    player->immunities(immune);
    EXPECT_EQ(std::ranges::count(immune, rule_condition), 0);
}

TEST_F(RuleImmunity, TheDifficultysRuleBitMakesThePlayerImmuneToTheFloorsCondition) {
    std::vector<gameid::CONDITION_ID> immune;
    player->immunities(immune);
    // Exactly one entry: the rule adds the condition, and does not add it twice.
    EXPECT_EQ(std::ranges::count(immune, rule_condition), 1);
}

TEST_F(RulesRest, OnlyTheSpikesUnderfootHurtAtTheTurnStart) {
    system->append_floor_object(unit::make_lower(system.get(), 0x20000001, info::find_unitinf(spikes), {6, 4}));
    const auto& hurts_in = turn::turn_hooks().area_damage_test;
    ASSERT_TRUE(hurts_in);
    // Areas are left, top, right and bottom, with the last two exclusive: {6, 4, 7, 5} is the
    // single cell (6, 4), while {5, 3, 7, 5} covers two by two cells, of which (6, 4) is one.
    EXPECT_TRUE(hurts_in({6, 4, 7, 5}));
    EXPECT_TRUE(hurts_in({5, 3, 7, 5})) << "a large unit stands partly on them";
    EXPECT_FALSE(hurts_in({4, 4, 5, 5}));
}

TEST_F(RulesRest, ATurnsDamageRollsItsSkillAndATrapNeverMisses) {
    const auto imp_unit = make().enemy(imp, {6, 4}, 6);
    const auto spike_object = unit::make_lower(system.get(), 0x20000001, info::find_unitinf(spikes), {6, 4});
    const auto& roll = turn::turn_hooks().damage_roll;
    ASSERT_TRUE(roll);
    EXPECT_FALSE(roll(*player, *imp_unit, 0x10000999, nullptr)) << "no such skill";
    EXPECT_FALSE(roll(*player, *imp_unit, calm, nullptr)) << "a skill that deals no damage";
    EXPECT_FALSE(roll(*player, *imp_unit, sting, nullptr)) << "the line's miss rate holds for a unit";
    // The floor object as last argument makes the difference: the line misses as surely as the one
    // above, yet the roll yields a value.
    const std::optional<double> hurt = roll(*imp_unit, *imp_unit, spikes, spike_object.get());
    // An assertion that ends the test, because the optional is dereferenced next.
    ASSERT_TRUE(hurt) << "floor objects roll as a trap, which the miss rate does not touch";
    EXPECT_GE(*hurt, 0.0);
}

TEST_F(RulesRest, AUnitOnTheSpikesLosesHitPointsAtItsTurnStart) {
    const auto imp_unit = make().enemy(imp, {6, 4}, 6);
    system->append_floor_object(unit::make_lower(system.get(), 0x20000001, info::find_unitinf(spikes), {6, 4}));
    constexpr std::int32_t floor_objects_only = 2;
    act::order_list_t orders;
    std::shared_ptr<unit::unit_t> partner;
    turn::turn_hp_t record;
    // The mode 2 limits the call to the floor objects' share, so no other effect of the turn can
    // account for the loss.
    turn::turn_result_orders(*imp_unit, orders, partner, record, 1, floor_objects_only, false);
    EXPECT_LT(record.hp_delta, 0);
    EXPECT_EQ(record.pops.size(), 1u);

    // A fresh record, since the first one already holds the imp's loss and would hide a zero for
    // the player.
    turn::turn_hp_t elsewhere;
    turn::turn_result_orders(*player, orders, partner, elsewhere, 1, floor_objects_only, false);
    EXPECT_EQ(elsewhere.hp_delta, 0) << "the player stands beside them";
}

TEST_F(RulesRest, AMoveReachesWhereTheUnitsRangeMeetsTheArea) {
    const auto imp_unit = make().enemy(imp, {6, 4}, 6);
    const auto& reaches = turn::turn_hooks().reaches_area;
    ASSERT_TRUE(reaches);
    EXPECT_TRUE(reaches(*imp_unit, {5, 4, 6, 5})) << "the cell beside it";
    EXPECT_FALSE(reaches(*imp_unit, {4, 4, 5, 5})) << "two cells away";
    // Only the rectangle is moved, from (6, 4) to (5, 4), which shows that the reach is worked out
    // from the present position at each call.
    imp_unit->rect = imp_unit->rect.moved({-1, 0});
    EXPECT_TRUE(reaches(*imp_unit, {4, 4, 5, 5})) << "from where it stands now";
}

TEST_F(RulesRest, ACompanionChasesTheLivingUnitAheadOfItInTheParty) {
    const auto first = make().companion(fox, {5, 4});
    const auto second = make().companion(owl, {6, 4});
    const auto& chase = turn::turn_hooks().chase_target;
    ASSERT_TRUE(chase);
    EXPECT_EQ(chase(*first), player);
    EXPECT_EQ(chase(*second), first);
    // With the fox at 0 hit points the search passes over it to the next one ahead, so the owl
    // follows the player instead of having no target.
    first->set_hp(0, false);
    EXPECT_EQ(chase(*second), player) << "a fallen companion leads nobody";
}

TEST_F(RulesRest, TheFloorRunsActingUnitIsTheLastActorOfResolution) {
    // Built before the run exists and used again afterwards, so it has to look up the run at each
    // call and not once when it is made.
    ai::battle_npc_floor_t floor(*system);
    EXPECT_EQ(floor.acting_unit(), nullptr) << "no floor run";
    const std::shared_ptr<main_t> run = make_main(*system);
    EXPECT_EQ(floor.acting_unit(), nullptr) << "nobody acted yet";
    run->resolution().last_actor = player;
    EXPECT_EQ(floor.acting_unit(), player);
}

TEST_F(RulesRest, EnemiesForgetTheirCellsWhenTheAlertEnds) {
    const auto imp_unit = make().enemy(imp, {6, 4}, 6);
    logic::controller_of(*imp_unit).cells = {40, 41};
    // Checked before the call, so a connection that left the hook unset fails here with a clear
    // message.
    ASSERT_TRUE(turn::npc_phase_services().forget_entries);
    turn::npc_phase_services().forget_entries(*imp_unit);
    EXPECT_TRUE(logic::controller_of(*imp_unit).cells.empty());
}

TEST_F(RulesRest, AStepAgainstAWallSlidesAlongItTowardsTheWantedAngle) {
    // Moves the player from (4, 4) to (2, 2), where walls lie to the north and to the west.
    player->rect = player->rect.moved({-2, -2});
    ASSERT_EQ(player->position(), (math::point_t{2, 2})) << "the room's top-left cell";
    // Not-a-number stands for having no wanted angle, as with a key press. Other angles are
    // radians from north, positive towards the east: 0.3 is about 17 degrees and 0.01 about 0.6.
    const double nan = std::nan("");
    const struct {
        std::int32_t asked;
        double desired;
        std::int32_t answer;
        const char* why;
    } cases[] = {
        {2, nan, 2, "an open cell is taken as asked"},
        {1, nan, 2, "north-east slides east along the northern wall"},
        {3, nan, 3, "south-east is open"},
        {7, nan, -1, "north-west meets walls on both sides"},
        {0, nan, -1, "a key into the wall goes nowhere"},
        {0, 0.3, 2, "the pointer a little east of north turns the step east"},
        {0, -0.3, -1, "a little west of north turns into the western wall"},
        {0, 0.01, -1, "less than a degree off turns nothing"},
        {8, nan, -1, "no such direction"},
    };
    for (const auto& c : cases) {
        // An answer of -1 means no step at all. For a blocked diagonal the two neighbouring
        // directions are the candidates: 1 lies between 0, which is wall, and 2, which is open, so
        // the answer is 2.
        EXPECT_EQ(scene_hooks().step_direction(*system, *player, c.asked, c.desired), c.answer) << c.why;
    }
    // The imp takes (3, 2), the cell to the east that the same request slid into above, so now
    // both ways are closed.
    const auto imp_unit = make().enemy(imp, {3, 2}, 6);
    EXPECT_EQ(scene_hooks().step_direction(*system, *player, 1, nan), -1) << "a stranger stands where it would slide";
}

TEST_F(RulesRest, ALastFoesFallCancelsTheReservationsWithTheirEffects) {
    const auto imp_unit = make().enemy(imp, {6, 4}, 6);
    system->append_floor_object(unit::make_lower(system.get(), 0x20000001, info::find_unitinf(spikes), {8, 4}));
    auto& reservations = data::dung2_record().reservations;
    // The two reservations differ in kind and in owner: the imp's stands for the spikes on the
    // floor, the player's for a plain action. This lets the first call below end one and leave the
    // other.
    reservations.emplace(data::reserve_t::kind_t::floor_objects,
                         data::reserve_t{.kind = data::reserve_t::kind_t::floor_objects,
                                         .owner_id = imp_unit->id(),
                                         .timer = 9,
                                         .parameters = {spikes, 0}});
    reservations.emplace(data::reserve_t::kind_t::plain,
                         data::reserve_t{.owner_id = player->id(), .action_id = 3, .timer = 9});
    auto order = act::make_act_action(act::user_t(*player, false, false, 0), 0, false, nullptr, 0, {}, 0);

    // The list names the units whose reservations end. Only the imp is in it, so the player's
    // reservation has to survive this call.
    logic::use_hooks().cancel_reservations(*order, *player, {imp_unit->id()});
    ASSERT_EQ(reservations.size(), 1u) << "the felled unit's reservation ends";
    EXPECT_TRUE(system->floor_objects().empty()) << "and the floor objects that it kept go with it";
    EXPECT_EQ(order->suborders.size(), 1u) << "their actors leave in the order";

    // An empty list does not mean that nothing is cancelled: it ends whatever is left, including
    // the player's own reservation.
    logic::use_hooks().cancel_reservations(*order, *player, {});
    EXPECT_TRUE(reservations.empty()) << "no foe left: every reservation ends";
}

} // namespace
} // namespace velmora::battle
