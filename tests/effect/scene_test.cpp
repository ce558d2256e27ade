/*
 * Checks the ambient scene: SetSceneInfo writes shared settings, CSceneMgr::Exec starts the one
 * scene from them, and CEffect::UpdateAll then spawns and moves its particles. Settings and camera
 * are process-wide, so both fixtures put them back to defaults when a test ends. The last test
 * draws the scene and checks that the main view is left as it was.
 */
#include "device/d3d/app.h"
#include "effect/billboard.h"
#include "effect/scene_mgr.h"
#include "effect/support/effect_fixtures.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace test {
namespace {

class AmbientScene : public effect_state_t {
protected:
    // Runs before the base destructor, which clears the effects themselves.
    ~AmbientScene() override {
        GetSceneInfo() = {};
        GetSceneCamera() = {};
    }
};

TEST_F(AmbientScene, EachKindHasItsAreaAndTexture) {
    struct case_t {
        std::int32_t mode;
        const char* texture;
        math::vec4_t area;
        const char* kept;
    };
    // Marker values: kind 7 keeps the area it finds, so its case has to come first, before another
    // kind overwrites them.
    GetSceneInfo().area = {1, 2, 3, 4};
    const case_t cases[] = {
        {7, "", {1, 2, 3, 4}, "ball_02"},           {1, "", {50, 20, 50, -20}, "firefly"},
        {1, "*moth", {50, 20, 50, -20}, "firefly"}, {0, "snow", {50, 50, 50, -50}, "snow"},
        {4, "", {50, 50, 50, -50}, "ball_02"},
    };
    for (const auto& c : cases) {
        // An empty name and one starting with an asterisk both give the kind's default texture; a
        // plain name such as "snow" is kept.
        SetSceneInfo(c.mode, 1, 1, 1, c.texture);
        EXPECT_EQ(GetSceneInfo().area, c.area) << c.mode;
        EXPECT_EQ(GetSceneInfo().texture, c.kept) << c.mode;
    }
}

TEST_F(AmbientScene, ScriptNumbersAreBounded) {
    // Density is capped at 100, and NaN becomes 0. A speed of zero is replaced by a nonzero one
    // that keeps its sign, so 0 ends above zero and -0.0 below.
    SetSceneInfo(0, 0, 1, 1e12, "");
    EXPECT_EQ(GetSceneInfo().density, 100);
    EXPECT_GT(GetSceneInfo().speed, 0);
    SetSceneInfo(0, -0.0f, 1, std::numeric_limits<double>::quiet_NaN(), "");
    EXPECT_EQ(GetSceneInfo().density, 0);
    EXPECT_LT(GetSceneInfo().speed, 0);
    // A still scene (speed 0) still lets its particles end.
    SetSceneInfo(0, 0, 1, 100, "");
    CSceneMgr::Exec(false);
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.1);
    auto* scene = CSceneMgr::Get();
    ASSERT_FALSE(scene->particles.empty());
    EXPECT_LE(scene->particles.size(), CSceneMgr::max_spawns_per_step);
    for (const auto& particle : scene->particles) {
        // A speed of exactly 0 could make lifetimes or positions infinite or NaN, which these
        // checks rule out.
        EXPECT_TRUE(std::isfinite(particle->lifetime));
        EXPECT_TRUE(std::isfinite(particle->current.pos.y));
    }
}

TEST_F(AmbientScene, ParticlesComeAtTheirKindsPace) {
    SetSceneInfo(0, 1, 1, 1, "");
    CSceneMgr::Exec(false);
    CEffect::UpdateAll(0);
    // trunc(0.04 / 0.05) is 0, so the first particle is not due yet.
    CEffect::UpdateAll(0.04);
    EXPECT_EQ(CSceneMgr::Get()->LiveParticles(), 0u);
    // trunc(0.16 / 0.05) - trunc(0.04 / 0.05)
    CEffect::UpdateAll(0.12);
    EXPECT_EQ(CSceneMgr::Get()->LiveParticles(), 3u);
    // An inactive scene stands still.
    CSceneMgr::Get()->active = false;
    // If the scene were active, this second would bring trunc(1.16 / 0.05) - 3 = 20 more
    // particles.
    CEffect::UpdateAll(1);
    EXPECT_EQ(CSceneMgr::Get()->LiveParticles(), 3u);
}

TEST_F(AmbientScene, APreRunSpreadsParticlesWithoutAgeingTheScene) {
    SetSceneInfo(3, 1, 1, 1, "");
    CSceneMgr::Exec(true);
    // The pre-run fills the scene before any update of the table, while elapsed still reads 0.
    EXPECT_GT(CSceneMgr::Get()->LiveParticles(), 0u);
    EXPECT_EQ(CSceneMgr::Get()->elapsed, 0);
    EXPECT_EQ(CSceneMgr::Get()->updateMask, 0x80000000u);
    CSceneMgr::Release();
    EXPECT_EQ(CSceneMgr::Get(), nullptr);
    EXPECT_EQ(CEffect::GroupCount(5), 0);
}

TEST_F(AmbientScene, TheCameraTurnsOrJumps) {
    auto& camera = GetSceneCamera();
    // Angles are given in degrees and kept in radians. A turn starts from the angles the camera
    // had, here zero.
    camera.Turn(2, 90, 0, 0);
    EXPECT_EQ(camera.from, (math::vec3_t{}));
    EXPECT_NEAR(camera.to.x, math::pi / 2, 1e-6f);
    EXPECT_EQ(camera.duration, 2);
    // With a duration of 0 there is nothing to blend, so the start is set equal to the target.
    camera.Turn(0, 45, 10, 0);
    EXPECT_EQ(camera.from, camera.to);
    EXPECT_NEAR(camera.to.y, 10 * 0.017453292f, 1e-7f);
}

class AmbientSceneView : public effect_view_fixture_t {
protected:
    // Writes the white picture that the texture name "dot" refers to; it has to exist before the
    // scene draws.
    void paint_particles() const { write_picture("bmp/effect/dot.png", gfx::image_t({4, 4}, 0xffffffff)); }
    ~AmbientSceneView() override {
        GetSceneInfo() = {};
        GetSceneCamera() = {};
    }
};

TEST_F(AmbientSceneView, DrawsUnderItsOwnCameraAndLeavesTheViewAlone) {
    paint_particles();
    SetSceneInfo(1, 1, 4, 10, "dot");
    CSceneMgr::Exec(true);
    // Taken before drawing, so that the comparison afterwards shows whether the scene put the main
    // camera back.
    const auto eye = D3D_App().kept.eye;
    clear();
    CEffect::UpdateAll(0);
    CEffect::DrawGroup(5, 0x80000000);
    keep_screenshot("ambient_scene");
    EXPECT_GT(lit_pixels(), 20);
    EXPECT_EQ(D3D_App().kept.eye, eye);
    // Passes of other masks leave it out.
    clear();
    CEffect::DrawGroup(5, 1);
    EXPECT_EQ(lit_pixels(), 0);
}

} // namespace
} // namespace test
