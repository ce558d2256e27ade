/*
 * Checks hooks that the battle wiring puts into logic::use_hooks: finding a free cell, reading the
 * floor's mode, deciding who may use a skill and aiming a throw. The fixture builds a real system
 * with a floor and a player, and each test makes that system current before it calls a hook. The
 * hook tables are shared state, so they are emptied before the set-up and again after the fixture
 * has released the system.
 */
#include "battle/system/wiring_use_rules.h"

#include "battle/act/action.h"
#include "battle/kinds/kind_services.h"
#include "battle/resolve/hooks.h"
#include "battle/support/act_facade.h"
#include "battle/support/party_makers.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kind_services.h"
#include "battle/system/wiring_resolution.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

enum : std::int32_t { hero = 0x103, imp = 0x100, statue };
constexpr gameid::SKILL_ID bite = 0x10000201;

/// The player at (4, 4) of a plain room of 10 x 8 cells, with the use services connected as at start-up.
class UseServices : public testing::Test {
protected:
    UseServices() {
        store.data.put_table(
            info::unit_table,
            {{.id = imp, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = statue,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {40, 5, 5, 5}},
              .flags = {info::unit_flag_t::inanimate}},
             {.id = hero, .race_kind = 10, .kind = info::unit_kind_t::unit, .size = 1}});
        store.data.put_table(info::skill_table, {info::skillinf_t{.id = bite, .kind = 2}});
        // Has to come before the hooks are set and connected below, since it would wipe them.
        reset_hooks();
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(system->floor_slot());
        // The fatal ASSERT form returns from the function, which GoogleTest does not allow in a
        // constructor, so a failed build is reported without stopping here. The floor is built
        // before the player is put on it.
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        player = test::party_makers_t{*system, serial}.player(hero, {4, 4});
        connect_kind_services();
        connect_resolution_floor();
        connect_use_services();
    }
    ~UseServices() override {
        // The current system is set through a plain pointer, so it is cleared before the release;
        // otherwise it would still point at a destroyed system.
        system_t::set_current(nullptr);
        system.reset();
        reset_hooks();
    }

    static void reset_hooks() {
        scene_hooks() = {};
        unit::unit_hooks() = {};
        kinds::kind_services() = {};
        logic::use_hooks() = {};
    }

    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t race, math::point_t at) {
        return test::party_makers_t{*system, serial}.enemy(race, at, 0);
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
};

TEST_F(UseServices, AMadeUnitLandsOnTheFirstFreeCellAroundTheOrigin) {
    system_t::set_current(system.get());
    const std::shared_ptr<main_t> run = make_main(*system);
    const info::unitinf_t& record = *info::find_unitinf(imp);
    // Starts outside the room, so a matching result must have been written by the hook.
    math::point_t found{-1, -1};
    ASSERT_TRUE(logic::use_hooks().find_free_cell_near(*run, record, {6, 4}, 0, found));
    EXPECT_EQ(found, (math::point_t{6, 4})) << "a free origin is taken as it is";

    // The player stands on the origin: the spiral goes on to a free neighbour.
    ASSERT_TRUE(logic::use_hooks().find_free_cell_near(*run, record, {4, 4}, 0, found));
    // Together the three checks accept any of the eight cells around (4, 4), with x and y from 3
    // to 5, and leave open which neighbour the spiral tries first.
    EXPECT_NE(found, (math::point_t{4, 4}));
    EXPECT_LE(std::abs(found.x - 4), 1);
    EXPECT_LE(std::abs(found.y - 4), 1);
}

TEST_F(UseServices, TheFloorsModeAndWhoMayUseASkillComeFromTheBattle) {
    system_t::set_current(system.get());
    const std::shared_ptr<main_t> run = make_main(*system);
    // The mode sits above the low 16 bits of the word: 0x00030000 >> 16 is 3.
    system->floor_context.state_word = 0x00030000;
    EXPECT_EQ(logic::use_hooks().mode_value(*run), 3);
    system->floor_context.state_word = 0;
    EXPECT_EQ(logic::use_hooks().mode_value(*run), 0);

    const info::skillinf_t& skill = *info::skill_table.find(bite);
    // Both units ask for the same skill and their records differ only in id and the inanimate
    // flag, so the refusal comes from the unit and not from the skill.
    auto imp_unit = enemy(imp, {6, 4});
    auto statue_unit = enemy(statue, {7, 4});
    EXPECT_TRUE(logic::use_hooks().may_use_skill(*imp_unit, skill, 0));
    EXPECT_FALSE(logic::use_hooks().may_use_skill(*statue_unit, skill, 0)) << "a fixed object never acts";
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

TEST_F(UseServices, AThrownItemIsAimedAtTheNearestCellOfTheFocus) {
    system_t::set_current(system.get());
    auto order = act::make_act_action(act::user_t(*player, false, false, 0), 0, false, nullptr, 0, {}, 0);
    struct row_t {
        math::rect_t focus;
        // The aim is expected as the cell's own coordinates and not as its centre: (7, 2) rather
        // than (7.5, 2.5).
        math::vec2_t aim;
    };
    // From (4, 4): a one-cell focus is its cell; of a wider one, the cell in the thrower's row nearest to it.
    for (const row_t row : {row_t{{7, 2, 8, 3}, {7, 2}}, row_t{{5, 3, 7, 5}, {5, 4}}, row_t{{1, 4, 3, 6}, {2, 4}}}) {
        // The right and bottom edges lie outside the focus. {5, 3, 7, 5} covers columns 5 and 6
        // and rows 3 and 4, so in row 4 the nearest cell is (5, 4). {1, 4, 3, 6} covers columns 1
        // and 2, and seen from column 4 the nearest is (2, 4).
        order->use.focus = row.focus;
        EXPECT_EQ(logic::use_hooks().aim_point(*order, {4, 4}, {4.5f, 4.5f}, *player), row.aim)
            << row.focus.left << "," << row.focus.top;
    }
}

} // namespace
} // namespace velmora::battle
