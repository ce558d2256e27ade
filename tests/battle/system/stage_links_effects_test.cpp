// The stage's effects connected to their owners: moves leave dust, the singly flash reaches the battle's screen, and
// table effects are timed and built from their records.

#include "battle/act/performance_builder.h"
#include "battle/system/connect_stage_facade.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/stage_links_effects.h"
#include "battle/system/system.h"
#include "data/support/data_folder.h"
#include "data/tables/presentation.h"
#include "interface/actor/steps.h"
#include "interface/actor/warp_executor.h"
#include "interface/singly.h"
#include "interface/stage_facade.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

// The hooks are process-wide and reached through free functions, so whatever SetUp connects would
// stay set for later tests in the same program. TearDown empties the singly and table effect hooks
// whole, but of the step hooks it resets dust_puff alone.
class StageEffectLinks : public ::testing::Test {
protected:
    void SetUp() override { connect_stage_effect_links(); }
    void TearDown() override {
        Interface::step_hooks().dust_puff = {};
        Interface::singly_hooks() = {};
        Interface::table_effect_hooks() = {};
    }
};

TEST_F(StageEffectLinks, EveryEffectHookIsSet) {
    EXPECT_TRUE(Interface::step_hooks().dust_puff);
    EXPECT_TRUE(Interface::singly_hooks().screen_flash);
    EXPECT_TRUE(Interface::table_effect_hooks().times);
    EXPECT_TRUE(Interface::table_effect_hooks().stage_effect);
}

TEST_F(StageEffectLinks, AnEffectWithoutARecordTakesNoTimeAndBuildsNothing) {
    const Interface::cell_area_t source{};
    // No table holds a record -7, and the lookup answers zeros instead of failing, so a caller can
    // add the times without checking for the record first.
    const auto times = Interface::table_effect_hooks().times(-7, source, {1.0f, 2.0f});
    EXPECT_EQ(times.travel, 0.0);
    EXPECT_EQ(times.first, 0.0);
    EXPECT_EQ(times.third, 0.0);
}

TEST_F(StageEffectLinks, ATableEffectIsTimedAndBuiltFromItsRecordOnTheStage) {
    test::fresh_store_t store;
    test::data_folder_t data;
    Interface::effectinf_t record;
    record.id = 5;
    record.effect_number = 12;
    record.flags = fld_flags_t<Interface::effect_flag_t, 0x08, 3>({Interface::effect_flag_t::travels});
    record.travel = 0.1;
    record.moments = {0.2, 0.3, 0.4};
    data.put_table(Interface::effect_table, {record});
    // Ten cells from the source's cell at 0.1 s a cell.
    const auto times = Interface::table_effect_hooks().times(5, {0, 0, 1, 1}, {10, 0});
    EXPECT_NEAR(times.travel, 1.0, 1e-6);
    // The moments count from the end of the travel: 10 cells at 0.1 s make 1.0 s, and the third
    // moment of 0.4 s brings it to 1.4 s.
    EXPECT_NEAR(times.third, 1.4, 1e-6);

    // The scene hooks are emptied and connected before the system is made, because the system's
    // facade comes from them.
    scene_hooks() = {};
    connect_stage_facade();
    {
        const auto system = pre_shared::make<system_t>(false, true);
        Interface::interface_t& facade = system->facade();
        // Calling the hook directly shows its bare answer, which is null for the missing record 6.
        // The facade's own stage_effect, asked for the same id further down, turns that into a
        // node, so its callers need no null check.
        auto& make = Interface::table_effect_hooks().stage_effect;
        EXPECT_NE(make(facade, 5, {{0, 0, 1, 1}}, 2, {{3, 0}}, {}, {}), nullptr);
        EXPECT_EQ(make(facade, 6, {{0, 0, 1, 1}}, 2, {{3, 0}}, {}, {}), nullptr) << "no record, nothing built";
        Interface::effect_source_t source{{0, 0, 1, 1}, 0, 0};
        EXPECT_NE(Interface::table_effect_hooks().action_effect(facade, 5, source, 2, {{3, 0}}, {}, nullptr, nullptr),
                  nullptr);
        EXPECT_NE(facade.stage_effect(6, {{0, 0, 1, 1}}, 2, {}, {}, {}), nullptr) << "the facade answers a dummy";
    }
    // The system's block has closed by now, so the scene is gone before the hooks it used are
    // emptied. The fixture's TearDown runs after this and covers its own hooks.
    scene_hooks() = {};
    Interface::step_hooks() = {};
    Interface::warp_hooks() = {};
    act::battle_fast_forward() = {};
}

TEST_F(StageEffectLinks, TheSinglyFlashWithoutABattleDoesNothing) {
    // The test means something only while no system is alive, so a leftover one stops it here. The
    // call after it has no expectation: returning normally is the whole result.
    ASSERT_EQ(system_t::current(), nullptr);
    Interface::singly_hooks().screen_flash(1.0, 0.3);
}

} // namespace
} // namespace velmora::battle
