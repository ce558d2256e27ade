#include "effect/beam.h"
#include "effect/classes/thunder_beam.h"
#include "effect/lightning.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using efEffect::CThunderBeam;

class ThunderBeam : public effect_recorder_t {
protected:
    static void expect_near(math::vec3_t actual, math::vec3_t expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
};

TEST_F(ThunderBeam, TheArmsWindOneAndAHalfTurnsOutToTheRadius) {
    auto* beam = new CThunderBeam({0, 0, 0}, 0, false, false, 1.2, 0.4f, 20);
    // Angle pi/2 - 3 pi p: a quarter turn at p 0 side, -pi at half way (radius 10), -5 pi/2 at the end.
    expect_near(beam->Offset(0.5), {-10, 0, 0});
    expect_near(beam->Offset(1), {0, 0, -20});
    // Progress below 0 reaches across the centre: p = -0.05 gives radius -1 at angle 0.6 pi.
    expect_near(beam->Offset(-0.05), {-std::cos(0.65f * 3.14159265f), 0, -std::sin(0.65f * 3.14159265f)});
    // Both beams are held outside the table.
    EXPECT_EQ(effects_of<CEffectBeam>().size(), 0u);
}

TEST_F(ThunderBeam, PointsEveryThirtiethAndBoltsEverySixtieth) {
    auto* beam = new CThunderBeam({5, 0, 0}, 0, true, true, 1.2, 0.4f, 20);
    frame(0);
    frame(0.1);
    // Marks at 0, 0.03 and 0.06 push progress 0, 0.025 and 0.05; the head then moves to 0.1 / 1.2.
    ASSERT_EQ(beam->Beam(0)->PointCount(), 3);
    expect_near(beam->Beam(0)->points[1], math::vec3_t{5, 0, 0} + beam->Offset(0.025));
    expect_near(beam->Beam(1)->points[1], math::vec3_t{5, 0, 0} - beam->Offset(0.025));
    expect_near(beam->Beam(0)->points[2], math::vec3_t{5, 0, 0} + beam->Offset(0.1 / 1.2));
    // One 0.06-s mark passed, handled at t = 0: four bolts and five spark pairs.
    EXPECT_EQ(effects_of<::CLightningVolt>().size(), 4u);
    ASSERT_NE(CVertexMgr::Find(5), nullptr);
    EXPECT_EQ(CVertexMgr::Find(5)->BillboardCount(), 10u);
}

TEST_F(ThunderBeam, TheLightningStopsPastTheDurationAndTheBeamsFadeOut) {
    auto* beam = new CThunderBeam({0, 0, 0}, 0, false, false, 1.2, 0.4f, 20);
    frame(0);
    double at = 0;
    while (at < 1.19) {
        frame(1.0 / 60);
        at += 1.0 / 60;
    }
    EXPECT_FALSE(beam->Stopped()) << "no spark reaches the end before the duration";
    while (at < 1.9) {
        frame(1.0 / 60);
        at += 1.0 / 60;
    }
    ASSERT_EQ(effects_of<CThunderBeam>().size(), 1u);
    EXPECT_TRUE(beam->Stopped()) << "by 1.8 s every spark sample has reached it";
    // Points pushed after the duration lie at the end of the spiral.
    const CEffectBeam* arm = beam->Beam(0);
    expect_near(arm->points[static_cast<std::size_t>(arm->lastIndex)], beam->Offset(1));
    expect_near(arm->points[static_cast<std::size_t>(arm->lastIndex - 1)], beam->Offset(1));
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
