// The stage camera that follows one actor. Cell (4, 5) lies at world (-10, 0, -5) on the 12 by 10 floor.

#include "core/driver/container.h"
#include "core/world/has_3d.h"
#include "interface/support/motion_stage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace velmora;
using namespace velmora::Interface;

// The tests place the camera by hand, call follow_tracked themselves, and then read the target
// from the camera preset and the lags from the active camera speed.
class CameraFollow : public test::motion_stage_t {
protected:
    // The two sets of lags differ, so a test can tell from the numbers which set was used: 8 is
    // the default one, 4 or a share of it the follow one.
    CameraFollow() {
        stage.default_lags = {8, 8, 8};
        stage.follow_lags = {4, 4, 4};
    }
    core::scene3d_t& scene() { return world().scene(); }
    void camera_at(math::vec3_t point) { scene().active.camera.position = point; }
    math::vec3_t target() { return scene().camera_preset->position; }
    math::vec3_t lags() { return scene().active.camera_speed.position; }
};

// At 20 units the default lags apply in full. Close by, the follow lags are scaled by the square
// root of the distance over 5, with 0.25 as the smallest share, until a camera 0.0005 away counts
// as arrived and gets no lag.
TEST_F(CameraFollow, TheLagShrinksAsTheCameraComesNearAndIsNoneOnArrival) {
    add(1, {4, 5});
    camera_at({10, 0, -5});
    stage.track_actor(1);
    EXPECT_EQ(stage.follow_state(), -1);
    stage.follow_tracked();
    EXPECT_EQ(target(), (math::vec3_t{-10, 0, -5}));
    EXPECT_EQ(lags(), (math::vec3_t{8, 8, 8}));
    // 1.25 away: sqrt(1.25 / 5) = 0.5 of the follow lags; 0.05 away the share stops at 0.25.
    camera_at({-8.75f, 0, -5});
    stage.follow_tracked();
    EXPECT_EQ(lags(), (math::vec3_t{2, 2, 2}));
    camera_at({-9.95f, 0, -5});
    stage.follow_tracked();
    EXPECT_EQ(lags(), (math::vec3_t{1, 1, 1}));
    camera_at({-10.0005f, 0, -5});
    stage.follow_tracked();
    EXPECT_EQ(lags(), (math::vec3_t{0, 0, 0}));
    EXPECT_EQ(stage.follow_state(), -1) << "easing never turns into locked on";
}

// The state is decided when tracking starts: a camera already on the actor gives 1, and one that
// still has to travel gives -1. Locked on, the target is the drawn position itself even while the
// actor runs.
TEST_F(CameraFollow, AnActorAtTheCameraLocksOnWithoutLead) {
    add(1, {4, 5});
    camera_at({-10, 0, -5});
    stage.track_actor(1);
    EXPECT_EQ(stage.follow_state(), 1);
    (void)stage.driver()->push(stage.run(1, {6, 5}, 0.25));
    // At 0.25 s a cell, one sixteenth of a second is a quarter of a cell, so the actor is between
    // cells when the target is read.
    sixteenths(1);
    stage.follow_tracked();
    EXPECT_EQ(target(), *stage.find_actor(1)->draw_position());
    EXPECT_EQ(lags(), (math::vec3_t{0, 0, 0}));
}

TEST_F(CameraFollow, ATravellingActorIsLedByTwoAndAHalfUnitsAndAStepUpKeepsTheLead) {
    const auto actor = add(1, {4, 5});
    // The camera starts far away so that tracking eases instead of locking on, which would leave
    // out the lead.
    camera_at({30, 0, 30});
    stage.track_actor(1);
    (void)stage.driver()->push(stage.run(1, {8, 5}, 0.25));
    sixteenths(1);
    stage.follow_tracked();
    const math::vec3_t p = *actor->draw_position();
    EXPECT_NEAR(target().x, p.x + 2.5f, 1e-5);
    EXPECT_NEAR(target().z, p.z, 1e-5);
    // Only the height changes: no heading, so the lead it had stays and the target stays finite.
    actor->set_position({p.x, 3, p.z});
    stage.follow_tracked();
    EXPECT_NEAR(target().x, p.x + 2.5f, 1e-5);
    EXPECT_EQ(target().y, 3);
    // Once the move of 4 cells at 0.25 s is over, the lead goes.
    sixteenths(16);
    // Seventeen sixteenths have passed in total, one more than the 1 s the move takes.
    stage.follow_tracked();
    EXPECT_EQ(target(), *actor->draw_position());
}

// A hold lasts as long as its token lives. While it does, follow_tracked leaves the target alone
// and the state reads 0; dropping the token resumes the following without another track_actor.
TEST_F(CameraFollow, HoldsSuspendAndAUnitWithoutActorEndsTheFollowing) {
    add(1, {4, 5});
    camera_at({10, 0, -5});
    stage.track_actor(1);
    auto hold = std::make_shared<int>(0);
    stage.hold_camera(hold);
    EXPECT_FALSE(stage.is_tracking());
    const math::vec3_t before = target();
    stage.follow_tracked();
    EXPECT_EQ(target(), before);
    EXPECT_EQ(stage.follow_state(), 0);
    hold.reset();
    EXPECT_TRUE(stage.is_tracking());
    stage.track_actor(9);
    EXPECT_FALSE(stage.is_tracking());
}

} // namespace

namespace {

// Cell (6, 5) lies at (0, 0, -5). The offset is zero both without an anchor and with the camera
// right on it. aim_camera then targets the anchor with no lag, so the camera does not glide there.
TEST_F(CameraFollow, ReAimingWithoutFollowingPutsTheCameraOnTheAnchor) {
    add(2, {6, 5});
    EXPECT_EQ(stage.anchor_screen_offset(), (math::vec2_t{0, 0}));
    stage.set_anchor(2);
    camera_at({0, 0, -5});
    EXPECT_EQ(stage.anchor_screen_offset(), (math::vec2_t{0, 0}));
    camera_at({10, 0, -5});
    stage.aim_camera();
    EXPECT_EQ(target(), (math::vec3_t{0, 0, -5}));
    EXPECT_EQ(lags(), (math::vec3_t{0, 0, 0}));
}

} // namespace
