// The stage asks the battle for a unit's record id and flag word.

#include "battle/act/performance_builder.h"
#include "battle/system/connect_stage_facade.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/stage_links_units.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "data/tables/unit.h"
#include "interface/actor/steps.h"
#include "interface/actor/warp_executor.h"
#include "interface/stage_facade.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

enum : std::int32_t { slime = 0x100 };

TEST(StageUnitLinks, TheStageOfANewSceneKnowsTheBattlesUnits) {
    test::fresh_store_t store;
    info::unitinf_t record{.id = slime, .kind = info::unit_kind_t::unit, .size = 1};
    // The two bytes differ so that their order shows: 0x0C + 0x04 * 256 gives 0x040C, while
    // swapped bytes would read 0x0C04.
    record.flags.bytes[0] = 0x0C;
    record.flags.bytes[1] = 0x04;
    store.data.put_table(info::unit_table, {record});
    // Both connections come before the system is made. Nothing sets battle_unit on the stage
    // afterwards, so a stage made earlier would fail the check on it below.
    scene_hooks() = {};
    connect_stage_facade();
    connect_stage_unit_links();
    {
        const auto system = pre_shared::make<system_t>(false, true);
        // The cast gives access to stage(). It yields null if the system was made with some other
        // facade, and the assertion then ends the test before the pointer is used.
        auto* stage = dynamic_cast<Interface::stage_facade_t*>(&system->facade());
        ASSERT_NE(stage, nullptr);
        const auto& battle_unit = stage->stage().hooks.battle_unit;
        ASSERT_TRUE(battle_unit);
        const auto enemy = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), system->unit_serial(),
                                                                           info::find_unitinf(slime), {4, 4}, 0, 0x100,
                                                                           {5, 6, 7, 8}, nullptr),
                                                 true, 1);
        // The id is read from the unit itself, and the unit must be added to the system before the
        // stage's hook can find it.
        const gameid::UNIT_ID id = enemy->id();
        system->add_unit(enemy);
        const auto seen = battle_unit(id);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->first, slime);
        EXPECT_EQ(seen->second, 0x040Cu) << "both low flag bytes, the second above the first";
        // An id that belongs to no unit gives an empty optional, so a caller can tell a missing
        // unit from one whose flag word is 0.
        EXPECT_EQ(battle_unit(id + 100), std::nullopt);
    }
    scene_hooks() = {};
    Interface::step_hooks() = {};
    Interface::warp_hooks() = {};
    act::battle_fast_forward() = {};
}

} // namespace
} // namespace velmora::battle
