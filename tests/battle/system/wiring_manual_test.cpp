// The manual that the floor run opens on F2, from the HUD of the scene's stage.

#include "battle/support/stage_scene_fixture.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_manual.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

class ManualLink : public test::stage_scene_test_t {
protected:
    ManualLink() : stage_scene_test_t(&connect_battle_manual) {}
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
