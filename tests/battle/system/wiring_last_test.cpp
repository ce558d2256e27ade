/*
 * Checks the two hooks that connect_last_hooks fills: the level effect, reached through the turn
 * hooks, and the bogey lookup, reached through the strike hooks. The fixture loads a small unit
 * table, installs a test facade factory and connects the hooks before each test body runs. The
 * tests then call through the hook accessors, as a caller in the game would, and compare the
 * answer with the state of the unit or system.
 */
#include "battle/logic/strike.h"
#include "battle/support/act_facade.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_last.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using info::unit_kind_t;

enum : std::int32_t { crab = 0x100, hero = 10, pursuer = 20 };

class WiringLast : public testing::Test {
protected:
    WiringLast() {
        store.data.put_table(
            info::unit_table,
            {{.id = crab, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
             {.id = hero, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = pursuer, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}}});
        // Reset first, then set the factory: in the other order the reset would wipe it.
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        connect_last_hooks();
    }

    // These hooks and the current system are reached through static access and outlast the
    // fixture, so they are emptied here to keep one test's wiring out of the next.
    ~WiringLast() override {
        turn::turn_hooks().level_effect = {};
        logic::strike_hooks().bogey = {};
        scene_hooks() = {};
        system_t::set_current(nullptr);
    }

    test::fresh_store_t store;
};

// The level-up condition raises the unit's level by one and tells the turn the level it has now.
TEST_F(WiringLast, TheLevelEffectRaisesTheUnitsLevel) {
    const auto system = pre_shared::make<system_t>(false, true);
    std::int32_t& serial = system->unit_serial();
    const auto enemy = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(crab),
                                                                       {2, 2}, 2, 0x100, {1, 2, 3, 4}, nullptr),
                                             true, 3);
    ASSERT_TRUE(enemy);
    // Read beforehand so the checks are relative: a unit starting at level 3 must end at 4 and
    // report 4.
    const std::int32_t before = enemy->level();
    const turn::turn_hooks_t::level_change_t raised = turn::turn_hooks().level_effect(*enemy, 1);
    EXPECT_TRUE(raised.changed);
    EXPECT_EQ(enemy->level(), before + 1);
    EXPECT_EQ(raised.level, before + 1);
}

// A cover by the other hero names the battle's bogey; without a battle, or before the bogey came, there is none.
TEST_F(WiringLast, TheCoveringBogeyIsTheBattles) {
    EXPECT_EQ(logic::strike_hooks().bogey(), nullptr);
    const auto system = pre_shared::make<system_t>(false, true);
    system_t::set_current(system.get());
    // A system is current now, but set_bogey has not run, so this covers the second empty case.
    EXPECT_EQ(logic::strike_hooks().bogey(), nullptr);
    const auto bogey =
        unit::make_bogey_unit(system.get(), system->unit_serial(), info::find_unitinf(pursuer), system->seeds);
    ASSERT_TRUE(bogey);
    system->set_bogey(bogey);
    // Compares addresses, so an equal copy of the unit would fail.
    EXPECT_EQ(logic::strike_hooks().bogey(), bogey.get());
}

} // namespace
} // namespace velmora::battle
