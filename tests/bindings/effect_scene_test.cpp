/*
 * Runs script calls against the scene functions and checks both what the scripts get back and what
 * lands in the shared scene info and camera. Cases in a list run in order on that one state, so a
 * later line builds on the earlier ones. The fixture's destructor clears the state again for the
 * next test.
 */
#include "bindings/families.h"
#include "effect/effect.h"
#include "effect/scene_mgr.h"
#include "script/support/script_test_base.h"

namespace {

struct EffectSceneBindings : test::script_test_t {
    EffectSceneBindings() : script_test_t({bindings::bind_effect_scene}) {}
    ~EffectSceneBindings() override {
        CEffect::ClearAll();
        GetSceneInfo() = {};
        GetSceneCamera() = {};
    }
};

TEST_F(EffectSceneBindings, FlagsNeedAScene) {
    expect_results({
        {"_SceneSetActive(true) return _SceneIsActive(), _SceneIsVisible()", "false, false"},
        {"_SceneSetInfo(1, 1, 2, 3) _SceneExec(false) return _SceneIsActive(), _SceneIsVisible()", "true, true"},
        {"_SceneSetVisible(false) return _SceneIsVisible()", "false"},
        {"_SceneRelease() _SceneRelease() return _SceneIsActive()", "false"},
    });
}

TEST_F(EffectSceneBindings, TheTextureAndTheDepthMayBeLeftOut) {
    // Three numbers leave out the depth, which is then taken from the first: 10, 5, -5 gives {10,
    // 5, 10, -5}.
    expect_results({{"_SceneSetInfo(0, 1, 2, 3, 'snow')", ""}, {"_SceneSetArea(10, 5, -5)", ""}});
    EXPECT_EQ(GetSceneInfo().texture, "snow");
    EXPECT_EQ(GetSceneInfo().area, (math::vec4_t{10, 5, 10, -5}));
    expect_results({{"_SceneSetInfo(1, 1, 2, 3)", ""}, {"_SceneSetArea(10, 5, 7, -5)", ""}, {"_SceneSetFov()", ""}});
    EXPECT_EQ(GetSceneInfo().texture, "firefly");
    EXPECT_EQ(GetSceneInfo().area, (math::vec4_t{10, 5, 7, -5}));
    EXPECT_EQ(GetSceneCamera().fov, 0);
    expect_results({{"_SceneSetFov(90) _SceneSetCamera(2, 90, 0, 0)", ""}});
    // Scripts give degrees and the camera keeps radians, so 90 becomes pi / 2.
    EXPECT_NEAR(GetSceneCamera().fov, math::pi / 2, 1e-6f);
    EXPECT_EQ(GetSceneCamera().duration, 2);
}

} // namespace
