/*
 * Checks the floor's rules for items, traps, drops and placement as the connect functions install
 * them in the global hooks. The main fixture builds a small room with one player, and its tests
 * put enemies, items or traps on cells. They then call a hook or a rule directly and read the
 * result from the floor, the bag or the suborders of an action. Since the hooks are shared by the
 * whole program, set-up clears them, connects the rules and only then makes the system. Two more
 * tests, without the fixture, cover saving the stage's markers and drawing races for a new floor.
 */
#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/ai/defeat_lines.h"
#include "battle/ai/defeat_rules.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/attack.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/range_table.h"
#include "battle/support/act_facade.h"
#include "battle/system/connect_stage_facade.h"
#include "battle/system/floor_loading.h"
#include "battle/system/floor_makers.h"
#include "battle/system/main.h"
#include "battle/system/play_floor_items.h"
#include "battle/system/race_distributer.h"
#include "battle/system/rewards.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/wiring_defeats.h"
#include "battle/system/wiring_floor_items.h"
#include "battle/system/wiring_use_area.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/drops.h"
#include "data/tables/floor.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "store/items/generation.h"
#include "store/items/identification.h"
#include "store/items/item.h"
#include "store/state/reset.h"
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
using testing::IsEmpty;

// The enum is unscoped with a fixed type, so its names serve directly as table ids. statue follows
// slime and is therefore 0x101, which the race group test relies on when it asks for slime + 1.
enum : std::int32_t {
    slime = 0x100,
    statue,
    hero = 0x203,
    stairs = 0x03000001,
    pit = 0x04000001,
    herb = 0x06000001,
    stone = 0x06000002,
    /// The cell under the user.
    pit_range = 120,
};

/// Mira in a plain room of 10 x 8 cells (cells 2 to 11 across, 2 to 9 down), with the floor's rules connected as the
/// game connects them.
class FloorItemRules : public testing::Test {
protected:
    FloorItemRules() {
        info::unitinf_t still{.id = statue, .kind = unit_kind_t::unit, .size = 1};
        // This flag is what sets the statue apart in the placement rule: an item may lie under an
        // ordinary unit but not under this one.
        still.flags.set(info::unit_flag_t::inanimate);
        store.data.put_table(
            info::unit_table,
            {{.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}},
             still,
             {.id = hero, .race_kind = 10, .kind = unit_kind_t::unit, .size = 1},
             {.id = stairs, .kind = unit_kind_t::stop, .trap = {.effect_class = 2}},
             {.id = pit, .kind = unit_kind_t::trap, .trap = {.effect_class = 1}},
             {.id = herb, .kind = unit_kind_t::consumable, .size = 1},
             {.id = stone, .kind = unit_kind_t::consumable, .size = 1}});
        // The pit strikes whoever it catches for a flat 5 hit points.
        info::skillinf_t strike{.id = pit, .kind = 2, .bias = 5, .ratio = 1, .element = info::skillinf_t::no_element};
        strike.params[0] = 0x10 | 0x80; // fixed damage that ignores defence
        strike.flags.set(info::skill_flag_t::aims_at_friends);
        strike.range_id = pit_range;
        store.data.put_table(info::skill_table, {strike});
        // The key "120" is pit_range, the range_id given to the skill above, and its one cell has
        // the offset 0, 0. The range table is reset after the document goes in, so that it is this
        // document the strike is worked out from.
        store.data.put_document(u"btRange", R"({"120": {"1": [0, [0, 0]]}})");
        logic::reset_range_table();
        // The hooks are emptied before the connect calls below, which fill them again. Doing it
        // later would throw the rules away, and not doing it would let an earlier test's hooks
        // show through.
        unit::unit_hooks() = {};
        logic::use_hooks() = {};
        ai::defeat_hooks() = {};
        kinds::kind_services() = {};
        scene_view_hooks() = {};
        scene_hooks() = {};
        floor_maker_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        connect_scene_views();
        connect_defeat_rules();
        connect_floor_items();
        connect_use_area();
        logic::connect_damage_kinds();
        system = pre_shared::make<system_t>(false, true);
        // Some rules ask for the current system instead of taking one as an argument, such as the
        // one that decides whether a new item starts unknown.
        system_t::set_current(system.get());
        stratum::stratum_holder_t holder(system->floor_slot());
        // The room is built before the player is made and before enemies or items are placed,
        // since placement depends on which cells are open.
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        player = unit::make_player_unit(unit::unit_params_t::make(system.get(), system->unit_serial(),
                                                                  info::find_unitinf(hero), {4, 4}, 4,
                                                                  unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system->add_unit(player);
        run = make_main(*system);
    }
    ~FloorItemRules() override {
        // The main object was made from the system, so it goes first. The current system is
        // cleared before the fixture gives up its pointer, so that the global does not keep
        // pointing at a destroyed object.
        run.reset();
        system_t::set_current(nullptr);
        system.reset();
        // The placement rule is a global of its own and is not part of the hook structures, so it
        // has to be cleared separately.
        logic::set_placement_rule({});
        unit::unit_hooks() = {};
        logic::use_hooks() = {};
        ai::defeat_hooks() = {};
        scene_view_hooks() = {};
        scene_hooks() = {};
    }

    // The default facing 4 is south, and 0 is north. The drop tests depend on this, because the
    // facing decides which cell is tried after the unit's own.
    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t race, math::point_t at, std::int32_t facing = 4) {
        return make_enemy(*system, {.record = info::find_unitinf(race), .position = at, .direction = facing}).object;
    }
    static data::item_record_t item(std::int32_t id) {
        // The item is made as identified, so the tests that use it do not depend on a roll for
        // whether it is known.
        return data::make_item_view(*info::find_unitinf(id), data::identification_t::identified);
    }
    std::shared_ptr<unit::litem_t> lying(std::int32_t id, math::point_t at) {
        return make_floor_item(*system, info::find_unitinf(id), at, 0, item(id), nullptr).object;
    }
    /// The floor's items, by cell.
    std::vector<std::pair<math::point_t, std::int32_t>> items_on_floor() const {
        std::vector<std::pair<math::point_t, std::int32_t>> out;
        for (const auto& entry : system->floor_objects()) {
            // Traps and stairs are floor objects too; the cast leaves only items. The pairs come
            // out in the order of the floor's object list.
            if (const auto* item = dynamic_cast<const unit::litem_t*>(entry.object.get())) {
                out.emplace_back(item->position(), item->item.id);
            }
        }
        return out;
    }
    static std::vector<std::int32_t> bag() {
        std::vector<std::int32_t> ids;
        // A stack is one record and so gives one id, however many pieces it holds.
        for (const auto& record : data::item_list(data::item_container_t::items).records) {
            ids.push_back(record.id);
        }
        return ids;
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<main_t> run;
};

TEST_F(FloorItemRules, ThePlacementRuleKeepsUnitsApartAndObjectsOffOneAnother) {
    const auto herb_object = lying(herb, {6, 5});
    enemy(statue, {2, 2});
    struct row_t {
        // Mode 1 asks for a unit and mode 6 for an item or other object; 0 is used here for a kind
        // without rules of its own.
        std::int32_t mode;
        logic::cell_t cell;
        std::int32_t extra;
        bool fits;
    };
    for (const row_t row : {
             row_t{1, {4, 4}, 0, false}, // Mira stands there
             row_t{1, {6, 5}, 0, true},  // a unit may stand on an item
             row_t{6, {4, 4}, 0, true},  // an item may lie under an ordinary unit
             row_t{6, {6, 5}, 0, false}, // but not on another object
             row_t{6, {6, 5}, static_cast<std::int32_t>(herb_object->id()), true}, // unless it is that object
             row_t{6, {2, 2}, 0, false},                                           // nor under an inanimate unit
             row_t{0, {2, 2}, 0, true},   // any other kind needs only open cells
             row_t{6, {1, 4}, 0, false},  // the wall beside the room
             row_t{6, {-1, 4}, 0, false}, // off the grid
         }) {
        const logic::placement_query_t query{.mode = row.mode, .size = 1, .extra = row.extra};
        EXPECT_EQ(floor_placement_rule(query, row.cell), row.fits)
            << row.mode << " " << row.cell.x << "," << row.cell.y;
    }
    // A square of two does not fit across the room's last column.
    EXPECT_TRUE(floor_placement_rule({.mode = 1, .size = 2}, {9, 8}));
    EXPECT_FALSE(floor_placement_rule({.mode = 1, .size = 2}, {11, 8}));
}

TEST_F(FloorItemRules, AFallenEnemyLeavesWhatItCarriedBesideItAndTheItemsLandWithTheUse) {
    const auto rat = enemy(slime, {6, 5});
    // The two items are dropped in the order of this list, so the herb gets the first cell and the
    // stone the second.
    rat->record_for_update().carried = {item(herb), item(stone)};
    // The action has an empty user and an empty skill; it only serves to collect the suborders
    // that the callbacks add to it.
    act::action_t order(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    ai::on_unit_defeated(player.get(), *rat, 0, ai::defeat_handler_callbacks(order));
    // The first lies on the rat's own cell, the second one step on in its facing (south).
    EXPECT_THAT(items_on_floor(), ElementsAre(std::pair{math::point_t{6, 5}, std::int32_t{herb}},
                                              std::pair{math::point_t{6, 6}, std::int32_t{stone}}));
    EXPECT_THAT(rat->record_view().carried, IsEmpty());
    std::size_t landings = 0;
    for (const auto& suborder : order.suborders) {
        // A landing is recognised by its suborder type, so other suborders that a defeat may add
        // do not disturb the count.
        landings += dynamic_cast<const act::discard_object_t<7>*>(suborder.get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(landings, 2U);
}

TEST_F(FloorItemRules, AnItemDroppedOutsideAUseStillLands) {
    const auto rat = enemy(slime, {6, 5});
    // Without a use there is no presentation to land in.
    EXPECT_TRUE(ai::drop_near_unit(*rat, item(stone), 5, {}));
    EXPECT_THAT(items_on_floor(), ElementsAre(std::pair{math::point_t{6, 5}, std::int32_t{stone}}));
}

TEST_F(FloorItemRules, AVanishingEnemysItemsLandAroundItOnACrowdedFloor) {
    // The rat stands in the bottom left corner of the room, where the cells to the south and west
    // are wall. With the two herbs in place, east is the nearest straight step left.
    const auto rat = enemy(slime, {2, 9}, 0);
    // Its own cell and the one north of it are taken: the spiral from north goes on east, then west (a wall).
    lying(herb, {2, 9});
    lying(herb, {2, 8});
    rat->record_for_update().carried = {item(stone)};
    act::action_t order(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    // This goes through the hook for a unit that vanishes, not through the defeat handler, yet it
    // adds a landing to the same kind of action.
    logic::use_hooks().drop_carried_items(order, *rat);
    // The two herbs are on the floor as well, so the test looks for the stone among the items and
    // does not compare the whole list.
    EXPECT_THAT(items_on_floor(), testing::Contains(std::pair{math::point_t{3, 9}, std::int32_t{stone}}));
    EXPECT_EQ(order.suborders.size(), 1U);
}

TEST_F(FloorItemRules, AUnitTakesTheItemsUnderItAndAnObjectThatIsNoItemCutsItShort) {
    lying(herb, {5, 4});
    // Both items go on one cell: making a floor item puts it where it is told, without asking the
    // placement rule to move it.
    lying(stone, {5, 4});
    // The player's rectangle is set directly, so no step runs, and the pick-up below is the only
    // thing that can touch the items.
    player->rect = math::rect_t::at({5, 4}, {1, 1});
    const turn::turn_battle_t::pick_up_t picked = scene_view_hooks().pick_up_under_unit(*system, *player);
    // The result says whether the pick-up was cut short, not whether something was taken: it is
    // false here with two items picked up, and true below with none.
    EXPECT_FALSE(picked.result);
    EXPECT_EQ(picked.picked.size(), 2U);
    EXPECT_THAT(picked.left, IsEmpty());
    EXPECT_THAT(bag(), ElementsAre(herb, stone));
    EXPECT_THAT(items_on_floor(), IsEmpty());

    // Standing still picks nothing up again; a trap under the next cell leaves its item lying.
    lying(herb, {6, 4});
    make_floor_object(*system, info::find_unitinf(pit), {6, 4}, 0, 0, nullptr, 0);
    player->rect = math::rect_t::at({6, 4}, {1, 1});
    const turn::turn_battle_t::pick_up_t blocked = scene_view_hooks().pick_up_under_unit(*system, *player);
    EXPECT_TRUE(blocked.result);
    EXPECT_THAT(blocked.picked, IsEmpty());
    // The trap is not counted in this list, so the one entry is the herb, which was neither taken
    // nor removed.
    EXPECT_EQ(items_on_floor().size(), 1U);
}

TEST_F(FloorItemRules, AThrownItemLandsWhereNothingElseLies) {
    const auto thrown = lying(herb, {6, 5});
    lying(stone, {7, 5});
    // The thrown item already lies on this cell and must not count as an obstacle to itself. The
    // stone on the next cell is another object and does block it.
    EXPECT_TRUE(logic::use_hooks().can_place_item(*run, *thrown, {6, 5}));
    EXPECT_FALSE(logic::use_hooks().can_place_item(*run, *thrown, {7, 5}));
    math::point_t found{};
    // Direction 2 is east. The wanted cell {7, 5} is taken, so the search has to move on, and the
    // cell is read only once the call has reported success.
    ASSERT_TRUE(logic::use_hooks().find_free_cell_for_item(*run, *thrown, {7, 5}, 2, found));
    // Eastward first: the cell beyond the stone.
    EXPECT_EQ(found, (math::point_t{8, 5}));
}

TEST_F(FloorItemRules, AConsumedItemLeavesThePackOneAtATimeButWornCursedGearStays) {
    data::item_list_t& list = data::edit_item_list(data::item_container_t::items);
    data::item_record_t herbs = item(herb);
    herbs.stack = 2;
    list.records = {item(stone), herbs};
    const info::skillinf_t use{};
    // The request keeps the address of the skill, so the skill is a named local that lives as long
    // as the request does.
    logic::level_result_ctx_t request(&use, 0, nullptr, 0);
    request.item_id = herb;
    act::action_t order(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    // The number is an index into the bag. Record 0 is the stone, whose id is not the one asked
    // for, so nothing is consumed even though a herb lies further on.
    EXPECT_FALSE(logic::use_hooks().consume_matching_item(request, 0, order));
    EXPECT_TRUE(logic::use_hooks().consume_matching_item(request, 1, order));
    ASSERT_TRUE(order.use.consumed);
    EXPECT_EQ(order.use.consumed->size(), 1U);
    EXPECT_EQ(list.records.size(), 2U);
    // One piece of the stack of two is used, so the record stays with a count of 1 and the bag
    // still has two records. The consumed piece is noted on the action.
    EXPECT_EQ(list.records[1].stack, 1);

    data::item_record_t worn{.id = herb, .info = info::find_unitinf(herb)};
    // The index and the id both match this time, so only the worn and cursed state, with hero as
    // the owner, can be the reason for the refusal.
    worn.flags = data::item_flag::equipment | data::item_flag::cursed;
    worn.owner = hero;
    list.records = {worn};
    EXPECT_FALSE(logic::use_hooks().consume_matching_item(request, 0, order));
    EXPECT_EQ(list.records.size(), 1U);
}

TEST_F(FloorItemRules, ARaceGroupCountsItsLastMemberOnce) {
    // The object remembers which groups it has already counted, so the questions below depend on
    // the order in which they are asked.
    race_groups_t groups;
    const auto first = enemy(slime, {6, 5});
    const auto second = enemy(slime + 1, {7, 5});
    first->set_hp(0, false);
    // slime and slime + 1 belong to the same group. The first has fallen, but the second still has
    // hit points, so this is not the last.
    EXPECT_FALSE(groups.last_of_group(*system, slime, false)) << "its kin still stands";
    second->set_hp(0, false);
    EXPECT_TRUE(groups.last_of_group(*system, slime + 1, false));
    // Both are down, but the group has been answered for once, and asking through the other member
    // does not count it a second time.
    EXPECT_FALSE(groups.last_of_group(*system, slime, false)) << "the group was counted";
    // A key unit that its family does not stand in for is always the last.
    EXPECT_TRUE(groups.last_of_group(*system, hero, true));
}

// A fall is worth its cell's DP as the floor's rewards scale it: a boss that still stands doubles it (btConfig 52),
// except for the two cells that pay the same with or without one.
TEST_F(FloorItemRules, AFallsDpIsScaledWhileABossStands) {
    // The boss factor is read once for the program; the rewards' own tests give the same one.
    store.data.put_config({{49, std::int32_t{3}}, {51, std::int32_t{10}}, {52, 2.0}});
    const auto& dp_gain = ai::defeat_hooks().dp_gain;
    EXPECT_EQ(dp_gain(51), 10);
    const auto boss = enemy(slime, {6, 5});
    ASSERT_TRUE(boss);
    boss->type |= unit::type_bit::boss;
    // The type bit alone is not all that is set up: the boss is also noted on the system before
    // the rewards are asked again.
    note_boss(*system, boss);
    // 10 times the factor 2.0 gives 20, while cell 49 is one of the exceptions and still pays its
    // plain 3 in the next check.
    EXPECT_EQ(dp_gain(51), 20);
    EXPECT_EQ(dp_gain(49), 3);
    // Losing its hit points is enough to end the doubling; the boss does not have to be removed
    // from the floor first.
    boss->set_hp(0, false);
    EXPECT_EQ(dp_gain(51), 10);
}

TEST_F(FloorItemRules, ATrapUsesTheSkillOfItsOwnIdOnThePlayer) {
    const auto plain = std::dynamic_pointer_cast<unit::ltrap_t>(
        make_floor_object(*system, info::find_unitinf(stairs), {4, 4}, 0, 0, nullptr, 0));
    ASSERT_TRUE(plain);
    // One list serves both calls. The first must leave it empty, or the front entry read further
    // down would not belong to the pit.
    act::order_list_t orders;
    EXPECT_EQ(trap_use(*system, *plain, false, orders), 0) << "no skill of the trap's id";
    EXPECT_THAT(orders, IsEmpty());

    const auto trap = std::dynamic_pointer_cast<unit::ltrap_t>(
        make_floor_object(*system, info::find_unitinf(pit), {4, 4}, 0, 0, nullptr, 0));
    ASSERT_TRUE(trap);
    // The return value is 1 when the trap's use was carried out and 0 when there was no skill to
    // use.
    EXPECT_EQ(trap_use(*system, *trap, false, orders), 1);
    ASSERT_FALSE(orders.empty());
    const auto* use = dynamic_cast<const act::action_t*>(orders.front().get());
    ASSERT_TRUE(use);
    EXPECT_EQ(use->skill.id, pit);
}

// A trap trodden on strikes the player; one only passed over goes off, but its use leaves the player out.
TEST_F(FloorItemRules, OnlyATrapTroddenOnStrikesThePlayer) {
    // The hero's table row gives no growth values, unlike the slime's, so the hit points are set
    // here to a known 20 to measure the loss against.
    player->set_hp(20, false);
    const auto trap = std::dynamic_pointer_cast<unit::ltrap_t>(
        make_floor_object(*system, info::find_unitinf(pit), {4, 4}, 0, 0, nullptr, 0));
    ASSERT_TRUE(trap);
    // The hit grade of the use's one subject; -1 without one.
    const auto grade_of = [&](bool passed_over) {
        // Each call starts with a new list, so the front entry is the use that was just made.
        act::order_list_t orders;
        EXPECT_EQ(trap_use(*system, *trap, passed_over, orders), 1);
        const auto* use = orders.empty() ? nullptr : dynamic_cast<const act::action_t*>(orders.front().get());
        // The use has a subject in both cases, so being left out shows in the grade and not in a
        // missing subject: 1 for a player passed over, 2 for one that is struck.
        return use != nullptr && use->subjects.size() == 1 ? use->subjects.front().hit_grade : -1;
    };

    // The harmless use is tried first, so that the check for an unchanged 20 comes before the
    // strike that lowers it.
    EXPECT_EQ(grade_of(true), 1) << "left out";
    EXPECT_DOUBLE_EQ(player->hp(), 20);
    EXPECT_EQ(grade_of(false), 2);
    EXPECT_LT(player->hp(), 20);
}

TEST_F(FloorItemRules, ATheftFindsTheFloorsItemsOfTheDrawnCategory) {
    // The row is copied so that its appearance can be changed; the altered rows then go back into
    // the table together.
    auto food = *info::find_unitinf(herb);
    food.appearance_id = info::appearance::food;
    auto breakable = *info::find_unitinf(stone);
    breakable.appearance_id = info::appearance::breakable;
    store.data.put_table(info::unit_table, {food, breakable});
    // Both rows have the same rates and the same mode, so nothing but the appearance can keep the
    // stone out of the food list.
    store.data.put_table(info::normal_dungeon_drops,
                         {{.id = herb, .rates = {{{1, 99, 50, 50}}}, .modes = {info::drop_mode_t::normal}},
                          {.id = stone, .rates = {{{1, 99, 50, 50}}}, .modes = {info::drop_mode_t::normal}}});
    system->floor_context.state_word = 5;
    const auto drops = kinds::kind_services().category_drops(info::appearance::food);
    ASSERT_EQ(drops.size(), 1U);
    EXPECT_EQ(drops.front().second, herb);
    // The first part of the pair is the weight for the draw. Only its being above zero is checked,
    // since an entry with no weight could not be drawn.
    EXPECT_GT(drops.front().first, 0.0);
    // Neither row has this appearance, so the answer is an empty list and not a fallback to other
    // items.
    EXPECT_THAT(kinds::kind_services().category_drops(info::appearance::protector), IsEmpty());
}

TEST_F(FloorItemRules, ATrapThatMiraStepsOnUsesItsSkillInTheFloorStep) {
    make_floor_object(*system, info::find_unitinf(pit), {5, 4}, 0, 0, nullptr, 0);
    std::vector<std::int32_t> answers;
    // The connected hook is copied before it is replaced. The wrapper calls that copy; if it went
    // through scene_hooks() it would call itself without end.
    const auto connected = scene_hooks().trap_act;
    scene_hooks().trap_act = [&](system_t& scene, unit::ltrap_t& trap, bool passed_over, act::order_list_t& strike) {
        answers.push_back(connected(scene, trap, passed_over, strike));
        return answers.back();
    };
    player->rect = math::rect_t::at({5, 4}, {1, 1});
    run->step_floor_objects();
    // The player has not moved between the two steps, so the trap must not go off again. The list
    // holds the single answer 1, from the first step.
    run->step_floor_objects();
    EXPECT_EQ(answers, std::vector<std::int32_t>{1});
}

TEST_F(FloorItemRules, ANewItemCanBeUnknownOnlyOnAFloorAndIsRolledOnTheBattlesEngines) {
    // No chance of knowing a herb is set, so on the floor it starts unknown; without a battle it is known.
    const auto made = [] {
        // No identification is passed here, unlike in the fixture's item(), which leaves it to
        // init_item to decide.
        data::item_record_t item = data::make_item_view(*info::find_unitinf(herb));
        data::item_engines_t engines;
        data::init_item(item, nullptr, engines, {});
        return item;
    };
    EXPECT_FALSE(data::item_is_identified(made()));
    // The same call gives the other answer once there is no current system, which shows that the
    // rule looks at the global and not at an argument.
    system_t::set_current(nullptr);
    EXPECT_TRUE(data::item_is_identified(made()));
    // Without a battle the hook reports false and must not run its callback, which would fail the
    // test if it were called.
    EXPECT_FALSE(data::store_hooks().battle_item_engines([](data::item_engines_t&) { ADD_FAILURE(); }));

    // A roll draws from the battle's own engines, which keep the state it leaves.
    system_t::set_current(system.get());
    using engine_t = Xorshift::xorshift_t<64>;
    // Four different seeds make a mix-up between the engines visible: with equal ones, a draw from
    // the wrong engine would give the same number.
    system->acquire_rngs = {engine_t{5}, engine_t{6}, engine_t{7}, engine_t{8}};
    const auto before = system->acquire_rngs;
    std::uint32_t drawn = 0;
    EXPECT_TRUE(data::store_hooks().battle_item_engines([&](data::item_engines_t& engines) {
        // The curse engine corresponds to the third entry of the system's array, index 2.
        EXPECT_EQ(engines.curse, before[2]);
        drawn = engines.curse.next();
    }));
    // The copy of the old engine is advanced by one draw. Both the number and the state left
    // behind must match it, which proves that exactly one draw was made and was written back to
    // the system.
    auto expected = before[2];
    EXPECT_EQ(drawn, expected.next());
    EXPECT_EQ(system->acquire_rngs[2], expected);
    // A draw from one engine must not move another, so the first still has its old state.
    EXPECT_EQ(system->acquire_rngs[0], before[0]);
}

TEST_F(FloorItemRules, TheKindsFindTheExitAFreeCellAndMakeEnemies) {
    kinds::kind_services_t& services = kinds::kind_services();
    EXPECT_FALSE(services.exit_position());
    const auto exit = std::dynamic_pointer_cast<unit::ltrap_t>(
        make_floor_object(*system, info::find_unitinf(stairs), {9, 7}, 0, 0, nullptr, 0));
    ASSERT_TRUE(exit);
    // The position is asked for only after this number is set. The value has its top bit set and
    // does not fit a signed 32-bit literal, hence the cast.
    exit->no = static_cast<std::int32_t>(0x80000003u);
    EXPECT_EQ(services.exit_position(), (math::point_t{9, 7}));

    // Mira's own cell never counts; of a 2 x 1 area beside a slime only the free cell is left.
    enemy(slime, {5, 4});
    // The rectangle is given as left, top, right, bottom with the last two left out, so it covers
    // just {4, 4}, where the player stands.
    EXPECT_FALSE(services.floor_free_cell(*player, math::rect_t{4, 4, 5, 5}));
    // Here the columns are 5 and 6 in row 4. The slime holds {5, 4}, which leaves {6, 4}.
    EXPECT_EQ(services.floor_free_cell(*player, math::rect_t{5, 4, 7, 5}), (math::point_t{6, 4}));

    const auto made = services.make_enemy(
        {.race = info::find_unitinf(slime), .cell = {8, 8}, .facing = 2, .floor_relative = false, .level = 3});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->position(), (math::point_t{8, 8}));
    EXPECT_EQ(made->level(), 3);
    // The service also enters the new enemy in the system; a caller does not have to add it.
    EXPECT_TRUE(system->units().contains(made->id()));

    // The exit lies at {9, 7} and the player stands at {4, 4}, so the ids passed in decide what
    // becomes known, not the positions.
    services.traps_under_player(*player, {exit->id()});
    // The set of known traps is optional, so it is checked for being there before it is searched.
    ASSERT_TRUE(logic::pc_of(*player).known_traps);
    EXPECT_TRUE(logic::pc_of(*player).known_traps->contains(exit->id()));
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

TEST(FloorItemMarkers, TheStagesMarkersGoIntoTheSaveAndComeBack) {
    test::fresh_store_t store;
    scene_hooks() = {};
    saved_battle_hooks() = {};
    // The stage facade has to be connected before the system is made, because the cast below is to
    // a reference and throws if the facade is of another type.
    connect_stage_facade();
    connect_floor_items();
    {
        const auto system = pre_shared::make<system_t>(false, true);
        auto& stage = dynamic_cast<Interface::stage_facade_t&>(system->facade()).stage();
        stage.remember_marker(7);
        // The markers go in as 7 and then 3. They come back as an ordered set, so the order of
        // entry does not matter.
        stage.remember_marker(3);
        kdl_writer_t root = kdl_writer_begin_object();
        // The markers are written into an object that is still open, as one part of a larger save,
        // and the caller closes it with finish().
        saved_battle_hooks().save_markers(*system, root);
        const os::bytes_t document = root.finish();
        const kdl_value_t saved = kdl_deserialize(document);

        // The markers are read through a second system, so they can only have come from the saved
        // document.
        const auto restored = pre_shared::make<system_t>(false, false);
        EXPECT_EQ(saved_battle_hooks().take_saved_markers(*restored, saved), (std::set<gameid::UNIT_ID>{3, 7}));
        // A save without markers gives an empty set and is not treated as an error.
        EXPECT_THAT(saved_battle_hooks().take_saved_markers(*restored, kdl_value_t{}), IsEmpty());
    }
    // Both systems went out of scope with the inner block, so neither is left alive when the hooks
    // are cleared.
    scene_hooks() = {};
    saved_battle_hooks() = {};
    logic::set_placement_rule({});
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

TEST(FloorItemRaces, ANewFloorDrawsItsOwnRaces) {
    test::fresh_store_t store;
    info::floorinf_t header{.id = info::floorinf_t::race_header_id};
    // The header row holds the weights by race column, and each floor's own row switches columns
    // on or off with 1 and 0.
    header.race_weights = {5, 6};
    info::floorinf_t first{.id = 1001};
    first.race_weights = {1, 0};
    info::floorinf_t second{.id = 1002};
    second.race_weights = {0, 1};
    store.data.put_table(info::floor_table, {header, first, second});
    scene_hooks() = {};
    floor_load_hooks() = {};
    scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
    connect_floor_items();
    {
        const auto system = pre_shared::make<system_t>(false, true);
        // The record is set before the list is first asked for, since the list made then is the
        // one that is kept.
        system->floor_context.record = info::find_floorinf_by_id(1001);
        ASSERT_EQ(system->race_distributer().entries.size(), 1U);
        // Floor 1001 has a weight only in the first column, so the zero column gives no entry and
        // the single value is the header's 5.
        EXPECT_EQ(system->race_distributer().entries.front().value, 5);
        // Between loads the list stays; a load empties it for the new floor's record.
        system->floor_context.record = info::find_floorinf_by_id(1002);
        EXPECT_EQ(system->race_distributer().entries.front().value, 5);
        // The refill empties the list and draws it again from the current record. Floor 1002 has
        // only the second column, so the one entry is now 6; a list that was merely added to would
        // have two.
        floor_load_hooks().refill_races(*system);
        ASSERT_EQ(system->race_distributer().entries.size(), 1U);
        EXPECT_EQ(system->race_distributer().entries.front().value, 6);
    }
    scene_hooks() = {};
    floor_load_hooks() = {};
    logic::set_placement_rule({});
}

} // namespace
} // namespace velmora::battle
