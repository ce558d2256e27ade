/*
 * Drives the effect test scene from its parts up to whole frames. The first tests use objects,
 * sprite facings and the camera on their own. The scene tests then load small models written to
 * the game folder, and the control tests run the scene as a process: input is injected, a poll
 * picks it up, and an update acts on it. Objects, field settings and script variables are global,
 * so fixtures clear the object list and tests set a variable before they read it back.
 */
#include "device/d3d/texture.h"
#include "device/model/mesh.h"
#include "device/model/model.h"
#include "device/support/device_fixture.h"
#include "device/support/input_rig.h"
#include "device/support/x_models.h"
#include "effect_test/camera_object.h"
#include "effect_test/effect_test_scene.h"
#include "effect_test/field_object.h"
#include "effect_test/scene_object.h"
#include "effect_test/sprite_object.h"
#include "field/directives/field_extend.h"
#include "field/map/field_map.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "platform/window/pads.h"
#include "process/process.h"
#include "script/variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

namespace {

using testing::HasSubstr;
constexpr float pi = std::numbers::pi_v<float>;

TEST(SceneObject, RotationsTakeTheirArgumentsInTheirOwnOrder) {
    brannet::CObject object;
    // SetRotation takes the y angle first, so 1 and 2 change places in the stored vector;
    // SetRotationXYZ stores them as given.
    object.SetRotation(1, 2, 3);
    EXPECT_EQ(object.GetRotation(), (math::vec3_t{2, 1, 3}));
    object.SetRotationXYZ(1, 2, 3);
    EXPECT_EQ(object.GetRotation(), (math::vec3_t{1, 2, 3}));
    // Directions count modulo 8: 9 is direction 1, an eighth of a turn.
    object.SetDirection8(9);
    EXPECT_FLOAT_EQ(object.GetYaw(), pi / 4);
    object.SetYaw(-pi / 2);
    // A yaw of -90 degrees is the same as 270, which is six eighths.
    EXPECT_EQ(object.GetDirection8(), 6);
    // A parameter that was not set reads as 0.
    EXPECT_EQ(object.GetParam(3), 0);
    object.SetParam(2, 7);
    EXPECT_EQ(object.GetParam(2), 7);
    EXPECT_EQ(object.GetParam(1), 0);
}

TEST(SceneObject, AnglesWrapIntoOneTurn) {
    struct case_t {
        float angle;
        int direction;
    };
    // Each eighth is centred on its direction: 22.5 degrees either side.
    for (const auto [angle, direction] : {case_t{0, 0}, case_t{0.39f, 0}, case_t{0.40f, 1}, case_t{pi, 4},
                                          case_t{-pi / 4, 7}, case_t{2 * pi - 0.1f, 0}, case_t{9 * pi / 4, 1}}) {
        // The border of 22.5 degrees is about 0.3927 radians, so 0.39 and 0.40 fall on different
        // sides of it. An angle just short of a full turn must come out as 0, not as 8.
        EXPECT_EQ(brannet::DirectionIndex8(angle), direction) << angle;
    }
    EXPECT_FLOAT_EQ(brannet::WrapAngle(-90, 360), 270);
    EXPECT_FLOAT_EQ(brannet::WrapAngle(725, 360), 5);
    // Alpha goes into the top byte. The 2 is limited to full alpha, and 0.5 becomes 0x80.
    EXPECT_EQ(brannet::PackColor({1, 0.5f, 0, 2}), 0xffff8000u);
}

TEST(SpriteObject, FacingPicksAFrameAndAMirror) {
    struct case_t {
        int mode;
        float degrees;
        brannet::direction_frame_t expected;
    };
    // Facing away from the camera is 180 degrees; the left half of the turn is mirrored.
    for (const auto& [mode, degrees, expected] :
         {case_t{8, 180, {0, false}}, case_t{8, 45, {3, true}}, case_t{8, 1, {4, false}}, case_t{8, 270, {2, false}},
          case_t{-8, 90, {6, false}}, case_t{4, 91, {1, true}}, case_t{4, 300, {3, false}}, case_t{-4, 10, {5, false}},
          case_t{-2, 200, {7, false}}, case_t{2, 100, {1, true}}, case_t{0, 100, {0, false}}}) {
        // In mode 8, 45 degrees is 135 away from 180, three steps of 45 on the mirrored half:
        // frame 3, mirrored. 270 is two steps away on the other half: frame 2 as drawn. Mode -8
        // gives 90 degrees a frame of its own, 6, instead of a mirrored one.
        const brannet::direction_frame_t frame = brannet::DirectionFrame(mode, degrees);
        EXPECT_EQ(frame.frame, expected.frame) << mode << " " << degrees;
        EXPECT_EQ(frame.mirror, expected.mirror) << mode << " " << degrees;
    }
}

TEST(SpriteObject, FacingSnapsToTheSideItCameFrom) {
    // Within the window 25 to 65 a sprite coming from 44 stays at 44, one coming from 46 stays at 46.
    EXPECT_EQ(brannet::SnapFacing(47, 44), 44);
    // The facing before decides the side of 45, so a value that wavers around 45 does not change
    // sides with it.
    EXPECT_EQ(brannet::SnapFacing(44, 46), 46);
    EXPECT_EQ(brannet::SnapFacing(90, 0), 91);
    EXPECT_EQ(brannet::SnapFacing(350, 200), 359);
    // 22 lies below the window that starts at 25. The empty optional says that there is nothing to
    // snap to, which a number could not.
    EXPECT_EQ(brannet::SnapFacing(22, 0), std::nullopt);
}

TEST(CameraObject, EyeAndOrbitAgree) {
    SFieldExtend field;
    brannet::CCameraObj camera(field);
    EXPECT_EQ(camera.GetFollowId(), 0);
    camera.SetScale({2, 3, 4});
    // The distance is kept in the z of the scale, so this replaces the 4 and leaves x and y alone.
    camera.SetDistance(50);
    EXPECT_EQ(camera.GetScale(), (math::vec3_t{2, 3, 50}));

    // The target is still the origin here, so the eye's position alone gives the distance and the
    // angles.
    camera.SetEye({0, 0, -10});
    EXPECT_FLOAT_EQ(camera.GetDistance(), 10);
    EXPECT_FLOAT_EQ(camera.GetRotation().x, 0);
    EXPECT_FLOAT_EQ(camera.GetRotation().y, 0);
    const math::vec3_t eye = camera.GetEye();
    EXPECT_NEAR(eye.z, -10, 1e-5);

    // Straight above the target the horizontal angle has no meaning of its own. The round trip
    // through the angles must still give the same eye, up to float error.
    camera.SetEye({0, 10, 0});
    EXPECT_FLOAT_EQ(camera.GetRotation().x, pi / 2);
    const math::vec3_t above = camera.GetEye();
    EXPECT_NEAR(above.x, 0, 1e-4);
    EXPECT_NEAR(above.y, 10, 1e-4);
    EXPECT_NEAR(above.z, 0, 1e-4);

    // An eye on the target keeps the angles instead of turning them into NaN.
    const math::vec3_t angles = camera.GetRotation();
    camera.SetEye(camera.GetTarget());
    EXPECT_FLOAT_EQ(camera.GetDistance(), 0);
    EXPECT_EQ(camera.GetRotation(), angles);
}

TEST(CameraObject, UpdateBringsTheFieldCameraAlongByItsLags) {
    SFieldExtend field;
    // The camera object starts from these field values, so this has to be set before it is made.
    field.camera = {{0, 0, 0}, 0, 0, 100};
    brannet::CCameraObj camera(field);
    camera.SetTarget({60, 0, 0});
    camera.SetDistance(40);
    // The distance jumps (lag 1); the target moves a third of the way at a lag of 2 in one reference step.
    camera.SetLags({2, 1, 1, 1});
    // The target goes from 0 to 60 / 3 = 20 in this step, while the distance goes from 100 to 40
    // at once.
    camera.Update(1.0 / 60);
    EXPECT_FLOAT_EQ(field.camera.distance, 40);
    EXPECT_NEAR(field.camera.position.x, 20, 1e-4);

    // The object gives up its own target of 60 for the 20 that the field camera has reached. The
    // lags are no part of that and stay.
    camera.ResetFromField();
    EXPECT_EQ(camera.GetTarget(), field.camera.position);
    EXPECT_EQ(camera.GetLags(), (math::vec4_t{2, 1, 1, 1}));
}

// Writes a field model, road, and a character, walker, each with its text file. Tests load them by
// these names.
class EffectTestScene : public test::device_fixture_t {
protected:
    void SetUp() override {
        files.write("mesh/road.txt", "// none");
        test::write_model("road.x", "Frame Root {" + test::x_square() + "}");
        test::write_model("walker.x", test::x_puppet());
        files.write("mesh/walker.txt", "// none");
    }
    // The object list is global; objects left in it would change the counts and lookups of the
    // next test.
    void TearDown() override { brannet::object_list().clear(); }
};

TEST_F(EffectTestScene, ACharacterThatFailsToLoadFailsTheScene) {
    brannet::CEffTest scene;
    EXPECT_FALSE(scene.LoadScene(u"road", u"nobody"));
    EXPECT_THAT(log.take(), HasSubstr("error: is not 3d-data."));
    EXPECT_EQ(scene.character(), nullptr);
    // The field and the camera stay; updates and draws go on without a character.
    EXPECT_EQ(brannet::object_list().size(), 2u);
    scene.Update(1.0 / 60);
    scene.Draw();

    EXPECT_FALSE(scene.AddFieldObject(u"missing", {}, {1, 1, 1}, {}));
    // The field itself was loaded, so a model that exists can still be added to the scene.
    EXPECT_TRUE(scene.AddFieldObject(u"road", {5, 0, 0}, {1, 1, 1}, {}));
}

TEST_F(EffectTestScene, AMissingFieldFailsTheScene) {
    brannet::CEffTest scene;
    EXPECT_FALSE(scene.LoadScene(u"nowhere", u"walker"));
    EXPECT_THAT(log.take(), HasSubstr("error: is not 3d-data."));
    // Without a field even a model that exists is refused, unlike after a character that failed.
    EXPECT_FALSE(scene.AddFieldObject(u"road", {}, {1, 1, 1}, {}));
}

TEST_F(EffectTestScene, TheCharacterStandsAndTheCameraFollowsIt) {
    brannet::CEffTest scene;
    ASSERT_TRUE(scene.LoadScene(u"road", u"walker"));
    const std::shared_ptr<brannet::CObject> walker = scene.character();
    ASSERT_NE(walker, nullptr);
    // The scene gives its own objects fixed negative ids: -10 for the character and -20 for the
    // camera.
    EXPECT_EQ(walker->id, -10);
    EXPECT_EQ(walker->GetDirection8(), 4);
    EXPECT_EQ(brannet::FindObjectById(-20)->kind(), brannet::camera_kind);
    // A raw pointer can be turned back into the shared pointer that the list holds.
    EXPECT_EQ(brannet::FindObjectEntry(walker.get()), walker);

    walker->SetPosition({3, 0, 4});
    scene.Update(1.0 / 60);
    // One update is enough for x and z to reach the walker. The target's y is above 0 although the
    // walker stands at 0, so the camera looks above its feet.
    const math::vec3_t target = brannet::scene_field_settings().camera.position;
    EXPECT_FLOAT_EQ(target.x, 3);
    EXPECT_FLOAT_EQ(target.y, 2.6666667f);
    EXPECT_FLOAT_EQ(target.z, 4);
}

TEST_F(EffectTestScene, AModelPlaysItsMotionsByName) {
    const std::shared_ptr<brannet::CObject> walker = brannet::CreateObject(brannet::model_kind, u"walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->HasMotion("Slide"));
    EXPECT_FALSE(walker->HasMotion("Fly"));
    EXPECT_DOUBLE_EQ(walker->GetMotionLength("Rise"), 1.0);
    // A motion that the model lacks has length 0, which is no error; HasMotion tells it from a
    // real one.
    EXPECT_EQ(walker->GetMotionLength("Fly"), 0);

    // A colour reaches every vertex of the model.
    walker->SetColor({1, 0, 0, 0.5f});
    // The colour reaches the vertices in an update; a step of 0 does this without moving the
    // animation on.
    walker->Update(0);
    const auto& model = dynamic_cast<brannet::CModelObj&>(*walker);
    model.map()->model()->object()->ForEachMesh([](D3DFrame&, D3DMesh& mesh) {
        for (const xfile::vertex_t& vertex : mesh.edit_source().vertices) {
            // Half alpha becomes 0x80 in the top byte, above full red.
            EXPECT_EQ(vertex.color, 0x80ff0000u);
        }
        return true;
    });

    EXPECT_EQ(brannet::CreateObject(brannet::model_kind, u"nobody"), nullptr);
    EXPECT_EQ(brannet::CreateObject(brannet::plain_kind, u"walker"), nullptr);
    // Neither failed creation leaves an entry behind; the one object is the walker.
    EXPECT_EQ(brannet::object_list().size(), 1u);
}

// Runs the scene as a process with road and walker loaded, so that tests can press keys and look
// at the result.
class EffectTestControls : public EffectTestScene {
protected:
    void SetUp() override {
        EffectTestScene::SetUp();
        process = StartProcess<brannet::CEffTestProc>();
        ASSERT_TRUE(process->game()->LoadScene(u"road", u"walker"));
        walker = process->game()->character();
    }
    void TearDown() override {
        // The test's own reference goes first, then the process, and the base class clears the
        // object list last.
        walker.reset();
        process->Release();
        EffectTestScene::TearDown();
    }
    /// One frame with these keys held.
    void frame(std::initializer_list<std::uint8_t> keys, double seconds = 1.0 / 60) {
        for (const std::uint8_t key : keys) {
            window::inject_key(key, true);
        }
        // The injected keys reach the scene through the poll, so it has to come before the update.
        ASSERT_EQ(rig.poll(seconds), S_OK);
        process->update(seconds);
        for (const std::uint8_t key : keys) {
            window::inject_key(key, false);
        }
        // This second poll takes in the releases without any time passing. Without it the next
        // frame would still find these keys held.
        ASSERT_EQ(rig.poll(0), S_OK);
    }

    test::input_rig_t rig;
    std::shared_ptr<brannet::CEffTestProc> process;
    std::shared_ptr<brannet::CObject> walker;
};

TEST_F(EffectTestControls, ArrowsWalkAndShiftArrowsTurnTheCamera) {
    const math::vec3_t start = walker->GetPosition();
    frame({VK_UP});
    // 24 units a second for a sixtieth of a second, on the ground.
    const math::vec3_t walked = walker->GetPosition() - start;
    EXPECT_NEAR(length(walked), 0.4f, 1e-3f);
    EXPECT_FLOAT_EQ(walked.y, 0);

    const float azimuth = brannet::scene_field_settings().camera.azimuth;
    const math::vec3_t before = walker->GetPosition();
    frame({VK_LSHIFT, VK_LEFT});
    // The camera turns a quarter turn a second, here for a sixtieth of a second.
    EXPECT_NEAR(brannet::scene_field_settings().camera.azimuth - azimuth, 1.5707964f / 60, 1e-5f);
    // With shift held the arrow belongs to the camera, and the character must not walk as well.
    EXPECT_EQ(walker->GetPosition(), before);
}

TEST_F(EffectTestControls, AStepIsAtMostATwelfthOfASecondAndCtrlRunsFourTimesAsFast) {
    struct case_t {
        std::initializer_list<std::uint8_t> keys;
        double frame;
        double step;
    };
    // The limit applies after the speed-up: half a second gives 24 / 12 = 2 units with or without
    // ctrl. A short frame stays under the limit, and 4 / 60 = 1 / 15 of a second gives 1.6 units.
    for (const case_t& test : {case_t{{VK_UP}, 0.5, 1.0 / 12}, case_t{{VK_UP, VK_LCONTROL}, 0.5, 1.0 / 12},
                               case_t{{VK_UP, VK_RCONTROL}, 1.0 / 60, 1.0 / 15}}) {
        const math::vec3_t start = walker->GetPosition();
        frame(test.keys, test.frame);
        EXPECT_NEAR(length(walker->GetPosition() - start), 24 * test.step, 1e-3) << test.frame;
    }
}

TEST_F(EffectTestControls, EscapeEndsTheScene) {
    // Set first, so that the 1 read below can come from nothing but the key.
    set_named_int("Result", 0);
    frame({VK_ESCAPE});
    EXPECT_EQ(get_named_int("Result"), 1);
}

TEST_F(EffectTestControls, ARightClickEndsTheSceneAndARightDragOrbitsInstead) {
    // Press, move and release each get a poll and an update of their own, so the scene sees the
    // drag as three separate frames.
    const auto right_drag = [&](math::point_t from, math::point_t to) {
        window::inject_pointer(from);
        window::inject_button(VK_RBUTTON, true);
        ASSERT_EQ(rig.poll(1.0 / 60), S_OK);
        process->update(1.0 / 60);
        window::inject_pointer(to);
        ASSERT_EQ(rig.poll(1.0 / 60), S_OK);
        process->update(1.0 / 60);
        window::inject_button(VK_RBUTTON, false);
        ASSERT_EQ(rig.poll(1.0 / 60), S_OK);
        process->update(1.0 / 60);
    };
    set_named_int("Result", 0);
    const float azimuth = brannet::scene_field_settings().camera.azimuth;
    right_drag({30, 30}, {33, 30});
    EXPECT_EQ(get_named_int("Result"), 0);
    // Three pixels are past the click tolerance and turn the camera by a quarter of a degree each,
    // 0.75 degrees in all.
    EXPECT_NEAR(brannet::scene_field_settings().camera.azimuth - azimuth, 3 * pi / 180 * 0.25f, 1e-5f);
    // Two pixels off on both axes still counts as a click.
    right_drag({30, 30}, {32, 28});
    EXPECT_EQ(get_named_int("Result"), 1);
}

TEST_F(EffectTestControls, BackOnTopItWaitsUntilTheStickIsReleased) {
    struct script_t : CProcess {
        script_t() : CProcess("Script") {}
    };
    const auto script = StartProcess<script_t>();
    // The script was started last; raising the scene's process puts it back on top, where it gets
    // the input.
    RaiseProcess(process.get());
    // Ending the scene hands the top to the script; the stick pushed meanwhile is still held when it comes back.
    frame({VK_ESCAPE});
    ASSERT_TRUE(IsTopProcess("Script"));
    RaiseProcess(process.get());
    const auto stick_frame = [&](std::int16_t x) {
        window::inject_gamepad(0, window::gamepad_t{.left_x = x});
        ASSERT_EQ(rig.poll(1.0 / 60), S_OK);
        process->update(1.0 / 60);
    };
    const math::vec3_t start = walker->GetPosition();
    stick_frame(32767);
    // The stick is at full tilt, yet the character stays put, because the stick has not been
    // centred since the scene came back.
    EXPECT_EQ(walker->GetPosition(), start);
    // One frame at rest ends the wait, and the same push then moves the character.
    stick_frame(0);
    stick_frame(32767);
    EXPECT_NE(walker->GetPosition(), start);
    // Takes the gamepad away again, as the injected state would otherwise last beyond this test.
    window::inject_gamepad(0, std::nullopt);
    script->Release();
}

TEST_F(EffectTestControls, AMotionThatDoesNotLoopHoldsTheCharacterStill) {
    // Shift+1 asks for ATTACK01, which the walker lacks: nothing is played and nothing is held.
    frame({VK_LSHIFT, '1'});
    // Two signs of a played motion are missing: the lock stays 0 and no "Animation :" line is
    // logged.
    EXPECT_EQ(process->game()->motion_lock(), 0);
    EXPECT_THAT(log.take(), testing::Not(HasSubstr("Animation :")));
}

TEST_F(EffectTestScene, TheWalkMeshHoldsTheCharacterUnlessCIsHeld) {
    // Ten units square around the origin, facing up.
    test::write_model("yardwayB.x", R"(Frame Walk { Mesh Walk { 4; -5;0;5;, 5;0;5;, 5;0;-5;, -5;0;-5;; 1; 4;0,1,2,3;;
        MeshNormals { 1; 0;1;0;; 1; 4;0,0,0,0;; } MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } })");
    // LoadScene is given just "yard"; the walk mesh is picked up by its name, yard plus wayB. Both
    // files must therefore exist before the scene loads.
    test::write_model("yard.x", "Frame Root {" + test::x_square() + "}");
    files.write("mesh/yard.txt", "// none");
    test::input_rig_t rig;
    const auto process = StartProcess<brannet::CEffTestProc>();
    ASSERT_TRUE(process->game()->LoadScene(u"yard", u"walker"));
    const std::shared_ptr<brannet::CObject> walker = process->game()->character();
    // Unlike frame() of the controls fixture, this holds the keys over many frames and releases
    // them once at the end.
    const auto walk = [&](std::initializer_list<std::uint8_t> keys, int frames) {
        for (const std::uint8_t key : keys) {
            window::inject_key(key, true);
        }
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_EQ(rig.poll(1.0 / 60), S_OK);
            process->update(1.0 / 60);
        }
        for (const std::uint8_t key : keys) {
            window::inject_key(key, false);
        }
        ASSERT_EQ(rig.poll(0), S_OK);
    };
    // 60 frames of 0.4 units would reach z = 24; the wall at z = 5 stops the body's edge.
    walk({VK_UP}, 60);
    // The position has to stay inside the wall, but also come within one unit of it, which shows
    // that the walker did walk there.
    EXPECT_LE(walker->GetPosition().z, 5.0f);
    EXPECT_GT(walker->GetPosition().z, 4.0f);
    // Ten frames of 0.4 add 4 units to a z above 4, so the walker ends beyond both the wall and 7.
    walk({VK_UP, 'C'}, 10);
    EXPECT_GT(walker->GetPosition().z, 7.0f);
    process->Release();
}

} // namespace

namespace {

TEST_F(EffectTestControls, TheScenesBelowDrawOnlyWhatTheyKeep) {
    // A scene below that paints the back buffer red, and a picture of its own green.
    struct title_t : CProcess {
        title_t() : CProcess("Title") {}
        void draw() override {
            ++draws;
            D3D_SetRenderTarget(nullptr);
            D3D_Device().clear(D3DCLEAR_TARGET, 0xffff0000);
            // Reads the back buffer right after the clear, to learn whether the red got there.
            seen = D3D_Device().back_buffer().read().at(0, 0);
            D3D_SetRenderTarget(picture.get());
            D3D_Device().clear(D3DCLEAR_TARGET, 0xff00ff00);
            // Leaves the back buffer as the target, so the picture does not catch what is drawn
            // next.
            D3D_SetRenderTarget(nullptr);
        }
        texture_ptr picture = D3D_CreateTexture({4, 4}, D3DUSAGE_RENDERTARGET).object;
        int draws = 0;
        gfx::color_t seen = 0;
    };
    const auto title = StartProcess<title_t>();
    // The title was started last and would be on top; the scene has to be above it to draw it as a
    // scene below.
    RaiseProcess(process.get());
    // Blue is neither the title's red nor the scene's black, so a blue pixel seen by the title
    // means that its clear had no effect there.
    D3D_Device().clear(D3DCLEAR_TARGET, 0xff0000ff);
    D3D_SetRenderTarget(nullptr);

    process->draw();
    EXPECT_EQ(title->draws, 1);
    EXPECT_EQ(title->picture->surface().read(), gfx::image_t({4, 4}, 0xff00ff00));
    EXPECT_EQ(title->seen, 0xff0000ffu) << "the red never reached the back buffer";
    // The cover lasts only while the scenes below draw. If it stayed on, later drawing to the back
    // buffer would be lost too.
    EXPECT_FALSE(D3D_Device().back_buffer_covered());
    EXPECT_EQ(pixel(0, 0), 0xff000000u) << "the scene's own black";
    title->Release();
}

} // namespace
