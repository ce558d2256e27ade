/*
 * Checks that the hooks and services called by the rules, the npcs and the stage really reach the
 * battle's scene. The fixture fills the tables, builds one small scene and connects the groups of
 * hooks; a test then asks through a hook and compares the answer with the scene's own state, or
 * reads the orders that come back. Where a hook is given neither a scene nor a unit, the test
 * first makes its scene the current one with set_current. The destructor clears that pointer
 * before it releases the scene.
 */
#include "battle/act/appearance_orders.h"
#include "battle/act/move_orders.h"
#include "battle/act/participant.h"
#include "battle/act/stage_orders.h"
#include "battle/ai/area_units.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/placement.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/steps.h"
#include "battle/logic/strike.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/treatment.h"
#include "battle/resolve/unit_scene.h"
#include "battle/support/act_facade.h"
#include "battle/support/party_makers.h"
#include "battle/support/rule_hooks.h"
#include "battle/system/hide_after_death.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/wiring_defeats.h"
#include "battle/system/wiring_floor_rules.h"
#include "battle/system/wiring_kind_services.h"
#include "battle/system/wiring_npc_decisions.h"
#include "battle/system/wiring_npc_phase.h"
#include "battle/system/wiring_party.h"
#include "battle/system/wiring_resolution.h"
#include "battle/system/wiring_rules_rest.h"
#include "battle/system/wiring_scene_queries.h"
#include "battle/system/wiring_turn_builders.h"
#include "battle/system/wiring_turn_run.h"
#include "battle/turn/npc_order.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/npc_phase_utilities.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/difficulty.h"
#include "data/tables/floor.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/items/text.h"
#include "store/records/dungeon_record.h"
#include "store/state/reset.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::battle {
namespace {

// owl and elk are given no value and so follow fox as 0x105 and 0x106; a name put in between would
// shift them.
enum : std::int32_t {
    hero = 0x103,
    imp = 0x100,
    fox = 0x104,
    owl,
    elk,
    herb = 0x06000001,
    pit = 0x03000001,
    blade = 0x07000001
};
constexpr gameid::SKILL_ID bite = 0x10000201;
/// A skill that gathers round the herbs on the floor, by its own records of the passive table.
constexpr gameid::SKILL_ID beacon = 0x10000302;

/// The orders of one kind in the list, in order.
template <class Order>
std::vector<const Order*> orders_of(const act::order_list_t& orders) {
    // The pointers are borrowed from the list and hold only while the list keeps its orders.
    std::vector<const Order*> found;
    for (const auto& order : orders) {
        // An order of another kind casts to null and is passed over, while a class derived from
        // Order would be found as well.
        if (const auto* one = dynamic_cast<const Order*>(order.get())) {
            found.push_back(one);
        }
    }
    return found;
}

/// The player and an imp in a plain room of 10 × 8 cells, with the hooks that the start-up connects.
class Wiring : public testing::Test {
protected:
    Wiring() {
        // The tables are filled before the scene and its player exist, because the player is made
        // from the hero's record.
        store.data.put_table(
            info::unit_table,
            {{.id = imp, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = hero, .race_kind = 10, .kind = info::unit_kind_t::unit, .size = 1},
             {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}},
             {.id = owl, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}},
             {.id = elk, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}},
             {.id = herb, .kind = info::unit_kind_t::consumable},
             {.id = pit, .kind = info::unit_kind_t::trap},
             {.id = blade, .kind = info::unit_kind_t::weapon}});
        // A bite of foes on the cell ahead, which the imp knows; every unit reaches the cell ahead.
        info::skillinf_t attack{.id = bite, .range_id = 110, .kind = 2, .scale = 1, .ratio = 1};
        // The index works out as 8 and the value as 0x20, so the upper half of byte 8 holds 2.
        attack.flags.bytes[0x54 - 0x4c] = 2 << 4;
        store.data.put_table(info::skill_table, {attack});
        store.data.put_table(info::master_table, {{imp, {{{bite, 1, 100, 50}}}}});
        store.data.put_table(info::passive_table, {{.id = beacon, .params = {{0, herb, 1, 0}}}});
        store.data.put_document(u"btRange",
                                R"({"110": {"1": [0, [0, -1], [1, -1]]}, "570425585": {"1": [0, [0, -1], [1, -1]]}})");
        // The reset follows the new btRange document, and the destructor repeats it, so that
        // ranges read for one test do not serve another.
        logic::reset_range_table();
        // No MP is spent, and the party takes one damage at most from a hit.
        store.data.put_table(
            info::difficulty_table,
            {{.id = 0, .flags = {info::difficulty_flag_t::mp_free, info::difficulty_flag_t::turn_damage_of_one}}});
        // This has to come before the connect calls below, or it would undo them.
        test::reset_battle_rule_hooks();
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
        // The holder works on the scene's own floor slot, so the layout stays with the scene when
        // the holder goes out of scope.
        stratum::stratum_holder_t holder(system->floor_slot());
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        // The tests choose their cells around this one. Direction 0 leads north to {4, 3}, 1
        // diagonally to {5, 3}, 2 east to {5, 4} and 6 west to {3, 4}, with y growing downward.
        player = make().player(hero, {4, 4});
        // These calls fill the hooks that the reset above emptied. connect_turn_run is not among
        // them: the one test that needs it calls it itself.
        connect_npc_decisions();
        connect_npc_phase_services();
        connect_turn_builders();
        connect_party_and_floor_values();
        connect_kind_services();
        connect_hide_after_death();
        connect_defeat_rules();
        connect_resolution_floor();
        connect_scene_queries();
        connect_step_assistance();
        connect_floor_rules();
    }
    ~Wiring() override {
        // Cleared even for tests that never set it, so that no hook can find the scene through
        // this pointer while it is being released.
        system_t::set_current(nullptr);
        system.reset();
        test::reset_battle_rule_hooks();
        logic::reset_range_table();
    }

    /// Makes the units of the test's floor.
    [[nodiscard]] test::party_makers_t make() { return {*system, serial}; }

    // Declared before the scene and the player and therefore destroyed after them, since their
    // unit records come from its tables.
    test::fresh_store_t store;
    // make() passes this counter on, and tests that build floor objects by hand take serial++ from
    // it, so that ids stay distinct within one scene.
    std::int32_t serial = 1;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
};

TEST_F(Wiring, ThePlayersStepMovesItAndIsShownAsOneMoveOrder) {
    act::order_list_t orders;
    // The hook moves the player at once, from {4, 4} to {5, 4}, without any stage being run. The
    // order that comes back only shows a step already taken, which is why the position is checked
    // first.
    npc_driver_hooks().move_orders(orders, *player, 2);
    EXPECT_EQ(player->position(), (math::point_t{5, 4}));
    ASSERT_EQ(orders.size(), 1u);
    const auto* move = dynamic_cast<const act::move_t*>(orders.front().get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->id, player->id());
    EXPECT_EQ(move->cell, (math::point_t{5, 4}));
    EXPECT_EQ(move->dir, 2);
    EXPECT_EQ(move->follow, player->id()) << "the view follows the player's own steps";
}

TEST_F(Wiring, TheNpcRulesReadTheStopWatchAndThePlayersAffectedUnitsOfTheRunningScene) {
    system_t::set_current(system.get());
    EXPECT_FALSE(ai::predicate_hooks().time_stopped());
    // The watch stops time while it stands above zero, so 3 stops it and 0 lets it run again.
    system->global_state().stop_watch = 3;
    EXPECT_TRUE(ai::predicate_hooks().time_stopped());
    system->global_state().stop_watch = 0;
    EXPECT_FALSE(ai::predicate_hooks().time_stopped()) << "a watch run down stops nothing";

    EXPECT_FALSE(ai::skill_use_hooks().player_affected_any(*player));
    // One entry is enough: the question is only whether the player has affected anybody, and an
    // empty set answers no.
    player->used_ids.insert(7);
    EXPECT_TRUE(ai::skill_use_hooks().player_affected_any(*player));
}

TEST_F(Wiring, AReactionTurnsTowardAFoeThatItsSkillReachesOnItsFloor) {
    const info::skillinf_t& skill = *info::skillinf_lookup(bite);
    const auto reactor = make().enemy(imp, {5, 4}, 0);
    // The unit's floor as the area rules read it, which the scene's own views give in the game.
    const logic::plain_floor_t floor(10, 8);
    // The lambda refers to this test's locals, so the hook may be called only while the test runs.
    // It makes a new scene at each call, and the second question therefore starts from the
    // player's new cell.
    ai::skill_use_hooks().scene = [&](unit::unit_t&) {
        std::vector<std::shared_ptr<unit::unit_t>> units{player, reactor};
        return std::make_shared<logic::unit_scene_t>(floor, std::move(units));
    };
    // The imp was made facing north, while the bite covers just the cell ahead. The choice has to
    // try other facings and hand back the one that fits: from {5, 4} to {4, 4} is west, direction
    // 6.
    const turn::reaction_pick_t pick = turn::reaction_choice(*reactor, *player, &skill, false);
    EXPECT_EQ(pick.skill, &skill);
    EXPECT_EQ(pick.facing, 6) << "the player stands to the west";

    // Two cells away the bite reaches from no facing.
    player->rect = {3, 4, 4, 5};
    // A rect runs from left and top to right and bottom, so {3, 4, 4, 5} is the single cell {3,
    // 4}. A null skill is the answer when no facing reaches.
    EXPECT_EQ(turn::reaction_choice(*reactor, *player, &skill, false).skill, nullptr);
}

TEST_F(Wiring, AnEnemyThatReachesSomebodyActsBeforeATouchingOneNearerThePlayerThatReachesNobody) {
    system_t::set_current(system.get());
    const auto companion = make().companion(fox, {8, 4});
    // Along row 4 the player stands at x 4, nearer at 6, by_companion at 7 and the companion at 8.
    // The nearer imp thus touches only another imp, while the further one touches a foe.
    const auto by_companion = make().enemy(imp, {7, 4}, 0);
    const auto nearer = make().enemy(imp, {6, 4}, 0);
    const auto by_player = make().enemy(imp, {4, 5}, 0);
    ASSERT_TRUE(turn::engagement_rule());
    EXPECT_TRUE(turn::engagement_rule()(*by_companion, *player)) << "a foe beside it";
    EXPECT_TRUE(turn::engagement_rule()(*by_player, *player));
    EXPECT_FALSE(turn::engagement_rule()(*nearer, *player)) << "its neighbours are its own side";

    // Both stand in the player's room and touch: the engaged one goes first, though it is further away.
    turn::npc_orderer_t orderer(phase_host(*system), *player);
    // The list starts with the nearer imp, so finding by_companion in front can only be the work
    // of the sort.
    std::vector<turn::npc_orderer_t::actor_t> actors{nearer, by_companion};
    orderer.sort_enemies(actors);
    // The orderer's list holds weak pointers, which have to be locked before they can be compared
    // with a unit.
    EXPECT_EQ(actors.front().lock(), by_companion);
}

TEST_F(Wiring, TheNextMemberOfThePartyIsTheNextLivingOneOfTheCompanionOrder) {
    const auto near = make().companion(fox, {5, 4});
    const auto next = make().companion(owl, {6, 5});
    const auto far = make().companion(elk, {9, 1});
    EXPECT_TRUE(logic::strike_hooks().has_next_member(*player));
    EXPECT_TRUE(logic::strike_hooks().has_next_member(*next)) << "the far companion still follows in the order";
    // The order runs fox, owl, elk and does not go round to its start, so the last one has nobody
    // after it.
    EXPECT_FALSE(logic::strike_hooks().has_next_member(*far));

    // A member that is down does not count: the owl is then the last living one.
    (void)far->set_hp(0, false, 0);
    EXPECT_FALSE(logic::strike_hooks().has_next_member(*next));
    // The fox still has the living owl after it, so only members behind the asking one that are
    // alive matter.
    EXPECT_TRUE(logic::strike_hooks().has_next_member(*near));
}

TEST_F(Wiring, FloorWideRulesSeeEveryUnitOfTheRunningSceneInIdOrder) {
    const auto first = make().enemy(imp, {2, 2}, 4);
    const auto second = make().enemy(imp, {3, 2}, 4);
    system_t::set_current(system.get());
    std::vector<gameid::UNIT_ID> seen;
    // The snapshot leads back to the unit through raw, and the ids are gathered in the order of
    // the walk, which the next check compares.
    logic::strike_hooks().each_unit([&](logic::unit_snapshot_t& snapshot) { seen.push_back(snapshot.raw->id()); });
    EXPECT_EQ(seen, (std::vector<gameid::UNIT_ID>{player->id(), first->id(), second->id()}));

    // A step reads the room, the cells that are free and the turn of the same scene.
    EXPECT_GE(logic::step_hooks().room_of(*player), 0) << "the player stands in the room";
    EXPECT_TRUE(logic::step_hooks().can_place(*first, {2, 2})) << "its own cell";
    EXPECT_FALSE(logic::step_hooks().can_place(*first, {3, 2})) << "the other imp's cell";
    // Cells count from the corner of the whole floor, the wall margin included, not from the
    // corner of the room.
    EXPECT_FALSE(logic::step_hooks().can_place(*first, {1, 1})) << "the wall around the room";
    // Set on the scene after the hooks were connected, so the hook has to read the number when it
    // is asked rather than keep an early copy.
    system->turn().turn_number = 17;
    EXPECT_EQ(logic::step_hooks().turn_counter(), 17);

    // The imp grows 40, 5, 5, 5 from level 1; a floor of level 0 counts as level 1.
    system->floor_context.level = 0;
    EXPECT_EQ(logic::strike_hooks().trap_growth(*info::find_unitinf(imp)), (std::array<double, 4>{40, 5, 5, 5}));
}

TEST_F(Wiring, TheEffectKindsReachTheUnitsObjectsAndCellsOfTheRunningScene) {
    const auto fellow = make().companion(fox, {5, 4});
    const auto imp_unit = make().enemy(imp, {2, 2}, 4);
    system->append_floor_object(unit::make_ltrap(system.get(), unit::unit_id_for_serial(serial++),
                                                 info::find_unitinf(pit), {7, 6}, true, 3, 2));
    system->append_floor_object(unit::make_litem(system.get(), unit::unit_id_for_serial(serial++),
                                                 info::find_unitinf(herb), {8, 6},
                                                 {.id = herb, .info = info::find_unitinf(herb), .stack = 1}));
    kinds::kind_services_t& services = kinds::kind_services();
    system_t::set_current(system.get());

    EXPECT_EQ(services.floor_setting(), &system->global_state());
    const auto ids = [](const std::vector<std::shared_ptr<unit::unit_t>>& units) {
        std::vector<gameid::UNIT_ID> out;
        for (const auto& unit : units) {
            out.push_back(unit->id());
        }
        return out;
    };
    // The player, the fox and the imp were made in this order and so have rising ids. The party is
    // the same list without the imp.
    EXPECT_EQ(ids(services.floor_units()), (std::vector<gameid::UNIT_ID>{player->id(), fellow->id(), imp_unit->id()}));
    EXPECT_EQ(ids(services.party_members()), (std::vector<gameid::UNIT_ID>{player->id(), fellow->id()}));

    ASSERT_EQ(services.floor_objects().size(), 2u);
    ASSERT_EQ(services.floor_traps().size(), 1u);
    // The id is copied out first, because the trap it is read from may be gone after the removal.
    const gameid::UNIT_ID trap = services.floor_traps().front()->id();
    services.remove_floor_object(trap);
    EXPECT_TRUE(services.floor_traps().empty());

    EXPECT_TRUE(services.can_place_at(*imp_unit, 3, 3));
    EXPECT_TRUE(services.can_place_at(*imp_unit, 2, 2)) << "its own cell";
    EXPECT_FALSE(services.can_place_at(*imp_unit, 4, 4)) << "the player's cell";
    EXPECT_FALSE(services.can_place_at(*imp_unit, -1, 2)) << "off the floor";
    // Cell {2, 2} was open to the imp standing on it, since a unit does not block itself. A
    // question by race names no unit to leave out, so the same cell counts as taken.
    EXPECT_FALSE(services.can_place_race(*info::find_unitinf(imp), 2, 2));

    EXPECT_TRUE(services.unit_exists(imp_unit->id()));
    services.remove_floor_unit(imp_unit->id());
    EXPECT_FALSE(services.unit_exists(imp_unit->id()));
}

// The end of condition 40 sends a companion away through the floor run: its line and singly order, and the defeat
// step that takes its body off the stage. An enemy vanishes with its line instead.
TEST_F(Wiring, ACompanionWhoseTimeRunsOutDepartsWithItsBody) {
    const auto fellow = make().companion(fox, {5, 4});
    const auto imp_unit = make().enemy(imp, {2, 2}, 4);
    system_t::set_current(system.get());
    connect_turn_run();
    // Left empty: these defeats have no partner unit.
    const std::shared_ptr<unit::unit_t> partner;

    act::order_list_t orders;
    ASSERT_TRUE(turn::turn_hooks().defeat_on_expire(orders, *fellow, partner));
    EXPECT_LT(fellow->hp(), 1.0);
    // The scene has let go of the companion, while fellow still holds the object, so its id can be
    // compared with the body order below.
    EXPECT_EQ(system->find_unit(fellow->id()), nullptr);
    const auto lines = orders_of<act::log_t>(orders);
    EXPECT_EQ(lines.size(), 1u);
    const auto singly = orders_of<act::singly_od>(orders);
    ASSERT_EQ(singly.size(), 1u);
    EXPECT_EQ(singly[0]->singly, 31);
    const auto bodies = orders_of<act::dead_to_hide_t>(orders);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->unit, fellow->id());

    // A list of its own, so that the counts below are the enemy's alone and not mixed with the
    // companion's orders.
    act::order_list_t vanished;
    ASSERT_TRUE(turn::turn_hooks().defeat_on_expire(vanished, *imp_unit, partner));
    EXPECT_EQ(orders_of<act::log_t>(vanished).size(), 1u);
    EXPECT_TRUE(orders_of<act::dead_to_hide_t>(vanished).empty()) << "an enemy's defeat is its growth's";
    // For the player the answer is false: this way out is taken by companions and enemies.
    EXPECT_FALSE(turn::turn_hooks().defeat_on_expire(vanished, *player, partner));
}

TEST_F(Wiring, AFallenCompanionLeavesTheOrderThatTakesItsBodyOffTheFloor) {
    const auto fellow = make().companion(fox, {5, 4});
    const auto imp_unit = make().enemy(imp, {2, 2}, 4);
    struct case_t {
        std::shared_ptr<unit::unit_t> unit;
        std::int32_t race;
        bool players_side;
    };
    for (const auto& [unit, race, players_side] : {case_t{fellow, fox, true}, case_t{imp_unit, imp, false}}) {
        act::order_list_t orders;
        std::shared_ptr<unit::unit_t> partner;
        turn::turn_hooks().kill_and_hide(orders, *unit, partner);
        ASSERT_EQ(orders.size(), 1u) << race;
        const auto* hide = dynamic_cast<const act::dead_to_hide_t*>(orders.front().get());
        ASSERT_NE(hide, nullptr);
        // The order names the unit by id and repeats its race and cells, so it can be read without
        // the unit itself.
        EXPECT_EQ(hide->unit, unit->id());
        EXPECT_EQ(hide->data_id, race);
        EXPECT_EQ(hide->area, unit->rect);
        // This flag tells the sides apart: it is set for the companion and clear for the imp.
        EXPECT_EQ(hide->no_hook, players_side);
        EXPECT_FALSE(hide->gone);
    }
    act::order_list_t phase_orders;
    // The phase services have an entry of their own for this step, which has to be connected too.
    // The fox already went through the other one in the loop, and a second call still yields one
    // order.
    turn::phase_service_hooks().kill_and_hide(phase_orders, *fellow, nullptr);
    EXPECT_EQ(phase_orders.size(), 1u);
}

TEST_F(Wiring, ADefeatReadsTheFloorAndEmptiesWhatTheFallenEnemyCarried) {
    const auto fellow = make().companion(fox, {5, 4});
    const auto down = make().companion(owl, {6, 4});
    (void)down->set_hp(0, false, 0);
    const auto imp_unit = make().enemy(imp, {2, 2}, 4);
    system_t::set_current(system.get());
    ai::defeat_hooks_t& hooks = ai::defeat_hooks();

    // The floor's kind sits in the upper 16 bits and its number in the lower 16: 3 << 16 | 12 is
    // 196620, which splits into kind 3 and number 12.
    system->floor_context.state_word = 3u << 16 | 12u;
    EXPECT_EQ(hooks.floor_number(), 12);
    EXPECT_EQ(hooks.floor_mode(), 3);
    EXPECT_EQ(hooks.floor_id(), 0) << "no floor record";
    EXPECT_EQ(hooks.units(), (std::vector<unit::unit_t*>{player.get(), fellow.get(), down.get(), imp_unit.get()}));
    // The fallen owl is still listed among the units but not among the companions, and the player
    // does not count as its own companion.
    EXPECT_EQ(hooks.companions(), (std::vector<unit::unit_t*>{fellow.get()}));
    EXPECT_EQ(hooks.player_centre_cell(*imp_unit), (math::point_t{4, 4}));

    (void)imp_unit->add_carried_amount(30);
    imp_unit->carry_item({.id = herb, .stack = 1});
    imp_unit->carry_item({.id = herb, .stack = 2});
    EXPECT_EQ(hooks.take_gold(*imp_unit), 30);
    EXPECT_EQ(hooks.take_gold(*imp_unit), 0) << "taken once";
    // The two herbs were carried as stacks of 1 and 2 and come back as two records; they are not
    // merged into one stack of 3.
    EXPECT_EQ(hooks.take_carried_items(*imp_unit).size(), 2u);
    // Taking empties the enemy, so asking a second time cannot hand out the same items again.
    EXPECT_TRUE(hooks.take_carried_items(*imp_unit).empty());
    EXPECT_EQ(hooks.take_gold(*player), 0);
}

TEST_F(Wiring, ResolutionTakesTheTrapsOffTheFloorAndKnowsItsWidth) {
    system->append_floor_object(unit::make_ltrap(system.get(), unit::unit_id_for_serial(serial++),
                                                 info::find_unitinf(pit), {7, 6}, true, 3, 2));
    // A new object goes to the back of the list, so the trap's id must be read here, before the
    // herb takes that place.
    const gameid::UNIT_ID trap = system->floor_objects().back().number;
    system->append_floor_object(unit::make_litem(system.get(), unit::unit_id_for_serial(serial++),
                                                 info::find_unitinf(herb), {8, 6},
                                                 {.id = herb, .info = info::find_unitinf(herb), .stack = 1}));
    // The use hooks are given the run and find the scene through it, so this test sets no current
    // scene.
    const std::shared_ptr<main_t> run = make_main(*system);
    // Noted after both objects lie on the floor, so that a difference later comes from the removal
    // and not from the appends.
    const std::uint32_t generation = system->floor_object_generation();

    EXPECT_EQ(logic::use_hooks().floor_width(*run), system->floor()->width());
    EXPECT_EQ(logic::use_hooks().remove_kind4_objects(*run), (std::vector<gameid::UNIT_ID>{trap}));
    ASSERT_EQ(system->floor_objects().size(), 1u);
    // The one object left is the herb: the removal picks out traps and leaves items where they
    // are.
    EXPECT_NE(dynamic_cast<const unit::litem_t*>(system->floor_objects().front().object.get()), nullptr);
    EXPECT_NE(system->floor_object_generation(), generation);
    EXPECT_TRUE(logic::use_hooks().remove_kind4_objects(*run).empty()) << "nothing left to take";
}

TEST_F(Wiring, TheFloorRunFindsAFoeInThePlayersReachTowardADirection) {
    constexpr std::int32_t foes = 8;
    EXPECT_EQ(scene_hooks().find_unit_for(*system, foes, 0), nullptr) << "nobody there";
    const auto north = make().enemy(imp, {4, 3}, 4);
    EXPECT_EQ(scene_hooks().find_unit_for(*system, foes, 0), north);
    // The imp is still at {4, 3}, right beside the player, but it is not looked for behind the
    // player's back.
    EXPECT_EQ(scene_hooks().find_unit_for(*system, foes, 4), nullptr) << "the reach is the cell ahead";
    const auto fellow = make().companion(fox, {5, 4});
    // The fox stands exactly on the cell ahead, {5, 4}, so it is passed over for its side and not
    // for its distance.
    EXPECT_EQ(scene_hooks().find_unit_for(*system, foes, 2), nullptr) << "a companion is no foe";
}

TEST_F(Wiring, ThePlayerStepsOnlyWhereItFits) {
    ASSERT_TRUE(scene_hooks().step_direction) << "a direction key moves the player only through this answer";
    const auto north = make().enemy(imp, {4, 3}, 4);
    // The imp at {4, 3} blocks direction 0 but not direction 1, which leads past it to {5, 3}.
    // Directions run from 0 to 7, so -1 and 8 lie just outside at either end; -1 is also the
    // answer for a step that is refused.
    const struct {
        std::int32_t asked;
        std::int32_t answer;
        const char* why;
    } cases[] = {{2, 2, "an open cell"},
                 {0, -1, "the imp stands there"},
                 {1, 1, "a diagonal past the imp cuts no wall"},
                 {-1, -1, "no direction"},
                 {8, -1, "no such direction"}};
    for (const auto& c : cases) {
        EXPECT_EQ(scene_hooks().step_direction(*system, *player, c.asked, std::nan("")), c.answer) << c.why;
    }
    EXPECT_EQ(player->position(), (math::point_t{4, 4})) << "asking moves nobody";
}

TEST_F(Wiring, AUnitForcedAsideIsOutOfPlayUnlessTheStageKeepsItBusy) {
    const auto imp_unit = make().enemy(imp, {2, 2}, 4);
    // The answer true stands for a unit out of play, so an ordinary unit on the floor gives false.
    EXPECT_FALSE(logic::use_hooks().is_active_unit(*imp_unit));
    imp_unit->forced_active = true;
    EXPECT_TRUE(logic::use_hooks().is_active_unit(*imp_unit));
    {
        // The token is held for this block only. While it lives it outweighs forced_active; once
        // it is dropped the old answer returns, though the flag itself was never touched.
        const auto busy = imp_unit->busy_token();
        EXPECT_FALSE(logic::use_hooks().is_active_unit(*imp_unit)) << "a unit the stage is busy with takes part";
    }
    EXPECT_TRUE(logic::use_hooks().is_active_unit(*imp_unit));
    EXPECT_FALSE(logic::use_hooks().is_active_unit(*player));
}

TEST_F(Wiring, ABackStepLooksAtTheFirstArmedUnitAndDrawsFromTheStoresStream) {
    system_t::set_current(system.get());
    const logic::step_hooks_t& steps = logic::step_hooks();
    // Both hooks are called below, so the test ends here if either was left unconnected.
    ASSERT_TRUE(steps.crowded && steps.stream);
    // The player and the fox attack over the plain area; of the two imps, the far one comes first in the unit map.
    const auto fox_unit = make().companion(fox, {8, 5});
    const auto far_imp = make().enemy(imp, {2, 2}, 4);
    const auto near_imp = make().enemy(imp, {8, 6}, 4);
    // The far imp was made before the near one and is met first. From {2, 2} it does not reach the
    // fox, and the walk stops there, although the near imp stands right beside the fox.
    EXPECT_FALSE(steps.crowded(*fox_unit)) << "the walk ends at the first armed unit, wherever it stands";
    far_imp->forced_active = true;
    // With the far imp skipped, the near one at {8, 6} is the first armed unit, and it touches the
    // fox at {8, 5}.
    EXPECT_TRUE(steps.crowded(*fox_unit)) << "a unit out of play does not count";
    EXPECT_FALSE(steps.crowded(*player));

    // A stream is made from its seed once and then kept, apart from the other stream, until the game is reset.
    using engine_t = Xorshift::xorshift_t<64>;
    logic::engine64_t* side = steps.stream(1, engine_t{77});
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(*side, engine_t{77});
    (void)side->next();
    // The stream has been drawn from by now and no longer equals its seed, so the address is
    // compared. The new seed 5 is ignored because stream 1 already exists.
    EXPECT_EQ(steps.stream(1, engine_t{5}), side);
    EXPECT_EQ(*steps.stream(0, engine_t{5}), engine_t{5});
    data::reset_store_tables();
    // After the reset stream 1 takes the very seed that it ignored before, which shows that the
    // old one was dropped.
    EXPECT_EQ(*steps.stream(1, engine_t{5}), engine_t{5});
}

TEST_F(Wiring, AUsesRecordsCopyTheOutOfPlayStateOfTheirUnits) {
    const auto imp_unit = make().enemy(imp, {2, 2}, 4);
    imp_unit->forced_active = true;
    const act::pre_unit_t aside(*imp_unit);
    EXPECT_TRUE(aside.flag);
    EXPECT_TRUE(aside.active);
    EXPECT_EQ(aside.area, imp_unit->rect);
    {
        const auto busy = imp_unit->busy_token();
        // A record copies the unit's state when it is built, so a new one is needed to see the
        // effect of the token.
        const act::pre_unit_t kept(*imp_unit);
        EXPECT_TRUE(kept.flag) << "the unit's own flag is copied as it stands";
        EXPECT_FALSE(kept.active) << "a unit the stage keeps busy is not out of play";
    }
    imp_unit->forced_active = false;
    const act::user_t user(*imp_unit, true, false, 0);
    EXPECT_FALSE(user.flag);
    EXPECT_FALSE(user.active);
    // The direction comes from the unit, which was made facing 4, and not from the arguments of
    // the call.
    EXPECT_EQ(user.direction, 4);
    EXPECT_TRUE(user.confused);
    EXPECT_TRUE(user.passive_ids.empty());
    EXPECT_TRUE(user.passive_entries.empty());
}

// The turn view's switches of the floor record: passive 79 on every cell, and the scaled TP clock.
TEST_F(Wiring, TheTurnViewReadsTheFloorsSwitches) {
    turn::turn_battle_t& view = turn_view(*system);
    // The scene starts without a floor record, and the switches then read as off.
    EXPECT_FALSE(view.passive79_everywhere());
    EXPECT_FALSE(view.tp_scale_switch());
    info::floorinf_t floor{.id = 1001};
    floor.flags = {info::floor_flag_t::passive_79_everywhere, info::floor_flag_t::scaled_tp_clock};
    // The context keeps only a pointer to this local record. The view made earlier has to follow
    // it at the next question.
    system->floor_context.record = &floor;
    EXPECT_TRUE(view.passive79_everywhere());
    EXPECT_TRUE(view.tp_scale_switch());
    EXPECT_FALSE(view.drain_switch()) << "the difficulty gives the dungeon no floor limit";
    // Cleared before the local record goes out of scope, or the scene would be left pointing at
    // it.
    system->floor_context.record = nullptr;
}

// The partner that a change of shape takes out and adds is the bogey that follows the player: taken, it leaves the
// floor with its slot; added, it comes beside the player, held to the stage by its arrival's token.
TEST_F(Wiring, ThePartnerBogeyIsTheBogeyThatFollowsThePlayer) {
    turn::turn_battle_t& view = turn_view(*system);
    // With no bogey on the floor there is nothing to take, and the answer is null.
    EXPECT_EQ(view.take_partner_bogey(), nullptr);
    const turn::turn_battle_t::added_bogey_t added = view.add_partner_bogey(imp);
    ASSERT_TRUE(added.bogey);
    EXPECT_EQ(system->bogey(), added.bogey);
    EXPECT_TRUE(system->units().contains(added.bogey->id()));
    EXPECT_TRUE(added.link);
    EXPECT_EQ(view.take_partner_bogey(), added.bogey);
    EXPECT_EQ(system->bogey(), nullptr);
    // The floor has let go of the bogey, but added still holds it, so its id can be read here.
    EXPECT_FALSE(system->units().contains(added.bogey->id()));
}

TEST_F(Wiring, TheRulesReadTheBattlesDifficultyAndTheFloorsKind) {
    const std::shared_ptr<main_t> run = make_main(*system);
    // The fixture's difficulty sets bits 1 and 4, that is 2 + 16. The use, strike and kind hooks
    // each have their own way to this word and have to agree on it.
    EXPECT_EQ(logic::use_hooks().floor_flags(*run), 0b10010) << "bit 1 no MP, bit 4 one damage at most";
    system_t::set_current(system.get());
    EXPECT_EQ(logic::strike_hooks().floor_rule_flags(), 0b10010u);
    EXPECT_EQ(kinds::kind_services().floor_rule_flags(), 0b10010u);
    EXPECT_EQ(kind_view(*system).floor_flags(), 0b10010) << "bit 0, the ban on forgetting the map, is clear";
    // The turn view's floor flags come from another place than the rules' flags above: from the
    // dungeon record's start word, not from the difficulty.
    data::edit_dungeon_data().floor_start_word =
        data::dungeon_data_t::reveals_map | data::dungeon_data_t::reveals_enemies;
    EXPECT_EQ(turn_view(*system).floor_flags(), 0b11) << "the floor's flag byte: the map and the enemies shown";

    // Again the kind is the upper half of the word, 3, and the floor number 4 below it must not
    // leak into the answer.
    system->floor_context.state_word = 3u << 16 | 4u;
    EXPECT_EQ(logic::strike_hooks().floor_kind(), 3) << "a boss floor";
    EXPECT_EQ(ai::skill_use_hooks().floor_kind(*player), 3);
}

/// A herb lying on a cell of the test's floor.
std::shared_ptr<unit::litem_t> lay_herb(system_t& system, std::int32_t& serial, math::point_t at) {
    // The serial is taken by reference and moves on for the caller, so the fixture's own counter
    // has to be passed, or two objects could share an id.
    auto item = unit::make_litem(&system, unit::unit_id_for_serial(serial++), info::find_unitinf(herb), at,
                                 {.id = herb, .info = info::find_unitinf(herb), .stack = 1});
    system.append_floor_object(item);
    return item;
}

// The areas that the party, the floor objects and the pack lay out read the battle's own state: the formation that
// the dungeon remembers, the passive table's records of the skill, and what the saved item list has the user wear.
TEST_F(Wiring, TheAreasOfTheRunningSceneReadTheRememberedFormationThePassiveTableAndWornItems) {
    constexpr gameid::SKILL_ID gathering = 0x10000301;
    info::skillinf_t formation_skill{.id = gathering, .range_id = logic::area_id::formation};
    info::skillinf_t centre_skill{.id = beacon, .range_id = logic::area_id::object_centre};
    centre_skill.flags.bytes[0x4e - 0x4c] = 0x08; // the skill's own records of the passive table
    const auto fellow = make().companion(fox, {5, 4});
    // A remembered cell is one number, x + y * width, reckoned with the width of the whole floor.
    // The fox's 3 + 6 * width is the cell {3, 6} and the owl's 1 + 2 * width is {1, 2}.
    const std::int32_t width = system->floor()->width();
    data::edit_dungeon_data().formation = {{fox, {static_cast<std::uint32_t>(3 + 6 * width), 2}},
                                           {owl, {static_cast<std::uint32_t>(1 + 2 * width), 0}}};
    lay_herb(*system, serial, {2, 5});
    lay_herb(*system, serial, {6, 5});
    // The owner is given by the race id hero, not by a unit id, and the flag set next marks the
    // blade as worn.
    data::item_record_t worn{.id = blade, .info = info::find_unitinf(blade), .owner = hero};
    worn.set(data::item_flag::equipment);
    data::edit_item_list(data::item_container_t::items).records = {worn};

    // Made only after the formation, the herbs and the item list are in place.
    const auto scene = unit_scene_of(*system);
    ASSERT_TRUE(scene);
    const logic::body_t* user = nullptr;
    for (const logic::body_t& body : scene->units()) {
        // The pointer leads into the scene's own list of units, so the scene has to be kept as
        // long as user is in use.
        user = body.id == player->id() ? &body : user;
    }
    ASSERT_NE(user, nullptr);
    // The owl is not on this floor and still gives a cell: the area follows the remembered
    // formation, not the units present.
    EXPECT_EQ(ai::collect_area_units(*scene, formation_skill, *user, 4).cells, (logic::cell_list_t{{1, 2}, {3, 6}}));
    // The herbs lie at {2, 5} and {6, 5}, so the middle is (2 + 6) / 2 = 4 across and 5 down.
    const logic::area_result_t centre = ai::collect_area_units(*scene, centre_skill, *user, 4);
    EXPECT_EQ(centre.cells, (logic::cell_list_t{{4, 5}})) << "between the two herbs";
    EXPECT_TRUE(centre.undirected);
    // The blade fills the first of three places, and a place with nothing worn reads as 0.
    EXPECT_EQ(scene->equipment(*user), (std::array<std::int32_t, 3>{blade, 0, 0}));
    EXPECT_EQ(scene->player_cell(), (logic::cell_t{4, 4}));
    EXPECT_EQ(scene->companion_cells(), (std::vector<logic::cell_t>{{5, 4}}));
    static_cast<void>(fellow);
}

// The npcs test their targets on the battle's own scene: the treatment in force lets them see units out of play,
// and they know the party's cells and the floor objects.
TEST_F(Wiring, TheNpcsSeeTheTreatmentInForceThePartyAndTheFloorObjects) {
    make().companion(fox, {5, 4});
    make().enemy(imp, {2, 2}, 4);
    lay_herb(*system, serial, {7, 6});
    ai::battle_npc_floor_t floor(*system);
    logic::battle_scene_t& scene = floor.scene();
    EXPECT_EQ(scene.player_cell(), (logic::cell_t{4, 4}));
    EXPECT_EQ(scene.companion_cells(), (std::vector<logic::cell_t>{{5, 4}}));
    ASSERT_EQ(scene.floor_objects().size(), 1u);
    EXPECT_EQ(scene.floor_objects().front().cell, (logic::cell_t{7, 6}));
    EXPECT_EQ(scene.treatment().kind, logic::treatment_kind::never);
    // The treatment is in force while this value is held. It needs a name, because a temporary
    // would end with the statement and the next check would read never again.
    const auto held = logic::treatment_path();
    // Asks for the scene again instead of reusing the reference taken before the treatment
    // changed.
    EXPECT_EQ(floor.scene().treatment().kind, logic::treatment_kind::like_others);
}

// An item that the effect kinds drop lands by the battle's placement rule: under an ordinary unit, never on another
// floor object or outside the floor.
TEST_F(Wiring, TheEffectKindsPlaceAnItemByTheBattlesPlacementRule) {
    lay_herb(*system, serial, {7, 6});
    logic::kind_floor_t& floor = kind_view(*system);
    const info::unitinf_t& record = *info::find_unitinf(herb);
    const auto kind = static_cast<std::int32_t>(record.kind);
    // For an item the cell under a unit is open and the cell of another item is taken.
    EXPECT_TRUE(floor.can_place_at(record, 1, kind, {4, 4})) << "under the player";
    EXPECT_FALSE(floor.can_place_at(record, 1, kind, {7, 6})) << "on the other herb";
    EXPECT_TRUE(floor.can_place_at(record, 1, kind, {6, 6}));
    // A column of -1 is an ordinary question here and is answered with false.
    EXPECT_FALSE(floor.can_place_at(record, 1, kind, {-1, 6}));
    const info::unitinf_t& imp_record = *info::find_unitinf(imp);
    // The same two cells answer the other way round for a unit's record: the player's cell {4, 4}
    // is taken and the herb's cell {7, 6} is open.
    EXPECT_FALSE(floor.can_place_at(imp_record, 1, 1, {4, 4})) << "a unit keeps off the player";
    EXPECT_TRUE(floor.can_place_at(imp_record, 1, 1, {7, 6})) << "a unit may stand on an item";
}

} // namespace
} // namespace velmora::battle
