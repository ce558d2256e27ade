/*
 * Checks how a body with a radius is placed and moved on a collision mesh. Nearly all tests share
 * one L-shaped room, written as a model file and loaded in SetUp, and start by placing a body on
 * it. Moves go either to a room directly or through MoveBy, which with a null room uses the newest
 * one still alive, so the lifetime of rooms matters.
 */
#include "field/collision/collision.h"

#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/support/near.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::IsAt;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// An L of three squares of side 10, with its outer corner at (10, 10). The square along x rises to a height of 5
/// and the square along z is red.
constexpr std::string_view l_shaped_room = R"(xof 0303txt 0032
Mesh {
  8; 0;0;0;, 0;0;10;, 10;0;10;, 10;0;0;, 20;5;10;, 20;5;0;, 0;0;20;, 10;0;20;;
  3; 4;0,1,2,3;, 4;3,2,4,5;, 4;1,6,7,2;;
  MeshMaterialList { 2; 3; 0, 0, 1;
    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }
    Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } } })";

class Collision : public testing::Test {
protected:
    void SetUp() override {
        files.write("room.x", l_shaped_room);
        room = Collision_Load(u"room.x").object;
        ASSERT_NE(room, nullptr);
        // An empty log shows that the room loaded without a complaint, and leaves later checks
        // with their own messages alone.
        ASSERT_EQ(log.take(), "");
    }

    SCollisionBody body_at(math::vec3_t point) const {
        SCollisionBody body{.radius = 1, .height = 2};
        EXPECT_NE(room->Place(body, point), no_face);
        return body;
    }

    test::game_files_t files;
    test::log_capture_t log;
    // Held by a shared pointer so that a test can drop the room and see where moves go then.
    std::shared_ptr<CCollision> room;
};

TEST_F(Collision, PlacesABodyWhereItCanStand) {
    EXPECT_THAT(body_at({5, 1, 5}).position, IsAt(5, 0, 5));
    // The wall is at x = 0, and a body of radius 1 has to keep its centre at x = 1 or more.
    EXPECT_THAT(body_at({-3, 0, 5}).position, IsAt(1, 0, 5));
    EXPECT_THAT(body_at({-30, 0, -30}).position, IsAt(1, 0, 1));
    EXPECT_THAT(body_at({0.25f, 0, 4}).position, IsAt(1, 0, 4));
    // (9.7, 9.6) is (-0.3, -0.4) from the corner at (10, 10), which is 0.5 away. Stretched to the
    // radius of 1 this is (-0.6, -0.8), hence (9.4, 9.2).
    EXPECT_THAT(body_at({9.7f, 0, 9.6f}).position, IsAt(9.4, 0, 9.2)) << "pushed a radius from the corner";
}

TEST_F(Collision, FollowsTheFloorSlidesAlongWallsAndStopsInCorners) {
    // The first walk goes halfway up the slope, which rises 5 over a length of 10, so y is 2.5.
    // The third runs into the wall at an angle: x stops at 1, but the whole 8 along z is kept.
    const struct {
        math::vec3_t from, move, to;
        bool touches_wall;
    } walks[] = {
        {{5, 0, 5}, {10, 0, 0}, {15, 2.5f, 5}, false},
        {{5, 0, 5}, {-50, 0, 0}, {1, 0, 5}, true},
        {{2, 0, 5}, {-8, 0, 8}, {1, 0, 13}, true},
        {{3, 0, 4}, {-20, 0, -20}, {1, 0, 1}, true},
    };
    for (const auto& [from, move, to, touches_wall] : walks) {
        SCollisionBody body = body_at(from);
        MoveBy(nullptr, body, move);
        EXPECT_THAT(body.position, IsAt(to.x, to.y, to.z));
        EXPECT_EQ(body.wall_face != no_face, touches_wall);
    }
}

TEST_F(Collision, GoesAroundAnOuterCornerAndCanLeaveIt) {
    SCollisionBody body = body_at({9, 0, 9});
    room->Move(body, {0.7f, 0, 0.6f});
    EXPECT_THAT(body.position, IsAt(9.4, 0, 9.2)) << "on the arc, toward (9.7, 9.6)";
    // Touching the corner must not hold the body: a step away from it is carried out in full.
    room->Move(body, {-0.5f, 0, -0.5f});
    EXPECT_THAT(body.position, IsAt(8.9, 0, 8.7));
}

TEST_F(Collision, ALongWanderNeverLeavesTheFloor) {
    SCollisionBody body = body_at({5, 0, 5});
    for (int turn = 0; turn < 300; ++turn) {
        // Squaring the turn spreads the headings widely but gives the same walk in every run, so a
        // failure can be repeated from its turn number.
        const float heading = static_cast<float>(turn * turn) * 0.37f;
        MoveBy(room.get(), body, math::vec3_t{std::cos(heading), 0, std::sin(heading)} * 9);
        ASSERT_NE(body.face, no_face) << "turn " << turn;
        // Slightly less than the radius of 1, which allows for rounding near the walls at x = 0
        // and z = 0.
        ASSERT_GT(std::min(body.position.x, body.position.z), 0.8f) << "turn " << turn;
    }
}

TEST_F(Collision, AnAirborneBodyLandsExceptOnRed) {
    // z = 5 is on a white square and z = 15 on the red one.
    for (const auto& [z, lands] : {std::pair{5.0f, true}, {15.0f, false}}) {
        SCollisionBody body = body_at({5, 0, z});
        body.airborne = true;
        room->Move(body, {0, 0.5f, 0});
        EXPECT_THAT(body.position, IsAt(5, 0.5, z));
        EXPECT_THAT(body.floor_point, IsAt(5, 0, z));
        // From 0.5 this would end at -0.25. The white floor catches the body at 0 and ends its
        // flight; over red it falls through and stays airborne.
        room->Move(body, {0, -0.75f, 0});
        EXPECT_THAT(body.position, IsAt(5, lands ? 0 : -0.25, z));
        EXPECT_NE(body.airborne, lands);
    }
}

TEST_F(Collision, FacesOfARangeWithoutMaterialTakeTheFirst) {
    xfile::mesh_data_t data = room->data();
    data.mesh.ranges[1].attribute = no_material;
    // The range claims far more faces than the three that the mesh has, and the room must still be
    // built.
    data.mesh.ranges[1].face_count = 1000;
    CCollision white_room;
    ASSERT_EQ(white_room.SetCollisionFromMesh(data), S_OK);
    SCollisionBody body{.radius = 1, .height = 2};
    ASSERT_NE(white_room.Place(body, {5, 0, 15}), no_face);
    body.airborne = true;
    white_room.Move(body, {0, 0.5f, 0});
    white_room.Move(body, {0, -0.75f, 0});
    EXPECT_FALSE(body.airborne) << "the red square is white now";
    EXPECT_THAT(body.position, IsAt(5, 0, 15));
}

TEST_F(Collision, MovesGoToTheNewestCollisionLeftOrNowhere) {
    auto newer = Collision_Load(u"room.x").object;
    ASSERT_NE(newer, nullptr);
    SCollisionBody body = body_at({5, 0, 5});
    newer.reset();
    // The newer room is gone, so the null argument finds the older one and the body goes from 5 to
    // 8.
    MoveBy(nullptr, body, {3, 0, 0});
    EXPECT_THAT(body.position, IsAt(8, 0, 5));

    room.reset();
    // With no room left, the body keeps its position.
    MoveBy(nullptr, body, {-3, 0, 0});
    EXPECT_THAT(body.position, IsAt(8, 0, 5));
}

TEST_F(Collision, ABodyWithoutAFaceSnapsToTheFloorUnderItOrStays) {
    SCollisionBody body{.position = {2, 9, 8}, .radius = 1};
    EXPECT_NE(room->Move(body, {}), no_face);
    // Not the point below (2, 8) but the middle of the triangle there: corners (0, 0), (0, 10) and
    // (10, 10) average to (10/3, 20/3).
    EXPECT_THAT(body.position, IsAt(10.0 / 3, 0, 20.0 / 3));

    // (15, 15) lies in the notch of the L, with no floor below, so even the requested move is
    // dropped.
    body = {.position = {15, 0, 15}, .radius = 1};
    EXPECT_EQ(room->Move(body, {-1, 0, 0}), no_face);
    EXPECT_THAT(body.position, IsAt(15, 0, 15));
}

TEST_F(Collision, RefusesMeshesThatNameWhatTheyLack) {
    xfile::mesh_data_t bad_index = room->data();
    // The room has 8 vertices, so index 1000 names none. Below, attribute 2 does the same with two
    // materials, whose numbers are 0 and 1.
    bad_index.mesh.indices[0] = 1000;
    xfile::mesh_data_t bad_material = room->data();
    bad_material.mesh.ranges[1].attribute = 2;
    for (const xfile::mesh_data_t& data : {bad_index, bad_material, xfile::mesh_data_t{}}) {
        EXPECT_EQ(CCollision().SetCollisionFromMesh(data), E_FAIL);
        EXPECT_THAT(log.take(), HasSubstr("Collision: "));
    }
    // A mesh that is not there is named as this system spells the file that was tried.
    EXPECT_EQ(Collision_Load(u"mesh\\map\\gone.x").object, nullptr);
    EXPECT_THAT(log.take(),
                AllOf(HasSubstr("loading error. " + (test::game_folder() / "mesh/map/gone.x").string() + "\n"),
                      Not(HasSubstr("\\"))));
    // Damaged text may load or not, and neither is checked. What does load has to take a placement
    // and a move without a crash.
    test::feed_damaged(os::as_bytes(l_shaped_room), [&](os::byte_view_t bytes) {
        files.write("room.x", bytes);
        if (const auto damaged = Collision_Load(u"room.x").object) {
            SCollisionBody body{.radius = 1, .height = 2};
            damaged->Place(body, {5, 0, 5});
            MoveBy(nullptr, body, {9, 0, 8});
        }
    });
}

} // namespace
