/*
 * Checks thrown objects that fly from a start through a middle point to an end, drawn as a model
 * or, for some kinds, as a sprite. Path, spin and sheet cells are read from projectiles that never
 * run a frame. The other tests step frames and look at the world matrix, the sounds, the trail or
 * the moment the projectile leaves the live list. Some kinds rest at the end for a while and
 * others vanish on arrival with a sound. Zero flight time and a path of zero length are covered as
 * limits.
 */
#include "effect/billboard.h"
#include "effect/classes/explosion.h"
#include "effect/classes/projectile.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using efEffect::CProjectile;
using testing::ElementsAre;
using testing::IsEmpty;

class Projectile : public effect_recorder_t {};

TEST_F(Projectile, AnArrowTurnsSixteenHalfTurnsInAQuarterSecondAndAShurikenFour) {
    const CProjectile arrow(0, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, 1, 0.25);
    const CProjectile shuriken(4, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, 1, 0.25);
    EXPECT_FLOAT_EQ(arrow.half_turns(), 16.0f);
    EXPECT_FLOAT_EQ(shuriken.half_turns(), 4.0f);
}

// The middle point is exactly half of the end point, so the curve has no bend and the position is
// simply p times the end.
TEST_F(Projectile, WithTheMiddleHalfwayThePathIsAStraightLineAtUniformSpeed) {
    const CProjectile arrow(0, {0, 0, 0}, {4, 2, 0}, {8, 4, 0}, 1, 1);
    for (const double p : {0.0, 0.2, 0.5, 0.7, 1.0}) {
        const math::vec3_t at = arrow.PathPoint(p);
        EXPECT_NEAR(at.x, 8 * p, 1e-5) << p;
        EXPECT_NEAR(at.y, 4 * p, 1e-5) << p;
        const math::vec3_t d = arrow.PathDirection(p);
        // The direction is a unit vector: (8, 4) divided by its length gives 2 / sqrt(5) in x.
        EXPECT_NEAR(d.x, 2 / std::sqrt(5.0f), 1e-5f) << p;
    }
}

TEST_F(Projectile, TheModelFliesAlongItsLengthShiftedByItsShaft) {
    auto* arrow = new CProjectile(0, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, 2, 1);
    frame(0);
    frame(0.5);
    // Half way, the shaft offset of 3 has shrunk to 0.6 of itself, scaled by 2 and turned from +y onto +x.
    const math::vec3_t origin = transform_coord(math::vec3_t{}, arrow->world());
    // The path is at x = 5 halfway, and the offset adds 2 x 3 x 0.6 = 3.6, so the origin is at
    // 8.6.
    EXPECT_NEAR(origin.x, 5 + 2 * 3 * 0.6f, 1e-4f);
    EXPECT_NEAR(origin.y, 0, 1e-4f);
    // Its length, +y, lies along the flight, scaled by 2.
    const math::vec3_t tip = transform_normal(math::vec3_t{0, 1, 0}, arrow->world());
    EXPECT_NEAR(tip.x, 2, 1e-4f);
}

TEST_F(Projectile, RestsAtTheEndOrEndsThereWithABlast) {
    struct case_t {
        std::int32_t kind;
        double flight;
        double ends_at;
        std::vector<std::string> sounds;
    };
    // Frames of 1/16 s, so that the flight times fall on frames.
    for (const auto& [kind, flight, ends_at, sounds] :
         {case_t{0, 0.5, 0.75, {}}, case_t{2, 0.5, 0.5, {"ef044", "ef037", "ef803"}},
          case_t{7, 0.5, 0.5, {"ef060", "ef061"}}, case_t{12, 0.5, 0.75, {}},
          // A flight time of 0 has arrived at once, without a division by it.
          case_t{0, 0, 0.25, {}}, case_t{2, 0, 0, {"ef803"}}}) {
        SCOPED_TRACE(kind);
        // The pointer is used only before the first frame, since a projectile with a flight time
        // of 0 may already be gone after it.
        auto* thrown = new CProjectile(kind, {0, 0, 0}, {5, 2, 0}, {10, 0, 0}, 1, flight);
        // Kinds 1 and 6 to 9 carry a sprite; the other kinds in the table have none.
        EXPECT_EQ(thrown->sprite() != nullptr, kind == 1 || (kind >= 6 && kind <= 9));
        // The sounds of the zero-length frame are kept, because a flight of 0 ends in it and the
        // loop below then never runs.
        std::vector<std::string> heard = frame(0).sounds;
        double t = 0;
        // The limit of 2 s stops the loop if a projectile does not end, and the time check after
        // it then fails.
        while (!effects_of<CProjectile>().empty() && t < 2) {
            // 1/16 is exact in binary, so the sum t has no rounding error and can be compared with
            // the expected end.
            const effect_frame_t f = frame(0.0625);
            heard.insert(heard.end(), f.sounds.begin(), f.sounds.end());
            t += 0.0625;
        }
        EXPECT_DOUBLE_EQ(t, ends_at);
        EXPECT_EQ(heard, sounds);
        CEffect::ClearAll();
    }
}

TEST_F(Projectile, AGlowArrowLaysATrailGroupForEachFiftiethOfASecond) {
    CProjectile* arrow = efEffect::SpawnGlowArrow({0, 0, 0}, {10, 0, 0}, 1, 1);
    ASSERT_NE(arrow->sprite(), nullptr);
    EXPECT_FLOAT_EQ(arrow->sprite()->initial.size.x, 2.25f);
    EXPECT_EQ(arrow->group, 5);
    frame(0);
    // 0.05 s holds two whole steps of 0.02 s; the remaining 0.01 s lays nothing yet.
    EXPECT_THAT(frame(0.05).sounds, ElementsAre("ef933", "ef037"));
    // Two marks of 0.02 s: a glow and two sparks each.
    EXPECT_EQ(CVertexMgr::Find(5)->BillboardCount(), 6u);
    // A trail group starts with its glow, so index 1 is the first spark.
    const CBillboard* spark = CVertexMgr::Find(5)->Billboards()[1];
    EXPECT_EQ(spark->animPos.b, (math::vec3_t{0, -30, 0}));
    EXPECT_GE(spark->lifetime, 0.8);
    EXPECT_LT(spark->lifetime, 1.0);
}

TEST_F(Projectile, APathThatDoesNotMoveHasNoDirectionAndLeavesTheModelUnturned) {
    auto* still = new CProjectile(0, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, 1, 0.5);
    // Start, middle and end coincide, so there is nothing to normalise and the result is the zero
    // vector, not NaN.
    EXPECT_EQ(still->PathDirection(0.3), (math::vec3_t{}));
    frame(0);
    frame(0.25);
    // Halfway: no turn, and the shaft offset of 3 down to 0.6 of itself.
    const math::vec3_t origin = transform_coord(math::vec3_t{}, still->world());
    EXPECT_NEAR(origin.x, 1, 1e-5f);
    // Without a turn the offset stays along +y: 2 + 1.8 = 3.8 at a scale of 1.
    EXPECT_NEAR(origin.y, 2 + 3 * 0.6f, 1e-5f);
    EXPECT_NEAR(origin.z, 3, 1e-5f);
}

TEST_F(Projectile, ThrownItemsAreCutFromTheSheet) {
    const CProjectile item(8, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, 2, 1);
    ASSERT_NE(item.sprite(), nullptr);
    // Cell (3, 55)-(54, 93): 1.4 sizes wide, 38/51 of that high.
    EXPECT_FLOAT_EQ(item.sprite()->initial.size.x, 2.8f);
    EXPECT_FLOAT_EQ(item.sprite()->initial.size.y, 2.8f * 38 / 51);
    // Texture coordinates are the cell's pixel edges divided by the sheet's 128 pixels: x holds
    // the left edge 3 and w the bottom edge 93.
    EXPECT_FLOAT_EQ(item.sprite()->initial.uv.x, 3 / 128.0f);
    EXPECT_FLOAT_EQ(item.sprite()->initial.uv.w, 93 / 128.0f);
    EXPECT_EQ(item.sprite()->initial.pivot, (math::vec2_t{0, 0.8f}));
    EXPECT_EQ(item.group, 0);
}

} // namespace
} // namespace test
