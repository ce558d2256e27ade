/*
 * Checks the time curves, the track functions that turn an age into a position, size or alpha, the
 * random helpers and the effect camera. Most track calls pass a start value, an age, a life and an
 * easing, then the vectors that shape the path. The camera tests work on the one object that
 * GetEffectCamera returns, first by evaluating its keys directly, then by stepping it, and at last
 * through CEffect::UpdateAll.
 */
#include "data/random/draws.h"
#include "effect/effect_camera.h"
#include "effect/random.h"
#include "effect/support/effect_fixtures.h"
#include "effect/tracks.h"
#include "effect/view.h"

#include <gmock/gmock.h>

namespace test {
namespace {

TEST(Easing, CurvesGiveTheirShapes) {
    struct case_t {
        ease_fn ease;
        double t;
        float value;
    };
    // The inputs are picked where a curve peaks or comes out round: |sin(1.5 pi)| is 1, and the
    // sixteenth root of 1/65536 is 0.5.
    const case_t cases[] = {
        {EaseLinear, 0.25, 0.25f},       {EaseSinQuarter, 1, 1},    {EaseSinHalf, 0.5, 1},
        {EaseAbsSinHalf, 1.5, 1},        {EaseAbsSinFull, 0.75, 1}, {EaseAbsSinDouble, 0.125, 1},
        {EaseSqrt, 0.25, 0.5f},          {EaseRoot4, 0.0625, 0.5f}, {EaseRoot8, 0.00390625, 0.5f},
        {EaseRoot16, 1.0 / 65536, 0.5f}, {EaseSquare, 0.5, 0.25f},  {EaseCube, 0.5, 0.125f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.ease(c.t), c.value, 1e-6f) << c.t;
    }
}

TEST(Easing, FlickerIsEitherNothingOrItsTime) {
    int zeros = 0;
    for (int i = 0; i < 200; ++i) {
        const float value = EaseFlicker(0.5);
        EXPECT_TRUE(value == 0 || value == 0.5f);
        zeros += value == 0 ? 1 : 0;
    }
    // The draws are random, so the bounds are wide: an even chance gives about 100 zeros in 200,
    // with a spread of about 7.
    EXPECT_GT(zeros, 50);
    EXPECT_LT(zeros, 150);
}

TEST(Tracks, MoveFadeAndInterpolate) {
    math::vec3_t position;
    // Age 1 of 4 is a quarter of the way to (8, 4, 0).
    TrackLerp<math::vec3_t>(position, {0, 0, 0}, 1, 4, EaseLinear, {8, 4, 0}, {});
    EXPECT_EQ(position, (math::vec3_t{2, 1, 0}));
    // Here the vector is a speed, not an end point: 1 + 3 * 2 = 7, whatever part of the life of 10
    // has passed.
    TrackLinearMove<math::vec3_t>(position, {1, 0, 0}, 2, 10, EaseLinear, {3, 0, 0}, {});
    EXPECT_EQ(position, (math::vec3_t{7, 0, 0}));
    // Speed and acceleration add up: x is 1 * 2, and y is half of -2 times 2 squared, which is -4.
    TrackBallistic(position, {}, 2, 10, EaseLinear, {1, 0, 0}, {0, -2, 0});
    EXPECT_EQ(position, (math::vec3_t{2, -4, 0}));
    // A fade in until 25 % of the life, held until 50 %, out until the end.
    const std::pair<double, float> fades[] = {{0.5, 0.5f}, {1.5, 1}, {3, 0.5f}, {4, 0}};
    // With a life of 4, age 0.5 is 12.5 %, halfway through the fade in; age 3 is 75 %, halfway
    // through the fade out.
    for (const auto& [age, factor] : fades) {
        float alpha = 0;
        TrackFade(alpha, 0.8f, age, 4, EaseLinear, 0.25f, 0.5f);
        EXPECT_NEAR(alpha, 0.8f * factor, 1e-6f) << age;
    }
    // The bounds at the very ends divide by nothing.
    float alpha = 0;
    TrackFade(alpha, 1, 1, 1, EaseLinear, 0, 1);
    EXPECT_EQ(alpha, 0);
}

TEST(Tracks, ShapedPathsEndWhereTheySay) {
    math::vec3_t p;
    TrackHop(p, {0, 0, 0}, 1, 1, EaseLinear, {10, 4, 0}, {});
    EXPECT_NEAR(p.x, 10, 1e-5f);
    EXPECT_NEAR(p.y, 0, 1e-5f);
    // The y of the vector is a peak height, not an end: it is reached at a quarter of the life,
    // and y is back at 0 at the end.
    TrackHop(p, {0, 0, 0}, 0.25, 1, EaseLinear, {10, 4, 0}, {});
    EXPECT_NEAR(p.y, 4, 1e-5f);
    // A null easing is accepted and acts as linear here: x and z are halfway, while y is at its
    // full height.
    TrackHump(p, {0, 0, 0}, 0.5, 1, nullptr, {4, 6, 8}, {});
    EXPECT_EQ(p, (math::vec3_t{2, 6, 4}));
    // An arc lands on its target and says when it has gone below ground.
    EXPECT_TRUE(TrackArc(p, {0, 1, 0}, 0.5, 1, nullptr, {4, 1, 0}, {0, 2, 0}));
    // Start and target both lie at y = 1, and the height of 2 is added in the middle.
    EXPECT_EQ(p, (math::vec3_t{2, 3, 0}));
    EXPECT_FALSE(TrackArc(p, {0, 1, 0}, 1, 1, nullptr, {4, -1, 0}, {0, 2, 0}));
    math::vec3_t orbit;
    // The first component is the angle reached at the end and the third the radius: a quarter turn
    // at radius 2 puts the point 2 along z from the centre (1, 1, 1).
    TrackOrbit(orbit, {1, 1, 1}, 1, 1, EaseLinear, {0, 0, 0}, {math::pi / 2, 0, 2});
    EXPECT_NEAR(orbit.x, 1, 1e-5f);
    EXPECT_NEAR(orbit.z, 3, 1e-5f);
    math::vec2_t size;
    TrackGrowFlicker(size, {}, 0.6, 1, nullptr, {2, 2}, {});
    EXPECT_NEAR(size.x, 2, 1e-5f);
    EXPECT_EQ(size.y, 2);
    TrackPetalFall(p, {0, 10, 0}, 0.6, 1, nullptr, {0, 8, 0}, {0, 0, 0});
    EXPECT_EQ(p, (math::vec3_t{0, 0, 0}));
}

TEST(EffectRandom, BoundsInEitherOrder) {
    const auto before = velmora::global_xorshift128().state();
    EXPECT_EQ(RandomBetween(3, 3), 3);
    // Equal bounds return without a draw, so the shared random sequence does not advance.
    EXPECT_EQ(velmora::global_xorshift128().state(), before);
    for (int i = 0; i < 100; ++i) {
        const double value = RandomBetween(5, 1);
        EXPECT_GE(value, 1);
        EXPECT_LT(value, 5);
        EXPECT_NEAR(length(RandomDirection()), 1, 1e-5f);
    }
}

class EffectCameraPath : public effect_state_t {
protected:
    // The states differ in nothing but distance, so one float shows how far between two keys the
    // camera is.
    static camera_state_t at_distance(float distance) {
        camera_state_t state;
        state.set_angles(0, 0, distance);
        return state;
    }
};

TEST_F(EffectCameraPath, KeysAreFollowedAndTheEndHolds) {
    auto& camera = GetEffectCamera();
    camera.keys = {{0, at_distance(10)}, {0.5, at_distance(20)}, {1, at_distance(40)}};
    camera_state_t state;
    // Time 0.25 lies halfway between the keys at 0 and 0.5, hence 15; 0.75 lies halfway between 20
    // and 40.
    EvaluateCameraKeys(camera, state, 0.25);
    EXPECT_FLOAT_EQ(state.distance(), 15);
    EvaluateCameraKeys(camera, state, 0.75);
    EXPECT_FLOAT_EQ(state.distance(), 30);
    // Past the last key the camera stays at it.
    EvaluateCameraKeys(camera, state, 3);
    EXPECT_FLOAT_EQ(state.distance(), 40);
    // Before the first key, the first one holds.
    EvaluateCameraKeys(camera, state, -1);
    EXPECT_FLOAT_EQ(state.distance(), 10);
}

TEST_F(EffectCameraPath, APathStopsAtItsEndWhateverItsCurve) {
    auto& camera = GetEffectCamera();
    camera.keys = {{0, at_distance(10)}, {1, at_distance(40)}};
    camera.duration = 1;
    // This curve overshoots. At 0.2 it gives 0.6, so the distance is 10 + 0.6 * 30 = 28; at 0.4 it
    // gives 1.2, which must end at the last key instead of going past 40.
    camera.easing = [](double t) { return static_cast<float>(t * 3); };
    StepEffectCamera(0.2);
    EXPECT_FLOAT_EQ(camera.state.distance(), 28);
    StepEffectCamera(0.2);
    EXPECT_FLOAT_EQ(camera.state.distance(), 40);
    // A duration of 0 marks the path as finished, so the next step changes nothing.
    EXPECT_EQ(camera.duration, 0);
    StepEffectCamera(0.2);
    EXPECT_FLOAT_EQ(camera.state.distance(), 40);
    CEffect::ClearAll();
    EXPECT_TRUE(camera.keys.empty());
    EXPECT_FALSE(camera.on);
}

class EffectCameraView : public effect_view_fixture_t {};

TEST_F(EffectCameraView, ASwitchedOnCameraSetsTheView) {
    auto& camera = GetEffectCamera();
    camera_state_t state;
    state.set_target({1, 2, 3});
    state.set_up({0, 1, 0});
    state.set_angles(0, 0, 10);
    camera.keys = {{0, state}};
    camera.state = state;
    camera.on = true;
    // No time passes; the view comes from the stored state. With both angles 0 the eye sits 10
    // behind the target along z, at 3 - 10 = -7.
    CEffect::UpdateAll(0);
    EXPECT_EQ(D3D_App().kept.look_at, (math::vec3_t{1, 2, 3}));
    EXPECT_NEAR(D3D_App().kept.eye.z, -7, 1e-5f);
    EXPECT_NEAR(CEffectView::Get().look_distance, 10, 1e-5f);
}

} // namespace
} // namespace test
