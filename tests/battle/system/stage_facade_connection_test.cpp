// The battle scene played on the stage: the connection gives a new scene the stage's facade, its HUD and the stage's
// counted moves.

#include "battle/act/performance_builder.h"
#include "battle/system/connect_stage_facade.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "device/support/input_rig.h"
#include "interface/actor/steps.h"
#include "interface/actor/warp_executor.h"
#include "interface/stage_facade.h"
#include "scenario/state/hooks.h"
#include "store/support/store_fixture.h"
#include "stratum/cell.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::battle {
namespace {

TEST(StageFacadeConnection, ANewSceneGetsTheStageItsHudAndItsMoves) {
    test::fresh_store_t store;
    scene_hooks() = {};
    // Must come before the system is made, because a new scene takes its facade from the hooks.
    connect_stage_facade();
    {
        const auto system = pre_shared::make<system_t>(false, true);
        // The cast gives null for any other kind of facade, so the assertion below also proves
        // which one was made.
        auto* stage = dynamic_cast<Interface::stage_facade_t*>(&system->facade());
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(scene_hooks().cockpit);
        EXPECT_EQ(scene_hooks().cockpit(*system), &stage->cockpit());
        // The cast to the base makes both sides pointers to the same type, so the comparison is
        // about one object.
        EXPECT_EQ(&stage->cockpit().core(), static_cast<core::core_t*>(system.get()));
        EXPECT_TRUE(Interface::step_hooks().warp_executor);
        EXPECT_TRUE(Interface::warp_hooks().read);
        // The first call returns the stored function and the second runs it.
        EXPECT_FALSE(act::battle_fast_forward()());
    }
    // The system has gone with the block above, so the hooks are emptied only when no scene is
    // left to use them.
    scene_hooks() = {};
    Interface::step_hooks() = {};
    Interface::warp_hooks() = {};
    act::battle_fast_forward() = {};
}

// The floor's reveal redraws the floor map when the stage's reveal bit has changed since the last step.
TEST(StageFacadeConnection, TheFloorMapFollowsTheRevealBit) {
    test::fresh_store_t store;
    scene_hooks() = {};
    connect_stage_facade();
    {
        const auto system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(*system->stratum_ref().floor);
        ASSERT_TRUE(holder.build(nullptr, nullptr, stratum::plain_layout({12, 10})));
        auto* stage = dynamic_cast<Interface::stage_facade_t*>(&system->facade());
        ASSERT_NE(stage, nullptr);
        // Looks at the cells anew at each call. It would also be true for a floor without cells,
        // which is why the build is asserted first.
        const auto revealed = [&] {
            const auto& cells = system->floor()->map().cells;
            return std::ranges::all_of(
                cells, [](const auto& cell) { return (cell.flags & stratum::knowledge::revealed) != 0; });
        };
        EXPECT_FALSE(revealed());
        stage->stage().reveal_mask = 1;
        // Setting the mask changes only the stage; this call carries the change over to the
        // floor's cells. The same pair of steps with 0 takes the reveal away again.
        scene_hooks().reveal_floor(*system);
        EXPECT_TRUE(revealed());
        stage->stage().reveal_mask = 0;
        scene_hooks().reveal_floor(*system);
        EXPECT_FALSE(revealed());
    }
    scene_hooks() = {};
    Interface::step_hooks() = {};
    Interface::warp_hooks() = {};
    act::battle_fast_forward() = {};
    scenario::hooks().battle.skip_input_held = {};
}

// A story scene reads the battle's skip input only while there is a battle.
TEST(StageFacadeConnection, StoryScenesSkipWithTheBattlesSkipInput) {
    test::fresh_store_t store;
    test::input_rig_t input;
    scene_hooks() = {};
    connect_stage_facade();
    // The key is down from here on, so the false below comes from the lack of a current battle and
    // not from the input.
    window::inject_key(VK_RCONTROL, true);
    // An injected key counts only once the input has been polled, so each change of the key is
    // followed by a poll.
    ASSERT_EQ(input.poll(), S_OK);
    EXPECT_FALSE(scenario::hooks().battle.skip_input_held());
    {
        const auto system = pre_shared::make<system_t>(false, true);
        // Making the system is not enough: the skip input is read through the current one.
        system_t::set_current(system.get());
        window::inject_key(VK_RCONTROL, true);
        ASSERT_EQ(input.poll(), S_OK);
        EXPECT_TRUE(scenario::hooks().battle.skip_input_held());
        window::inject_key(VK_RCONTROL, false);
        ASSERT_EQ(input.poll(), S_OK);
        EXPECT_FALSE(scenario::hooks().battle.skip_input_held());
        // Taken back before the block ends, so that the current battle never points to a system
        // that is gone.
        system_t::set_current(nullptr);
    }
    scene_hooks() = {};
    Interface::step_hooks() = {};
    Interface::warp_hooks() = {};
    act::battle_fast_forward() = {};
    scenario::hooks().battle.skip_input_held = {};
}

} // namespace
} // namespace velmora::battle
