/*
 * Checks how the values of an SFieldExtend become the view, lights and fog of the device, and how
 * camera and perspective approach a goal over time. Each test fills a fresh field and compares the
 * results with figures worked out by hand.
 */
#include "field/map/field_view.h"

#include "device/support/device_fixture.h"
#include "platform/support/near.h"

namespace {

using test::IsAt;

using FieldView = test::device_fixture_t;

constexpr double step = 1.0 / 60;

TEST_F(FieldView, OffsetAndShakeMoveOnlyThePointLookedAt) {
    SFieldExtend field;
    field.camera_offset = {0, 10, 0};
    field.camera_shake = -2;
    SetFieldView(field);
    // This is 80 * sin 20 and -80 * cos 20 degrees, so neither the offset of 10 nor the shake has
    // reached the eye.
    EXPECT_THAT(D3D_App().kept.eye, IsAt(0, 27.3616, -75.1754));
    const float shaken = length(D3D_App().kept.look_at - field.camera_offset);
    EXPECT_TRUE(shaken > 0 && shaken < 3.5f) << shaken;
    EXPECT_THAT(CameraEye({{1, 2, 3}, math::pi / 2, 0, 10}), IsAt(-9, 2, 3));
}

TEST_F(FieldView, EachValueApproachesItsGoalByItsOwnLag) {
    SFieldExtend field;
    field.camera_speed.position = {9, 1, 4};
    const field_camera_t goal{{10, 10, 10}, 1, 1, 50};
    EXPECT_TRUE(ApproachCamera(field, goal, 0, step));
    EXPECT_TRUE(ApproachCamera(field, goal, step, step));
    // The goal is 10 on each axis: 10 / (9 + 1) gives 1, 10 / (4 + 1) gives 2, and a lag of 1
    // arrives at once.
    EXPECT_THAT(field.camera.position, IsAt(1, 10, 2));
    EXPECT_FALSE(ApproachCamera(field, goal, step, 0));
    EXPECT_EQ(field.camera, goal);

    field.perspective_lags.far_z = 2;
    EXPECT_TRUE(ApproachPerspective(field, {1, 1, 1, 1000}, 2 * step, step));
    EXPECT_EQ(field.perspective, (_FLDPERS{1, 1, 1, 1500}));
}

TEST_F(FieldView, LightIsScaledAndFogFollowsTheZoom) {
    SFieldExtend field;
    field.light_scale = 0.5f;
    field.ambient = 0xff808080;
    field.light_enabled[0] = field.fog_enabled = true;
    field.fog_start = 10;
    field.fog_end = 500;
    field.fog_reference = 100;
    ApplyLights(field);
    ApplyAmbient(field);
    ApplyFog(field);
    EXPECT_EQ(device().light(0)->diffuse.r, 0.35f);
    EXPECT_EQ(device().render_state(D3DRS_AMBIENT), 0x80404040);
    // The zoom of 80 is 20 short of the reference, which moves both distances by -20: 500 becomes
    // 480, and 10 would become -10 but stops at 0.
    EXPECT_EQ(device().render_state_float(D3DRS_FOGSTART), 0);
    EXPECT_EQ(device().render_state_float(D3DRS_FOGEND), 480);
}

} // namespace
