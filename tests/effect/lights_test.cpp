/*
 * Drives effect lights and screen fades through the effect table and checks them on a 64 x 64 test
 * device. Spawned lights wait in a shared list until CLight::ApplyAll gives them device slots,
 * while CEffect::UpdateAll moves their intensity through fade-in, hold and fade-out. Fades are
 * updated the same way and then drawn with DrawGroup, so their strength is read back from pixels.
 * Timed tests begin with an update of 0 s, and later calls add to the elapsed time.
 */
#include "effect/lights.h"
#include "effect/screen_fade.h"
#include "effect/support/effect_fixtures.h"

#include <gmock/gmock.h>

#include <limits>

namespace test {
namespace {

using efEffect::CLight;
using efEffect::SpawnAutoLight;

class EffectLights : public effect_view_fixture_t {};

TEST_F(EffectLights, TakeTheFirstFreeDeviceLights) {
    // Slot 1 is taken straight on the device, not through the light list, so the spawned lights
    // must go by the device's own state and land in 2 and 3.
    device().set_light(1, gfx::light_t{.type = D3DLIGHT_DIRECTIONAL});
    device().enable_light(1, true);
    SpawnAutoLight({}, {1, 1, 1, 1}, 10, 0.05, 0.3, 0.2);
    SpawnAutoLight({}, {1, 0, 0, 1}, 10, 0.05, 0.3, 0.2);
    CLight::ApplyAll();
    ASSERT_EQ(CLight::List().size(), 2u);
    EXPECT_EQ(CLight::List().front()->index, 2);
    EXPECT_EQ(CLight::List().back()->index, 3);
    EXPECT_TRUE(device().light_enabled(3));
    EXPECT_FALSE(device().light_enabled(0));
}

TEST_F(EffectLights, WaitWhileEveryDeviceLightIsTaken) {
    // Light 0 stays off here, yet the spawned light has to wait with index -1: slot 0 is not
    // handed out.
    for (unsigned index = 1; index < gfx::light_count; ++index) {
        device().enable_light(index, true);
    }
    SpawnAutoLight({}, {1, 1, 1, 1}, 10, 0.05, 0.3, 0.2);
    CLight::ApplyAll();
    EXPECT_EQ(CLight::List().front()->index, -1);
    device().enable_light(5, false);
    CLight::ApplyAll();
    EXPECT_EQ(CLight::List().front()->index, 5);
}

TEST_F(EffectLights, FadeInHoldAndOut) {
    SpawnAutoLight({1, 2, 3}, {1, 1, 1, 1}, 10, 0.05, 0.3, 0.2);
    CLight* light = CLight::List().front();
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.1);
    EXPECT_FLOAT_EQ(light->intensity, 1);
    EXPECT_FLOAT_EQ(light->light.range, 10 * 9.869605f);
    EXPECT_FLOAT_EQ(light->light.attenuation1, 6.2831855f / 100);
    CLight::ApplyAll();
    // Copied out because the light has left the list by the time the device slot is checked at the
    // end.
    const unsigned index = static_cast<unsigned>(light->index);
    EXPECT_EQ(device().light(index)->position, (math::vec3_t{1, 2, 3}));
    // At 0.36 s the controller hands over the fade-out, which starts in that frame.
    CEffect::UpdateAll(0.24);
    EXPECT_FALSE(light->ending);
    CEffect::UpdateAll(0.02);
    EXPECT_TRUE(light->ending);
    // The fade-out lasts 0.2 s and has run for 0.02 s, so a tenth is gone; 0.08 s later it is half
    // gone.
    EXPECT_NEAR(light->intensity, 0.9f, 1e-5f);
    CEffect::UpdateAll(0.08);
    EXPECT_NEAR(light->intensity, 0.5f, 1e-5f);
    CEffect::UpdateAll(0.15);
    EXPECT_TRUE(CLight::List().empty());
    EXPECT_FALSE(device().light_enabled(index));
    // The controller that timed the fade has to leave the table along with its light.
    EXPECT_EQ(CEffect::GroupCount(16), 0);
}

TEST_F(EffectLights, WithoutAFadeInALightNeverShines) {
    SpawnAutoLight({}, {1, 1, 1, 1}, 10, 0, 0.3, 0.2);
    CLight* light = CLight::List().front();
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.2);
    EXPECT_EQ(light->light.range, 0);
    EXPECT_EQ(light->light.attenuation0, std::numeric_limits<float>::max());
    // Its fade-out starts from nothing: it ends when the controller hands it over.
    CEffect::UpdateAll(0.11);
    EXPECT_TRUE(CLight::List().empty());
}

TEST_F(EffectLights, ClearingTakesTheLightsOffTheDevice) {
    SpawnAutoLight({}, {1, 1, 1, 1}, 10, 0.05, 0.3, 0.2);
    CLight::ApplyAll();
    const auto index = static_cast<unsigned>(CLight::List().front()->index);
    CEffect::ClearAll();
    EXPECT_TRUE(CLight::List().empty());
    EXPECT_FALSE(device().light_enabled(index));
}

class ScreenFades : public effect_view_fixture_t {};

TEST_F(ScreenFades, CoverTheScreenInThreeSteps) {
    const CEffect::handle_t fade = efEffect::SpawnScreenFade(0xff000000, 1.5, 0.333, 0.666)->Handle();
    CEffect::UpdateAll(0);
    // Seconds are increments, so the samples fall at 0.25, 0.7, 1.0 and 1.25 s. The fade-in ends
    // at 0.333 x 1.5 = 0.4995 s, which gives 0.25 / 0.4995 x 255 = 128 for the first.
    const std::pair<double, std::uint32_t> steps[] = {{0.25, 128}, {0.45, 255}, {0.3, 255}, {0.25, 127}};
    for (const auto& [seconds, alpha] : steps) {
        CEffect::UpdateAll(seconds);
        ASSERT_TRUE(fade);
        clear(0xffffffff);
        CEffect::DrawGroup(8, 1);
        // Black at that opacity over white.
        EXPECT_NEAR(gfx::red_of(pixel(10, 50)), 255 - alpha, 3) << seconds;
    }
    keep_screenshot("screen_fade");
    CEffect::UpdateAll(0.3);
    EXPECT_FALSE(fade);
}

TEST_F(ScreenFades, DarkenHalves) {
    auto* fade = efEffect::SpawnScreenFade(0xff808080, 1.5, 0, 1);
    fade->blendMode = efEffect::CScreenFade::blend_darken;
    CEffect::UpdateAll(0);
    // With no fade-in and a hold up to the end, the fade is at full strength here, so white drops
    // to about half.
    CEffect::UpdateAll(0.5);
    clear(0xffffffff);
    CEffect::DrawGroup(8, 1);
    EXPECT_NEAR(gfx::green_of(pixel(32, 32)), 127, 2);
}

TEST_F(ScreenFades, AFieldFadeWaitsOutItsDelay) {
    // Nothing to wait for and nothing to run makes no effect, so a caller has to test for null
    // before taking a handle.
    EXPECT_EQ(efEffect::SpawnFieldFade(0, 0, 0), nullptr);
    const CEffect::handle_t waiting = efEffect::SpawnFieldFade(0, 0, 0.5)->Handle();
    const CEffect::handle_t running = efEffect::SpawnFieldFade(1, 0, 0)->Handle();
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.4);
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(running);
    // At 0.6 s the 0.5 s delay is over, and a fade of zero length ends with it. The other one runs
    // for 1 s and is gone at 1.1 s.
    CEffect::UpdateAll(0.2);
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(running);
    CEffect::UpdateAll(0.5);
    EXPECT_FALSE(running);
}

} // namespace
} // namespace test
