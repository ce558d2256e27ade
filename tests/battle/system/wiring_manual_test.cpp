// The manual that the floor run opens on F2, from the HUD of the scene's stage.

#include "battle/act/performance_builder.h"
#include "battle/system/connect_stage_facade.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_manual.h"
#include "interface/actor/steps.h"
#include "interface/actor/warp_executor.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

class ManualLink : public testing::Test {
protected:
    ManualLink() {
        scene_hooks() = {};
        connect_stage_facade();
        connect_battle_manual();
        system = pre_shared::make<system_t>(false, true);
    }
    ~ManualLink() override {
        system.reset();
        scene_hooks() = {};
        Interface::step_hooks() = {};
        Interface::warp_hooks() = {};
        act::battle_fast_forward() = {};
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
};

TEST_F(ManualLink, TheManualStaysOnTheSceneUntilItIsClosed) {
    const auto& open = scene_hooks().manual;
    ASSERT_TRUE(open) << "F2 reaches the HUD's manual";
    const std::size_t before = system->suiciders().size();
    const std::weak_ptr<void> manual = open(*system);
    EXPECT_FALSE(manual.expired()) << "the scene keeps it, and the floor run only watches it";
    EXPECT_EQ(system->suiciders().size(), before + 1);
    system->suiciders().clear();
    EXPECT_TRUE(manual.expired());

    scene_hooks().cockpit = {};
    EXPECT_FALSE(open(*system)) << "no HUD, no manual";
}

} // namespace
} // namespace velmora::battle
