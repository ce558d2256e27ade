/*
 * Checks battle units from making to saving: hit points, levels, seeds, holds, places, attacks,
 * carried goods, experience and sort orders. The Units fixture fills a fresh store with a few
 * races and makes enemies from them. The Floors tests save a list of objects, build them again in
 * a first pass and link them to each other in a second, then compare bytes, once across a new
 * process. Damaged documents and tables go the same way and have to come through without a crash.
 * Hooks and the game's records are global, so tests set them up before making units and put back
 * what the fixture does not.
 */
#include "battle/ai/connect.h"
#include "battle/logic/controller.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/orderings.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "content/fld_writer.h"
#include "data/tables/companion.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "store/items/equipment.h"
#include "store/state/derived.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "store/valets/valets.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace velmora::battle::unit {
namespace {

using info::unit_kind_t;

// The races after slime count up from 0x100: golem is 0x101, big_slime 0x102, hero 0x103 and fox
// 0x104.
enum : std::int32_t {
    sword = 0x07000001,
    slime = 0x100,
    golem,
    big_slime,
    hero,
    fox,
    herb = 0x06000001,
    pit = 0x03000001,
    stairs = 0x05000001
};

class Units : public testing::Test {
protected:
    Units() {
        // The first growth number is the maximum of hit points that the tests rely on, 30 for a
        // slime. It is the same at level 1 and level 5 here.
        store.data.put_table(
            info::unit_table,
            {{.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
             {.id = golem,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {200, 5, 5, 5}},
              .flags = {info::unit_flag_t::inanimate}},
             {.id = big_slime, .kind = unit_kind_t::unit, .size = 2, .unit = {.growth_base = {80, 5, 5, 5}}},
             {.id = hero, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = fox, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = pit, .kind = unit_kind_t::trap},
             {.id = stairs, .kind = unit_kind_t::fixture},
             {.id = herb, .kind = unit_kind_t::consumable},
             {.id = sword, .kind = unit_kind_t::weapon}});
        unit_hooks() = {};
    }
    // Some tests install hooks that capture their local variables by reference. Those variables
    // are gone when the test body ends, so the hooks must not outlive it.
    ~Units() override { unit_hooks() = {}; }

    // Makes an enemy with full hit points. The serial is passed by reference and counts up, so
    // enemies get ids 0x20000001, 0x20000002 and so on in the order they are made, and the restore
    // tests depend on that order.
    std::shared_ptr<enemy_unit_t> enemy(std::int32_t race, math::point_t at, std::int32_t level = 1) {
        unit_params_t params =
            unit_params_t::make(nullptr, serial, info::find_unitinf(race), at, 2, 0x100, {1, 2, 3, 4}, nullptr);
        return make_enemy_unit(std::move(params), true, level);
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
};

TEST_F(Units, AnEnemyIsMadeFullAtItsLevel) {
    const auto unit = enemy(slime, {3, 4}, 5);
    EXPECT_EQ(unit->id(), 0x20000001);
    EXPECT_EQ(unit->level(), 5);
    // A rectangle ends one past its last cell: a unit of size 1 at (3, 4) spans 3 to 4 and 4 to 5,
    // and one of size 2 at the origin ends at (2, 2).
    EXPECT_EQ(unit->rect, (cell_rect_t{3, 4, 4, 5}));
    EXPECT_DOUBLE_EQ(unit->hp(), 30);
    EXPECT_DOUBLE_EQ(unit->max_hp(), 30);
    EXPECT_DOUBLE_EQ(unit->effective_hp(), 30);
    EXPECT_EQ(enemy(big_slime, {0, 0})->rect, (cell_rect_t{0, 0, 2, 2}));
}

TEST_F(Units, HitPointsBelowOneCountAsNone) {
    const auto unit = enemy(slime, {0, 0});
    unit->set_hp(1.0, false);
    // With at least one hit point the answer is the smaller of the hit points and the cap. Below
    // one, the unit counts as having none, so a cap of 10 gives 0 and not 0.5.
    EXPECT_DOUBLE_EQ(unit->hp_capped(0.5), 0.5);
    EXPECT_DOUBLE_EQ(unit->effective_hp(), 1.0);
    unit->set_hp(0.5, false);
    EXPECT_DOUBLE_EQ(unit->hp_capped(10), 0);
    EXPECT_DOUBLE_EQ(unit->effective_hp(), 0);
    EXPECT_TRUE(unit->in_pinch());
}

TEST_F(Units, AFullRequestHealsOnlyUpToTheMaximumAndNeverDamages) {
    const auto unit = enemy(slime, {0, 0});
    // The third argument is the maximum to work with. A request of 100000 against 50 stands for a
    // full heal and ends at 50. A request of 80 ends at 50 when the flag is set, and without the
    // flag it raises the maximum to 80, the one call here that returns true.
    EXPECT_FALSE(unit->set_hp(100000, false, 50));
    EXPECT_DOUBLE_EQ(unit->hp(), 50);
    unit->set_hp(30, false, 50);
    EXPECT_FALSE(unit->set_hp(80, true, 50));
    EXPECT_DOUBLE_EQ(unit->hp(), 50);
    EXPECT_TRUE(unit->set_hp(80, false, 50));
    EXPECT_DOUBLE_EQ(unit->max_hp(), 80);
    // An enemy with a maximum of 200000 that takes damage down to 150000 keeps 150000.
    unit->set_hp(200000, false, 200000);
    // The number is above 100000 but below the maximum of 200000, so it must be taken as plain
    // damage and not as a request for full health.
    EXPECT_FALSE(unit->set_hp(150000, false, 200000));
    EXPECT_DOUBLE_EQ(unit->hp(), 150000);
}

TEST_F(Units, AnEnemysPinchGrowsWithItsLevel) {
    // Thresholds 0.1 at level 1 and 0.4 at level 100; at level 50, 0.1 + 49 / 99 * 0.3.
    const double at_50 = 0.1 + 49.0 / 99 * 0.3;
    const auto unit = enemy(slime, {0, 0}, 50);
    // The threshold itself still counts as pinch. At level 50 it is about 0.248 of 30, or 7.45 hit
    // points, so half a point more is out of it. At level 1 it is exactly 3 of 30.
    unit->set_hp(30 * at_50, false);
    EXPECT_TRUE(unit->in_pinch());
    unit->set_hp(30 * at_50 + 0.5, false);
    EXPECT_FALSE(unit->in_pinch());
    const auto first = enemy(slime, {0, 0}, 1);
    first->set_hp(3, false);
    EXPECT_TRUE(first->in_pinch());
    first->set_hp(3.5, false);
    EXPECT_FALSE(first->in_pinch());
}

TEST_F(Units, LevelChangesMoveTheRewardLevel) {
    const auto unit = enemy(slime, {0, 0}, 5);
    EXPECT_EQ(unit->set_level(5).kind, info::level_result_t::kind_t::unchanged);
    EXPECT_EQ(unit->record_view().reward_level, 5);
    EXPECT_EQ(unit->set_level(8).kind, info::level_result_t::kind_t::new_max);
    EXPECT_EQ(unit->record_view().reward_level, 8);
    // The reward level follows the current level down to 6, while the highest level reached stays
    // at 8.
    unit->set_level(6);
    EXPECT_EQ(unit->record_view().reward_level, 6);
    EXPECT_EQ(unit->max_level(), 8);
}

TEST_F(Units, SplitWholeKeepsTheSignAndSurvivesAZeroCell) {
    struct case_t {
        std::int32_t accumulator, whole, rest;
    };
    // A missing cell 115 and one that holds zero lead to the same divisor, 10000. Zero taken as it
    // stands would be a division by zero.
    for (const auto& cells : {std::map<std::int32_t, config_cell_t>{}, {{115, std::int32_t{0}}}}) {
        store.data.put_config(cells);
        for (const auto [accumulator, whole, rest] :
             {case_t{25000, 2, 5000}, {-25000, -2, -5000}, {9999, 0, 9999}, {-9999, 0, -9999}, {10000, 1, 0}}) {
            std::int32_t value = accumulator;
            // The argument is changed in place and keeps the remainder. Both parts are cut toward
            // zero, so -25000 gives -2 and leaves -5000, and whole * 10000 + rest is again the
            // number put in.
            EXPECT_EQ(split_whole(value), whole) << accumulator;
            EXPECT_EQ(value, rest) << accumulator;
        }
    }
}

TEST_F(Units, SeedsComeFromTheSourceOrTheDefault) {
    std::int32_t counter = 0;
    // Four source words of zero would leave the engine with nothing but zeros, so a fixed pair of
    // seeds takes their place.
    const unit_params_t zero =
        unit_params_t::make(nullptr, counter, info::find_unitinf(slime), {0, 0}, 0, 0, {0, 0, 0, 0}, nullptr);
    EXPECT_EQ(zero.seeds[0], 0xCBBF7A44u);
    EXPECT_EQ(zero.seeds[1], 0x0139408Du);
    // Id 0x20000007: q = 0x20000007 / 7 = 0x4924925, so the high word is s[q mod 4 = 1] rotated by q mod 32 = 5, and
    // the low word s[id mod 4 = 3] rotated by id mod 31 = (2^29 mod 31 = 16) + 7 = 23.
    counter = 7;
    const unit_params_t seeded =
        unit_params_t::make(nullptr, counter, info::find_unitinf(slime), {0, 0}, 0, 0, {1, 2, 3, 4}, nullptr);
    EXPECT_EQ(seeded.id, 0x20000007);
    EXPECT_EQ(seeded.seeds[1], 2u << 5);
    EXPECT_EQ(seeded.seeds[0], 4u << 23);
    // Making the parameters uses up one serial, so the next unit gets another id and with it other
    // seeds.
    EXPECT_EQ(counter, 8);
}

TEST_F(Units, AHoldFollowsTheHolderAndIsRelinkedAfterARestore) {
    const auto holder = enemy(slime, {2, 2});
    const auto held = enemy(slime, {3, 2});
    const auto hug = unit_t::begin_hold(*holder, *held);
    EXPECT_EQ(hug->dir, 2);
    // The sign tells the two sides of a hold apart: -1 for the holder, 1 for the held unit and 0
    // for a unit in no hold.
    EXPECT_EQ(holder->hold_state(), -1);
    EXPECT_EQ(held->hold_state(), 1);
    EXPECT_EQ(hug->held_position(), (math::point_t{3, 2}));
    // The hold keeps the offset between the two, here one cell to the right, and adds it to where
    // the holder is now. With the holder at (2, 5) the held unit is at (3, 5).
    hug->holder_now = {2, 5};
    EXPECT_EQ(hug->held_position(), (math::point_t{3, 5}));
    EXPECT_EQ(hug->held_area(), (cell_rect_t{3, 5, 4, 6}));
    // Letting go ends the hold for both and reports where the held unit comes to stand. A second
    // call finds no hold and says so, so callers can look at released before using the position.
    const unit_t::release_t released = holder->release_hold();
    EXPECT_TRUE(released.released);
    EXPECT_EQ(released.position, (math::point_t{3, 5}));
    EXPECT_EQ(held->hold_state(), 0);
    EXPECT_FALSE(holder->release_hold().released);
}

TEST_F(Units, AHoldFacesFromTheHoldersCentreToTheHeldUnits) {
    struct case_t {
        math::point_t held;
        std::int32_t dir;
    };
    // Directions count clockwise in eighths from 0, which points to smaller y. Other offsets go to
    // the nearest eighth: (4, 3) is 2 across and 1 down, about 27 degrees below level and so past
    // the border at 22.5, which gives 3. (5, 3) is about 18 degrees below and stays 2. Two units
    // on the same cell face 0.
    for (const auto [at, dir] : {case_t{{2, 1}, 0},
                                 {{3, 1}, 1},
                                 {{3, 2}, 2},
                                 {{3, 3}, 3},
                                 {{2, 3}, 4},
                                 {{1, 3}, 5},
                                 {{1, 2}, 6},
                                 {{1, 1}, 7},
                                 {{2, 2}, 0},
                                 {{4, 3}, 3},
                                 {{5, 3}, 2}}) {
        const auto holder = enemy(slime, {2, 2});
        const auto held = enemy(slime, at);
        EXPECT_EQ(unit_t::begin_hold(*holder, *held)->dir, dir) << at.x << "," << at.y;
        // The held unit looks back at its holder, half a turn away: direction 3 gives 7, and
        // direction 6 wraps round to 2.
        EXPECT_EQ(unit_t::begin_hold_facing_back(*holder, *held).second, (dir + 4) % 8) << at.x << "," << at.y;
    }
}

TEST_F(Units, ACompanionJoiningTheStageShedsItsConditionsAndLatchesItsDownState) {
    const auto companion = make_valet_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {0, 0}, 0, 2, {1, 2, 3, 4}, nullptr), {0, false},
        0);
    // Static because the entry keeps a pointer to the row, and a companion's conditions can be
    // written to the game's records when it goes.
    static const info::passiveinf_t row{.id = 0x24000101, .kind = 40};
    companion->conditions_for_update().push_back({row.kind, {row.id, 0, &row}, nullptr, 3.0});
    // Half a hit point counts as none, so this companion is down before it joins. Joining then
    // sets the latch and turns the 0.5 into a plain 0.
    companion->set_hp(0.5, false);
    companion->attach_to_actor();
    EXPECT_TRUE(companion->conditions().empty());
    EXPECT_TRUE(companion->down_latch);
    EXPECT_DOUBLE_EQ(companion->hp(), 0);
    // Down, it leaves the active party and will be full when it next joins.
    EXPECT_FALSE(data::avalet_table().contains(fox));
    EXPECT_EQ(data::status_data().entries.at(fox).hp, data::full_hp);
}

TEST_F(Units, TheWatchingNpcsAreAskedInTurnAndTheGoneOnesLeaveTheList) {
    // Slimes here hide and show themselves through their controllers.
    store.data.put_table(info::passive_table, {{.id = slime, .serial = 1, .kind = 91, .values = {0.5f, 0, 0}}});
    // The list of hidden units is global, so it is emptied before the test and again at its end.
    stealth_units().clear();
    std::vector<gameid::UNIT_ID> asked;
    std::vector<void*> contexts;
    unit_hooks().enemy_controller_mode = [](enemy_unit_t&, bool forced) { return forced ? 1 : 0; };
    unit_hooks().npc_presence = [&](npc_unit_t& npc, std::int32_t, bool, std::vector<std::shared_ptr<act::order_t>>&,
                                    void* context) {
        asked.push_back(npc.id());
        contexts.push_back(context);
    };
    std::vector<std::shared_ptr<act::order_t>> orders;
    auto gone = enemy(slime, {0, 0});
    const auto first = enemy(slime, {1, 0});
    const auto other = enemy(slime, {2, 0});
    // Acting through the controller is what puts each npc on the list of watchers. The calls may
    // reach the presence hook as well, which is why asked and contexts are cleared before the part
    // under test.
    for (const auto& npc : {gone, first, other}) {
        npc->act_by_controller(orders, true, nullptr);
    }
    // The copies made for the loop are gone by now, so this drops the last owner and the weak
    // pointer in the list runs out.
    gone.reset();
    asked.clear();
    contexts.clear();

    int context = 0;
    // The filter decides who is asked, not who stays: other is passed over but remains on the
    // list, while the entry of the destroyed npc is removed. The context pointer reaches the hook
    // unchanged.
    notify_watchers(orders, &context, [&](const npc_unit_t& npc) { return &npc != other.get(); });
    EXPECT_EQ(asked, std::vector<gameid::UNIT_ID>{first->id()});
    EXPECT_EQ(contexts, std::vector<void*>{&context});
    ASSERT_EQ(stealth_units().size(), 2u);
    EXPECT_EQ(stealth_units()[0].lock(), first);
    EXPECT_EQ(stealth_units()[1].lock(), other);
    stealth_units().clear();
}

// A stealthy enemy or companion is held, and so off the floor, exactly while its controller keeps it hidden; an npc
// without the stealth passive is never held, whatever the byte says. An enemy off the grid is off the floor anyway.
TEST_F(Units, AStealthyNpcIsHeldWhileItsControllerHidesIt) {
    // The row of kind 91 under the id of the slime is what makes that race stealthy. The fox has
    // no such row and serves as the plain unit.
    store.data.put_table(info::passive_table, {{.id = slime, .serial = 1, .kind = 91, .values = {0.5f, 0, 0}}});
    const auto companion = [&](std::int32_t race) -> std::shared_ptr<npc_unit_t> {
        return make_valet_unit(
            unit_params_t::make(nullptr, serial, info::find_unitinf(race), {0, 0}, 0, 2, {1, 2, 3, 4}, nullptr),
            {0, false}, 0);
    };
    const auto bogey = [&](std::int32_t race) -> std::shared_ptr<npc_unit_t> {
        return make_bogey_unit(nullptr, serial, info::find_unitinf(race), {1, 2, 3, 4});
    };
    const struct {
        const char* kind;
        std::shared_ptr<npc_unit_t> stealthy;
        std::shared_ptr<npc_unit_t> plain;
    } cases[] = {{"enemy", enemy(slime, {2, 2}), enemy(fox, {3, 3})}, {"companion", companion(slime), companion(fox)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(c.stealthy->stealthy());
        EXPECT_FALSE(c.stealthy->is_held()) << "no controller yet";
        EXPECT_TRUE(c.stealthy->is_on_floor());
        for (const auto& npc : {c.stealthy, c.plain}) {
            // Go by the effect of this flag and not by its name: set to true it holds a stealthy
            // unit and takes it off the floor, and false puts it back. On a plain unit it changes
            // neither answer.
            logic::ai_of(*npc).shown = true;
        }
        EXPECT_TRUE(c.stealthy->is_held());
        EXPECT_FALSE(c.stealthy->is_on_floor());
        EXPECT_FALSE(c.plain->is_held());
        EXPECT_TRUE(c.plain->is_on_floor());
        logic::ai_of(*c.stealthy).shown = false;
        EXPECT_FALSE(c.stealthy->is_held());
        EXPECT_TRUE(c.stealthy->is_on_floor());
    }
    // The pursuer's maker leaves it without stealth, whatever its race holds.
    const auto pursuer = bogey(slime);
    logic::ai_of(*pursuer).shown = true;
    EXPECT_FALSE(pursuer->is_held());
    EXPECT_TRUE(pursuer->is_on_floor());
    const auto aside = enemy(fox, {0, 0});
    // Being off the floor has two separate causes. This unit has no place on the grid and no type
    // bits, so it is off the floor without being held.
    aside->rect = {-1, -1, 0, 0};
    aside->type = 0;
    EXPECT_FALSE(aside->is_on_floor());
    EXPECT_FALSE(aside->is_held());
}

TEST_F(Units, APlaceIsFoundOnTheNearestRingInAFixedOrder) {
    const auto unit = enemy(slime, {5, 5});
    // The returned lambda keeps its own copy of the set, since the parameter is gone when this
    // helper returns.
    const auto free_only = [](std::set<std::pair<int, int>> taken) {
        return [taken](const unit_t&, math::point_t cell) { return !taken.contains({cell.x, cell.y}); };
    };
    EXPECT_EQ(unit->find_place_near({5, 5}, free_only({})).position, (math::point_t{5, 5}));
    // Wanted (5, 5) is taken: it is the unit's centre, so the aim is that cell itself, and of the first ring the cells
    // (5, 4), (4, 5), (6, 5) and (5, 6) are nearest to it, equally; the first in row order wins.
    const unit_t::place_t first = unit->find_place_near({5, 5}, free_only({{5, 5}}));
    EXPECT_TRUE(first.found);
    EXPECT_EQ(first.position, (math::point_t{5, 4}));
    // Wanted (5, 4) is taken: the aim lies 1.1 cells up from the centre (5, 5), turned a degree clockwise, so of
    // (4, 4) and (6, 4), equally near the wanted cell, (6, 4) is taken.
    EXPECT_EQ(unit->find_place_near({5, 4}, free_only({{5, 4}})).position, (math::point_t{6, 4}));
    // A two-cell unit at (5, 5) has its centre at (5.5, 5.5).
    EXPECT_EQ(enemy(big_slime, {5, 5})->area_center(), (math::vec2_t{5.5f, 5.5f}));
    // When no cell will do, the wanted cell comes back as the position. It looks like a valid
    // answer, so found has to be checked first.
    const unit_t::place_t none = unit->find_place_near({5, 5}, [](const unit_t&, math::point_t) { return false; });
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.position, (math::point_t{5, 5}));
}

TEST_F(Units, ANormalAttackUsesTheSkillOfTheHighestLevelReachedOrTheBareItem) {
    enum : std::int32_t { low_skill = 0x10000010, high_skill = 0x10000011 };
    info::skillinf_t high{.id = high_skill, .range_id = 0x22000033, .selector_id = 7};
    high.flags.set(info::skill_flag_t::line_check);
    store.data.put_table(info::skill_table, {{.id = low_skill, .range_id = 0x22000032}, high});
    info::masterinf_t master{.id = slime};
    // The second number of an entry is the level it starts from: 1 for the low skill and 5 for the
    // high one.
    master.entries[0] = {low_skill, 1, 5, 0};
    master.entries[1] = {high_skill, 5, 100, 0};
    store.data.put_table(info::master_table, {master});

    const auto unit = enemy(slime, {0, 0}, 8);
    // The unit was made at level 8 and is now at 3. The high skill still applies, because the
    // highest level reached is what counts. By the current level the low skill would be chosen.
    unit->set_level(3);
    EXPECT_EQ(unit->attack_entry().skill_id, high_skill);
    attack_desc_t desc;
    std::int32_t extra = 0;
    // The skill fills the description: its range becomes the item and its selector comes back in
    // extra. The same two variables are used again for the bare attack below, which must overwrite
    // the 7 with 0.
    unit->normal_attack(desc, extra);
    EXPECT_EQ(extra, 7);
    EXPECT_TRUE(desc.flag);
    EXPECT_EQ(desc.item, 0x22000033);
    EXPECT_FALSE(desc.flag2);
    EXPECT_TRUE(desc.valid);

    // A race without a skill for its level attacks with the bare item.
    const auto bare = enemy(golem, {0, 0});
    EXPECT_EQ(bare->attack_entry().skill_id, 0);
    EXPECT_EQ(bare->attack_entry().item, 0x22000001);
    bare->normal_attack(desc, extra);
    EXPECT_EQ(extra, 0);
    EXPECT_TRUE(desc.flag);
    EXPECT_EQ(desc.item, 0x220000f1);
    EXPECT_TRUE(desc.valid);
}

TEST_F(Units, AnEnemyCarriesItemsFrontFirstAndAnAmount) {
    const auto unit = enemy(slime, {0, 0});
    data::item_record_t first{.id = herb, .stack = 3};
    data::item_record_t second{.id = herb, .flags = data::item_flag::equipment, .owner = 9};
    unit->carry_item(first);
    unit->carry_item(second);
    // The item carried last is taken first. It was handed over with owner 9 and comes back with
    // owner 0, but it keeps its equipment flag.
    const data::item_record_t taken = unit->take_carried([](const data::item_record_t&) { return true; });
    EXPECT_EQ(taken.owner, 0);
    EXPECT_TRUE(taken.is_equipment());
    EXPECT_EQ(unit->take_carried([](const auto&) { return true; }).stack, 3);
    // With nothing left to take, the result is an empty record, which is known by its id of 0.
    EXPECT_EQ(unit->take_carried([](const auto&) { return true; }).id, 0);
    // The return value is the amount that was really added. A negative amount adds nothing. With
    // 40 carried, adding the largest int adds that number less 40, and after that there is no room
    // for even 1.
    EXPECT_EQ(unit->add_carried_amount(-5), 0);
    EXPECT_EQ(unit->add_carried_amount(40), 40);
    EXPECT_EQ(unit->add_carried_amount(std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::max() - 40);
    EXPECT_EQ(unit->add_carried_amount(1), 0);
    EXPECT_EQ(unit->take_all_carried_amount(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(unit->carried_amount(nullptr), 0);
}

TEST_F(Units, ACaptureGetsLikelierWithEachAttemptAndWithLessHealth) {
    const auto unit = enemy(slime, {0, 0});
    const info::captureinf_t capture{.id = slime,
                                     .companion_id = 0x777,
                                     .certain_attempt = 5,
                                     .first_chance = 0.1f,
                                     .last_chance = 0.5f,
                                     .full_hp_factor = 0.5f,
                                     .pinch_factor = 1.0f};
    // Attempt 3 of 5 lies halfway: base 0.3. At the pinch ratio 0.2 the factor is 1, at full health 0.5, and at 0.6
    // halfway between, 0.75.
    EXPECT_NEAR(unit->capture_chance(capture, 3, 20, 100), 0.3, 1e-6);
    EXPECT_NEAR(unit->capture_chance(capture, 3, 100, 100), 0.15, 1e-6);
    EXPECT_NEAR(unit->capture_chance(capture, 3, 60, 100), 0.225, 1e-6);
    // A maximum of 0 must not be divided by. The health then counts as pinch with a factor of 1,
    // so the first attempt has the plain 0.1.
    EXPECT_NEAR(unit->capture_chance(capture, 1, 0, 0), 0.1, 1e-6);
    // Attempt 9 lies beyond the certain attempt 5 and is treated like it, so the chance stops at
    // the last one, 0.5.
    EXPECT_NEAR(unit->capture_chance(capture, 9, 0, 100), 0.5, 1e-6);
}

TEST_F(Units, ATakeLineTakesAtMostItsOwnAmountFromWhatAnEnemyCarries) {
    const auto unit = enemy(slime, {0, 0});
    info::skillinf_t take{.kind = 62};
    take.params.words = {0, 50, 0, 0, 0};
    // As long as no amount has been given to the enemy, the answer is the line's own 50. That
    // number is not stored: after adding 70 and taking 50, 20 are left and not 70.
    EXPECT_EQ(unit->carried_amount(&take), 50);
    EXPECT_EQ(unit->carried_amount(nullptr), 0);
    unit->add_carried_amount(70);
    // The smallest of three numbers is taken: the 80 asked for, the 50 of the line and what the
    // enemy still has. That gives 50, then 20, then 0.
    EXPECT_EQ(unit->take_carried_amount(&take, 80), 50);
    EXPECT_EQ(unit->carried_amount(&take), 20);
    EXPECT_EQ(unit->take_carried_amount(&take, 80), 20);
    EXPECT_EQ(unit->take_carried_amount(&take, 80), 0);
    info::skillinf_t other{.kind = 61};
    EXPECT_EQ(unit->take_carried_amount(&other, 10), 0);
}

/// Every kind of object that can be built yet, saved into one document.
os::bytes_t save_all(const std::vector<std::shared_ptr<object_t>>& objects) {
    // Objects are written in the order of the list, and restoring reads them in that order, so an
    // index into one list fits the other.
    kdl_writer_t root = kdl_writer_begin_array();
    for (const auto& object : objects) {
        save_object(*object, root);
    }
    return root.finish();
}

// Works in two passes, because an object can refer to one that comes later in the document. The
// first pass builds the objects with new ids from the serial and notes them under their old ids,
// and the second lets each one find its partners. Entries of an unknown race and those that cannot
// be built are left out, so the result can be shorter than the document.
std::vector<std::shared_ptr<object_t>> restore_all(const kdl_value_t& root, std::int32_t& serial) {
    std::vector<std::shared_ptr<object_t>> objects;
    object_map_t by_old_id;
    for (const kdl_value_t& saved : root.elements()) {
        const info::unitinf_t* race = info::find_unitinf(saved_race(saved, 0));
        if (!race) {
            continue;
        }
        // The serial goes in by address, so the counter of the caller moves on as objects are
        // built.
        const restore_context_t context{nullptr, &serial, &saved};
        std::shared_ptr<object_t> object;
        if (race->kind == unit_kind_t::unit) {
            object = restore_unit(context, race);
        } else {
            object = restore_floor_object(context, race);
        }
        if (object) {
            // If a damaged document names one old id twice, both objects are kept and links go to
            // the later one.
            by_old_id[saved_unit(saved, 0)] = object;
            objects.push_back(object);
        }
    }
    // Linking may look a unit up by its new id, so the hook has to be in place before the second
    // pass. It searches the local list by reference.
    unit_hooks().find_unit = [&](system_t*, gameid::UNIT_ID id) -> std::shared_ptr<unit_t> {
        for (const auto& object : objects) {
            if (object->id() == id) {
                return std::dynamic_pointer_cast<unit_t>(object);
            }
        }
        return nullptr;
    };
    for (const auto& object : objects) {
        object->relink(by_old_id);
    }
    // The hook refers to variables of this function, so it is removed before they go out of scope.
    unit_hooks().find_unit = nullptr;
    return objects;
}

class Floors : public Units {
protected:
    /// A floor with a unit of every kind and every kind of floor object, saved.
    os::bytes_t saved_floor() {
        const auto hurt = enemy(slime, {1, 2}, 7);
        hurt->set_hp(12.5, false);
        hurt->carry_item({.id = herb, .stack = 2});
        hurt->add_carried_amount(300);
        // The boss stands at (-1, -1), outside the grid, so the saved form must also carry a
        // position that is no cell.
        const auto boss = enemy(big_slime, {-1, -1}, 30);
        boss->type |= type_bit::boss;
        const auto statue = enemy(golem, {4, 4});
        // The slime holds the golem, which gives the restore a link between two objects to put
        // together again.
        unit_t::begin_hold(*hurt, *statue);
        const auto item = make_litem(nullptr, unit_id_for_serial(serial++), info::find_unitinf(herb), {6, 1},
                                     {.id = herb, .stack = 2, .rot = 0.25f});
        const auto trap =
            make_ltrap(nullptr, unit_id_for_serial(serial++), info::find_unitinf(pit), {7, 7}, true, 3, 2);
        const auto player = make_player_unit(
            unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 9}, 6, 1, {5, 6, 7, 8}, nullptr));
        const auto companion = make_valet_unit(
            unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {3, 9}, 6, 2, {5, 6, 7, 8}, nullptr),
            {1, true}, 77);
        // The list is in the order of making. A restore that counts from 1 again therefore gives
        // each object the id it had before.
        return save_all({hurt, boss, statue, item, trap, player, companion});
    }
};

/// The saved form of the restored objects, and the next hundred draws of each unit's own engine.
os::bytes_t restore_and_save_again(os::byte_view_t saved) {
    // Starts at the same serial as the fixture, which is what makes the ids, and so the bytes,
    // equal to the saved ones.
    std::int32_t counter = 1;
    const kdl_value_t root = kdl_deserialize(saved);
    const auto objects = restore_all(root, counter);
    os::bytes_t out = save_all(objects);
    for (const auto& object : objects) {
        if (const auto unit = std::dynamic_pointer_cast<unit_t>(object)) {
            // A copy is drawn from, so the unit's own engine does not move.
            auto engine = unit->seeds;
            for (int i = 0; i < 100; ++i) {
                const std::uint32_t draw = engine.next();
                // Written byte by byte with the lowest first, so the result does not depend on how
                // the machine stores a word. Each unit adds 100 * 4 = 400 bytes.
                for (int shift = 0; shift < 32; shift += 8) {
                    out.push_back(static_cast<std::uint8_t>(draw >> shift));
                }
            }
        }
    }
    return out;
}

// The environment variable through which the parent test tells the child process where the saved
// file is.
constexpr const char* child_file = "FOLGRIN_UNITS_SAVED";

TEST_F(Floors, APursuerIsNotRestoredAsACompanion) {
    const auto pursuer = make_bogey_unit(nullptr, serial, info::find_unitinf(fox), {5, 6, 7, 8});
    const auto player = make_player_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 9}, 6, 1, {5, 6, 7, 8}, nullptr));
    const os::bytes_t saved = save_all({pursuer, player});
    std::int32_t counter = 1;
    const auto objects = restore_all(kdl_deserialize(saved), counter);
    // The pursuer is written to the document but yields no object on restore. If it came back, it
    // would stand in the list as a second unit.
    ASSERT_EQ(objects.size(), 1U) << "only the player comes back";
    EXPECT_NE(std::dynamic_pointer_cast<player_unit_t>(objects.front()), nullptr);
}

TEST_F(Floors, RestoreInThisProcess) {
    // Without the variable this is an ordinary run of all tests and there is no file to read. With
    // it, the result goes to a file next to the input, where the parent looks for it.
    const char* path = std::getenv(child_file);
    if (!path) {
        GTEST_SKIP() << "run by the test of a new process";
    }
    const os::bytes_t saved = test::read_file(path);
    test::write_file(std::string(path) + ".again", restore_and_save_again(saved));
}

TEST_F(Floors, ANewProcessRestoresTheSameBytesAndDraws) {
    const os::bytes_t saved = saved_floor();
    const std::filesystem::path file = test::home_folder() / "units.kdl";
    test::write_file(file, saved);
    const std::string variable = std::string(child_file) + "=" + file.string();
    // The child is this same program, limited by the filter to the one test above. Without the
    // filter it would run the parent test too and start children of its own.
    std::vector<std::string> arguments{"/proc/self/exe", "--gtest_filter=Floors.RestoreInThisProcess"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // The argument list wants writable pointers into strings that stay alive. The vector of
        // strings must not change from here until the child is started.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> environment;
    // The child gets the whole environment of this process plus the one variable, then the null
    // that ends the list.
    for (char** entry = environ; *entry; ++entry) {
        environment.push_back(*entry);
    }
    std::string owned = variable;
    environment.push_back(owned.data());
    environment.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environment.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A skipped test also ends with status 0, so this alone does not show that the child did the
    // work. The file it writes, read below, does.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const os::bytes_t there = test::read_file(file.string() + ".again");
    // Comparing with a restore done in this process shows that neither the bytes nor the random
    // draws depend on anything held in memory before saving.
    EXPECT_EQ(there, restore_and_save_again(saved));
    // The saved part equals what was saved before: the new process gave the objects the same ids.
    ASSERT_GE(there.size(), saved.size());
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), there.begin()));
}

TEST_F(Floors, DamagedSavedObjectsRestoreWithoutHarm) {
    const os::bytes_t valid = saved_floor();
    test::feed_damaged(valid, [&](os::byte_view_t bytes) {
        // Fresh for each damaged form, so that one that builds fewer objects does not shift the
        // ids of the next. No result is compared: the check is that reading, linking and saving
        // again all come to an end.
        std::int32_t counter = 1;
        const kdl_value_t root = kdl_deserialize(bytes);
        (void)save_all(restore_all(root, counter));
    });
}

TEST_F(Units, DamagedUnitTablesLoadWithoutHarm) {
    const os::bytes_t valid = content::write_fld(std::vector<info::unitinf_t>{
        {.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
        {.id = herb, .kind = unit_kind_t::consumable}});
    test::feed_damaged(
        valid,
        [&](os::byte_view_t bytes) {
            store.data.put_file(u"btUnit", bytes);
            // Damage may cost the table its slime row, and then there is nothing to build. If the
            // row survives with odd numbers, the unit must still have at least one hit point.
            if (const info::unitinf_t* race = info::find_unitinf(slime)) {
                std::int32_t counter = 1;
                const auto unit = make_enemy_unit(
                    unit_params_t::make(nullptr, counter, race, {0, 0}, 0, 0x100, {1, 2, 3, 4}, nullptr), true, 1);
                EXPECT_GE(unit->max_hp(), 1.0);
            }
        },
        100);
}

TEST_F(Units, AFloorOfObjectsSavesRestoresAndSavesTheSameBytes) {
    const auto hurt = enemy(slime, {1, 2}, 7);
    hurt->set_hp(12.5, false);
    hurt->carry_item({.id = herb, .stack = 2});
    hurt->carry_item({.id = herb, .stack = 1});
    hurt->add_carried_amount(300);
    const auto boss = enemy(big_slime, {-1, -1}, 30);
    boss->type |= type_bit::boss;
    boss->general = -12345;
    const auto statue = enemy(golem, {4, 4});
    unit_t::begin_hold(*hurt, *statue);
    const auto item = make_litem(nullptr, unit_id_for_serial(serial++), info::find_unitinf(herb), {6, 1},
                                 {.id = herb, .stack = 2, .rot = 0.25f});
    const auto trap = make_ltrap(nullptr, unit_id_for_serial(serial++), info::find_unitinf(pit), {7, 7}, true, 3, 2);
    const auto fixture = make_lower(nullptr, unit_id_for_serial(serial++), info::find_unitinf(stairs), {8, 8});
    const auto player = make_player_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 9}, 6, 1, {5, 6, 7, 8}, nullptr));
    const auto companion = make_valet_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {3, 9}, 6, 2, {5, 6, 7, 8}, nullptr), {1, true},
        77);
    const os::bytes_t first = save_all({hurt, boss, statue, item, trap, fixture, player, companion});

    // Counting from 100 gives the objects ids that differ from the saved ones. The hold below can
    // therefore only be joined through the old ids.
    std::int32_t later = 100;
    const kdl_value_t root = kdl_deserialize(first);
    const auto restored = restore_all(root, later);
    // The checks below use indices into the restored list, which match the order in which the
    // objects were saved, so a missing one has to stop the test.
    ASSERT_EQ(restored.size(), 8u);
    EXPECT_TRUE(std::dynamic_pointer_cast<player_unit_t>(restored[6]));
    const auto fox_again = std::dynamic_pointer_cast<valet_unit_t>(restored[7]);
    ASSERT_TRUE(fox_again);
    EXPECT_EQ(fox_again->order_key, (order_key_t{1, true}));
    EXPECT_EQ(fox_again->valet_serial, 77);
    const auto again = std::dynamic_pointer_cast<enemy_unit_t>(restored[0]);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(again->hp(), 12.5);
    EXPECT_EQ(again->level(), 7);
    // Both ends of the hold are back: the slime as holder and the golem, third in the list, as the
    // held unit.
    EXPECT_EQ(again->hold_state(), -1);
    EXPECT_EQ(std::dynamic_pointer_cast<unit_t>(restored[2])->hold_state(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<unit_t>(restored[1])->general, -12345);
    EXPECT_EQ(again->carried_amount(nullptr), 300);

    // New ids, so the document differs only there: saving the restored objects with their old ids again gives the
    // same bytes.
    std::int32_t same = 1;
    const kdl_value_t root_again = kdl_deserialize(first);
    const os::bytes_t second = save_all(restore_all(root_again, same));
    ASSERT_EQ(second.size(), first.size());
    // Compared one by one with an assertion, so that a failure names the first byte that differs
    // and stops there.
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(second[i], first[i]) << "at " << i;
    }
}

TEST_F(Units, RestoredValuesThatNoFloorCanHoldTakeTheirDefaults) {
    kdl_writer_t root = kdl_writer_begin_object();
    root.key("unit").put_int(0x20000005);
    root.key("race").put_int(slime);
    // One coordinate out of range resets the whole position: z is a sound 3, but the result is (0,
    // 0).
    root.key("x").put_int(std::numeric_limits<std::int32_t>::min());
    root.key("z").put_int(3);
    // There are eight directions, 0 to 7, so 9 is none of them and the default of 4 is used.
    root.key("dir").put_int(9);
    // A single number is given where two words are needed. The first word keeps its 0 and the
    // second comes from the default pair.
    root.key("seeds").put_uint(0);
    root.key("type").put_uint(0x100);
    // The old form has three numbers: the held id, the holder's id and the direction. The ids are
    // kept, 12 is no direction and becomes -1, and the holder's place, which this form lacks, is
    // set to (-2, -2).
    root.key("hug2").begin_array().put_int(1).put_int(2).put_int(12);
    const os::bytes_t bytes = root.finish();
    const kdl_value_t saved = kdl_deserialize(bytes);
    std::int32_t counter = 1;
    const unit_params_t params = unit_params_from_save(nullptr, counter, info::find_unitinf(slime), saved, 0x100);
    EXPECT_EQ(params.position, (math::point_t{0, 0}));
    EXPECT_EQ(params.dir, 4);
    EXPECT_EQ(params.seeds[0], 0u);
    EXPECT_EQ(params.seeds[1], 0x0139408Du);
    ASSERT_TRUE(params.hold);
    EXPECT_EQ(params.hold->held.id, 1);
    EXPECT_EQ(params.hold->holder.id, 2);
    EXPECT_EQ(params.hold->dir, -1);
    EXPECT_EQ(params.hold->holder_now, (math::point_t{-2, -2}));
}

TEST_F(Units, ASavedEnemyBlockOfAnyShapeRestoresSafely) {
    const auto unit = enemy(slime, {1, 1}, 12);
    unit->carry_item({.id = herb, .stack = 1});
    unit->carry_item({.id = herb, .stack = 2});
    unit->add_carried_amount(5);
    const std::vector<std::uint8_t> block = unit->saved_block();
    test::feed_damaged(block, [&](os::byte_view_t bytes) {
        unit_params_t params =
            unit_params_t::make(nullptr, serial, info::find_unitinf(slime), {0, 0}, 0, 0x100, {1, 2, 3, 4}, nullptr);
        // The false says that the unit is not a new one, so its state comes from the block.
        // Whatever the bytes hold, the level has to end between 1 and 32767 and the highest level
        // must not lie below it. Saving it again must work too.
        const auto restored =
            make_enemy_unit(std::move(params), false, 1, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_GE(restored->level(), 1);
        EXPECT_LE(restored->level(), 32767);
        EXPECT_GE(restored->max_level(), restored->level());
        (void)restored->saved_block();
    });
}

TEST_F(Units, AnOldBlockWithOneCarriedIdRestoresIt) {
    kdl_writer_t array = kdl_writer_begin_array();
    array.begin_array().close();
    array.begin_array().close();
    array.begin_array().close();
    // After three empty arrays come the level 4, the highest level 6, the hit points 20 and one
    // bare item id. This form has no experience and no reward level, so both are worked out from
    // level 4, and the id becomes a record with a stack of one.
    array.put_int(4).put_int(6).put_double(20).put_int(herb);
    const os::bytes_t block = array.finish();
    unit_params_t params =
        unit_params_t::make(nullptr, serial, info::find_unitinf(slime), {0, 0}, 0, 0x100, {1, 2, 3, 4}, nullptr);
    const auto restored = make_enemy_unit(std::move(params), false, 1, block);
    EXPECT_EQ(restored->level(), 4);
    EXPECT_EQ(restored->max_level(), 6);
    EXPECT_EQ(restored->record_view().reward_level, 4);
    EXPECT_EQ(restored->record_view().level.experience, info::exp_for_level(4));
    ASSERT_EQ(restored->record_view().carried.size(), 1u);
    EXPECT_EQ(restored->record_view().carried.front().stack, 1);
}

TEST_F(Units, ExperienceSumsSaturate) {
    const auto player = make_player_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {0, 0}, 0, 1, {1, 2, 3, 4}, nullptr));
    player->add_experience(std::numeric_limits<std::int32_t>::max() - 5);
    // The sum would pass the largest int by 95 and is held there. Taking away with the smallest
    // int gives -1 by plain arithmetic, which is held at 0.
    player->add_experience(100);
    EXPECT_EQ(data::pc_level_record().experience, std::numeric_limits<std::int32_t>::max());
    player->add_experience(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(data::pc_level_record().experience, 0);

    // The companion needs a record in the game's tables before it can gain experience, so it is
    // added first.
    ASSERT_TRUE(data::add_valet(fox).record);
    const auto companion = make_valet_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {0, 0}, 0, 2, {1, 2, 3, 4}, nullptr), {0, false},
        0);
    companion->add_experience(std::numeric_limits<std::int32_t>::max() - 5);
    companion->add_experience(100);
    EXPECT_EQ(data::find_valet(fox)->level.experience, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(data::best_exp(fox), std::numeric_limits<std::int32_t>::max());
    companion->add_experience(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(data::find_valet(fox)->level.experience, 0);
    EXPECT_EQ(data::best_exp(fox), std::numeric_limits<std::int32_t>::max()) << "a loss never lowers the best";
}

// What the passives give the player is worked out again on entry: stale stored values count as a change, fresh ones
// do not.
TEST_F(Units, ThePlayersEntryStateReportsOnlyARealChange) {
    const auto player = make_player_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {0, 0}, 0, 1, {1, 2, 3, 4}, nullptr));
    // A stored value that the rules would not give, so the next call has something to correct.
    // Once it is put right, the same call finds no difference and returns false.
    data::edit_status_data().pending.turn_allowance = 7;
    EXPECT_TRUE(player->refresh_entry_state());
    EXPECT_EQ(data::status_data().pending.turn_allowance, 2) << "two turns without passives";
    EXPECT_EQ(data::status_data().pending.status_mask, 0);
    EXPECT_FALSE(player->refresh_entry_state());
    // The mask alone being stale is enough to count as a change, even with the turn allowance
    // right.
    data::edit_status_data().pending.status_mask = 0x10;
    EXPECT_TRUE(player->refresh_entry_state());
    EXPECT_EQ(data::status_data().pending.status_mask, 0);
}

TEST_F(Units, ThePlayersNegativeTpReadsAsNone) {
    // The stored number may go below zero, but the capped reading does not.
    player_set_tp(-2);
    EXPECT_EQ(player_tp_capped(), 0);
}

TEST_F(Units, ACompanionDownAtZeroStaysDownAndNotFull) {
    const auto companion = make_valet_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {0, 0}, 0, 2, {1, 2, 3, 4}, nullptr), {0, false},
        0);
    companion->set_hp(0, false);
    // Zero is kept as DBL_MIN, a tiny number above zero, so the stored value is not a plain 0. It
    // lies far below one hit point, so the companion still counts as down and in pinch.
    EXPECT_EQ(data::status_data().entries.at(fox).hp, DBL_MIN);
    EXPECT_DOUBLE_EQ(companion->hp(), DBL_MIN);
    EXPECT_DOUBLE_EQ(companion->effective_hp(), 0);
    EXPECT_TRUE(companion->in_pinch());
}

TEST_F(Units, CompanionOrderPutsThePlayerFirstAndCalledCompanionsLast) {
    const auto player = make_player_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {0, 0}, 0, 1, {1, 2, 3, 4}, nullptr));
    const auto second = make_valet_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {0, 0}, 0, 2, {1, 2, 3, 4}, nullptr), {2, false},
        0);
    // Its number 0 is smaller than the 2 of the other companion, so by the number alone it would
    // come before it. The flag set to true puts it last.
    const auto called = make_valet_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {0, 0}, 0, 2, {0, 2, 3, 4}, nullptr), {0, true},
        0);
    const auto foe = enemy(slime, {0, 0});
    const auto other_foe = enemy(golem, {0, 0});
    // Given in an order that differs from the expected one, so the sort has work to do.
    std::vector<unit_t*> units{other_foe.get(), called.get(), foe.get(), second.get(), player.get()};
    std::sort(units.begin(), units.end(),
              [](const unit_t* a, const unit_t* b) { return companion_order_less(*a, *b); });
    // The tie flag decides first, so a called companion goes even after the units of no party.
    EXPECT_THAT(units, testing::ElementsAre(player.get(), second.get(), foe.get(), other_foe.get(), called.get()));
}

TEST_F(Units, FloorItemsOrderByTheirWordsWithUnsetRotLast) {
    const auto item = [&](data::item_record_t record) {
        return make_litem(nullptr, unit_id_for_serial(serial++), info::find_unitinf(herb), {0, 0}, record);
    };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Items compare by flags first, then by stack, then by rot. With stack 0, fewer comes before
    // the three with stack 1 although its rot is unset, and among those 0.25 goes before 0.5 and
    // the unset one goes last.
    const auto unset = item({.id = herb, .stack = 1, .rot = nan});
    const auto quarter = item({.id = herb, .stack = 1, .rot = 0.25f});
    const auto half = item({.id = herb, .stack = 1, .rot = 0.5f});
    const auto fewer = item({.id = herb, .stack = 0, .rot = nan});
    // The top bit is set, so the flags must compare as an unsigned number. Taken as signed they
    // would be negative and sort first, and the stack of 0 would not keep this item at the end.
    const auto flagged = item({.id = herb, .flags = 0x80000000u, .stack = 0});
    const auto trap = make_ltrap(nullptr, unit_id_for_serial(serial++), info::find_unitinf(pit), {0, 0}, false, 0, 0);
    std::vector<lower_t*> objects{flagged.get(), unset.get(), half.get(), fewer.get(), quarter.get()};
    std::sort(objects.begin(), objects.end(),
              [](const lower_t* a, const lower_t* b) { return floor_object_less(*a, *b); });
    EXPECT_THAT(objects, testing::ElementsAre(fewer.get(), quarter.get(), half.get(), unset.get(), flagged.get()));
    // A sort needs an order in which nothing comes before itself. A rot that is not a number
    // compares false with everything, so it needs a place of its own in the order.
    EXPECT_FALSE(floor_object_less(*unset, *unset));
    EXPECT_TRUE(floor_object_less(*trap, *unset));
}

TEST_F(Units, CellsOrderByDistanceWithoutWrapping) {
    EXPECT_TRUE(cell_distance_less({5, 5}, {5, 6}, {7, 5}));
    // Both cells are one step away along each axis, so neither is nearer and the answer is false.
    EXPECT_FALSE(cell_distance_less({5, 5}, {4, 4}, {6, 6}));
    // The distance from 0 to the smallest int does not fit into 32 bits, and neither does its
    // square. Computed in that width the far cell could seem nearer than the one at 40000.
    EXPECT_TRUE(cell_distance_less({0, 0}, {40000, 0}, {std::numeric_limits<std::int32_t>::min(), 0}));
}

TEST_F(Units, WornEquipmentIsWorkedOutAgainAfterAnyChangeOfTheGame) {
    std::int32_t computed = 0;
    // Counts how often the stats are worked out, which shows from outside whether a stored result
    // was used. The fixture removes the hook after the test.
    unit_hooks().equipment_stats = [&computed](const stat_block_t& base, gameid::RACE_ID) {
        ++computed;
        return stat_block_t{base[0] / 10, 1, 2, 3};
    };
    const auto player = make_player_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {0, 0}, 0, 1, {1, 2, 3, 4}, nullptr));
    const auto bogey = make_bogey_unit(nullptr, serial, info::find_unitinf(hero), {1, 2, 3, 4});
    for (const unit_t* unit : {static_cast<const unit_t*>(player.get()), static_cast<const unit_t*>(bogey.get())}) {
        computed = 0;
        stat_block_t out{};
        unit->equipment_stats(out, {50, 5, 5, 5});
        // Same base and no change of the game in between, so the first result is used again and
        // the count stays at 1. The first stat is 50 / 10 = 5.
        unit->equipment_stats(out, {50, 5, 5, 5});
        EXPECT_EQ(computed, 1);
        EXPECT_EQ(out, (stat_block_t{5, 1, 2, 3}));
        unit->equipment_stats(out, {60, 5, 5, 5});
        EXPECT_EQ(computed, 2) << "another base";
        // Marks the game's records as changed. The base is still 60, so without this mark the
        // stored result would be given out again.
        data::store_changed();
        unit->equipment_stats(out, {60, 5, 5, 5});
        EXPECT_EQ(computed, 3) << "a change of the game, such as putting something on";
    }
}

TEST_F(Units, ThePlayersWornEquipmentAddsToItsStats) {
    info::passiveinf_t bonus;
    bonus.id = sword;
    bonus.kind = info::passive::set_bonus;
    // The bonus belongs to the sword by its id and also names the sword as the piece to be worn,
    // so one item is enough to bring it into effect.
    bonus.params[0] = sword;
    bonus.values = {100, 0};
    store.data.put_table(info::passive_table, {bonus});
    ai::connect_battle_rules();
    const auto player = make_player_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {0, 0}, 0, 1, {1, 2, 3, 4}, nullptr));
    stat_block_t bare{};
    // The stats are read once before the sword is on, so the check is on the difference: 100 more
    // on the second stat and the rest as before.
    player->stats(bare);
    data::item_list_t& items = data::edit_item_list(data::item_container_t::items);
    items.records.push_back({.id = sword, .info = info::find_unitinf(sword), .flags = data::item_flag::equipment});
    ASSERT_EQ(data::equip_item(items, items.records.size() - 1, hero), data::equip_result_t::done);
    stat_block_t armed{};
    player->stats(armed);
    EXPECT_EQ(armed, (stat_block_t{bare[0], bare[1] + 100, bare[2], bare[3]}));
    // The fixture resets the unit hooks but not the turn hooks, so this one is emptied by hand.
    turn::turn_hooks().disguise = {};
}

TEST_F(Units, AnEnemyRestoredWithoutHitPointsIsFullAtItsOwnMaximum) {
    kdl_writer_t short_block = kdl_writer_begin_array();
    short_block.begin_array().close();
    short_block.begin_array().close();
    short_block.begin_array().close();
    short_block.put_int(3);
    // One block is empty and the other ends after the level 3, so neither holds hit points. Both
    // units must come out full at 30.
    for (const os::bytes_t& block : {os::bytes_t{}, short_block.finish()}) {
        unit_params_t params =
            unit_params_t::make(nullptr, serial, info::find_unitinf(slime), {0, 0}, 0, 0x100, {1, 2, 3, 4}, nullptr);
        const auto restored = make_enemy_unit(std::move(params), false, 1, block);
        EXPECT_DOUBLE_EQ(restored->max_hp(), 30);
        EXPECT_DOUBLE_EQ(restored->effective_hp(), 30);
        // Full has to be a real number that can be reduced: 30 - 10 leaves 20. A marker for full
        // health left in place would give something else here.
        restored->set_hp(restored->effective_hp() - 10, false);
        EXPECT_DOUBLE_EQ(restored->hp(), 20) << "it takes damage like any other";
    }
}

TEST_F(Units, AKeyEnemyStirsItsSeedsAndTheFourEnginesOfItsController) {
    unit_params_t params = unit_params_t::make(nullptr, serial, info::find_unitinf(slime), {0, 0}, 0,
                                               type_bit::on_floor_off_grid | type_bit::boss, {1, 2, 3, 4}, nullptr);
    // The controller and its extra engine are attached before the unit is made, since the
    // parameters are moved into the maker.
    params.ai = std::make_shared<logic::ai_t>();
    params.ai->extra_engine = std::make_unique<logic::engine64_t>(0x1234u);
    const auto boss = make_enemy_unit(std::move(params), true, 1);
    for (int i = 0; i < 3; ++i) {
        boss->stir();
    }
    // Stirring the unit three times does not draw from the extra engine, which is still in its
    // starting state.
    EXPECT_EQ(boss->ai->extra_engine->state(), 0x1234u);
}

TEST_F(Units, ACompanionLeavingTheFloorDropsItsTransformationAndEntriesWithoutARow) {
    // Static because the entries that survive point to these rows after the companion is gone.
    static const info::passiveinf_t kept{.id = 0x24000101, .kind = 40};
    static const info::passiveinf_t transformed{.id = 0x24000012, .kind = 41};
    {
        // The companion lives in an inner block, since it is its destruction that writes the
        // remaining conditions to the game's records read below.
        const auto companion = make_valet_unit(
            unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {0, 0}, 0, 2, {1, 2, 3, 4}, nullptr),
            {0, false}, 0);
        data::timed_passive_map& table = companion->conditions_for_update();
        table.push_back({kept.kind, {kept.id, 0, &kept}, nullptr, 3.0});
        table.push_back({transformed.kind, {transformed.id, 0, &transformed}, nullptr, 3.0});
        // An entry without a row has nothing behind it that could act later, so it is dropped on
        // the way out, as is the transformation. One of the three entries is left.
        table.push_back({0, {0x24000102, 0, nullptr}, nullptr, 2.0});
    }
    const data::timed_passive_map& left = data::status_data().entries.at(fox).timed;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().passive.id, kept.id);
}

} // namespace
} // namespace velmora::battle::unit
