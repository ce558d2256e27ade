/*
 * Flies the tiger from one point to another and checks its path, the motes it sheds and the
 * explosion it turns into. The path is a function of time alone and is read without running a
 * frame; the rest is seen by stepping the recorder past the flight time.
 */
#include "effect/classes/byako.h"

#include "effect/billboard.h"
#include "effect/classes/fire_hits.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

#include <limits>

namespace test {
namespace {

using efEffect::CByako;
using efEffect::CExplosion;
using testing::Contains;
using testing::FloatNear;
using testing::IsEmpty;

class Byako : public effect_recorder_t {};

TEST_F(Byako, LeapsOnAnArcAsHighAsItsSize) {
    const CByako tiger({0, 0, 0}, {10, 0, 4}, 0xC8FFFFFF, 1.0, 2, 7);
    // Half of the flight gives the middle of the line in x and z, with y = sin(90 degrees) x 2 = 2
    // on top.
    const math::vec3_t middle = tiger.HeadAt(0.5);
    EXPECT_THAT(middle.x, FloatNear(5, 1e-5f));
    EXPECT_THAT(middle.y, FloatNear(2, 1e-5f)) << "sin of half a turn times the size";
    EXPECT_THAT(middle.z, FloatNear(2, 1e-5f));
    EXPECT_EQ(tiger.HeadAt(1.0), (math::vec3_t{10, 0, 4}));
    // Times past the flight of 1 s stay at the end point instead of running on beyond it.
    EXPECT_EQ(tiger.HeadAt(3.0), (math::vec3_t{10, 0, 4}));
}

TEST_F(Byako, ShedsMotesOnTheWayAndBurstsOnArrival) {
    auto* tiger = new CByako({0, 0, 0}, {10, 0, 0}, 0xC8C85032, 0.5, 1, 1);
    frame(0);
    EXPECT_GE(billboards(5), 2u) << "the glow and a claw glint from the first frame";
    frame(0.1);
    EXPECT_EQ(tiger->Motes(), 10) << "a mote each 0.01 s";
    EXPECT_THAT(effects_of<CExplosion>(), IsEmpty());
    // 0.1 + 0.4 reaches the flight time of 0.5 s. The sound, the explosion and the end of the
    // tiger all belong to this one frame.
    EXPECT_THAT(frame(0.4).sounds, Contains("ef082"));
    EXPECT_THAT(effects_of<CByako>(), IsEmpty());
    EXPECT_EQ(effects_of<CExplosion>().size(), 1u);
}

TEST_F(Byako, WithoutAFlightTimeItHasArrivedAtOnce) {
    // Dividing the elapsed time by either of these gives no usable progress, so both must count as
    // arrived on the first frame, and each still makes its explosion.
    for (const double flight : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        new CByako({0, 0, 0}, {10, 0, 0}, 0xC8FFFFFF, flight, 1, 7);
    }
    frame(0);
    EXPECT_THAT(effects_of<CByako>(), IsEmpty());
    EXPECT_EQ(effects_of<CExplosion>().size(), 2u);
}

} // namespace
} // namespace test
