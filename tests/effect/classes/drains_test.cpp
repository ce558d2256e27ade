/*
 * Steers drain heads towards their end point and checks their path, their trail and how they
 * finish. A drain moves its head and feeds a beam, which is an effect of its own: it outlives the
 * drain to fade out, and the drain ends if the beam goes first. The makers add delays and sounds,
 * seen here as negative clocks and as sounds still waiting. The last test covers the rising motes,
 * which use no drain.
 */
#include "effect/beam.h"
#include "effect/classes/drains.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CDrain;
using testing::ElementsAre;
using testing::Pair;

class Drains : public effect_recorder_t {};

TEST_F(Drains, AHeadTurnsFromItsLaunchTowardsTheEndAtSixtyUnitsASecond) {
    auto* drain = new CDrain({0, 0, 0}, {100, 0, 0}, {0, 1, 0}, 1, efEffect::drain_blue, 1.0);
    frame(0);
    ASSERT_NE(drain->Beam(), nullptr);
    EXPECT_EQ(drain->Beam()->PointCount(), 1);
    ASSERT_EQ(drain->Beam()->heads.size(), 1u);
    EXPECT_EQ(drain->Beam()->heads[0]->initial.color, 0x78283CFFu);
    // At 0.1 s a tenth of the way round: v = 0.1 (1, 0, 0) + 0.6 x 0.9 (0, 1, 0), for 6 units of step.
    frame(0.1);
    // The step is 60 x 0.1 = 6 units, so x = 6 x 0.1 = 0.6 and y = 6 x 0.54 = 3.24.
    EXPECT_NEAR(drain->Head().x, 0.6f, 1e-5f);
    EXPECT_NEAR(drain->Head().y, 3.24f, 1e-5f);
    EXPECT_EQ(drain->Beam()->PointCount(), 2) << "one trail point per update at most";
    EXPECT_FALSE(drain->Arrived());
}

TEST_F(Drains, AtTwiceTheSpeedTheHeadHasTurnedAfterHalfASecond) {
    auto* drain = new CDrain({0, 0, 0}, {1000, 0, 0}, {0, 1, 0}, 1, efEffect::drain_purple, 2.0);
    frame(0);
    frame(0.5);
    const math::vec3_t before = drain->Head();
    frame(0.01);
    // After 0.5 s at speed 2 the turn is complete, so the head moves along x alone. It covers 0.6
    // in 0.01 s, still 60 units a second: the last argument hastens the turn and not the flight.
    EXPECT_NEAR(drain->Head().x - before.x, 0.6f, 1e-3f);
    EXPECT_NEAR(drain->Head().y - before.y, 0.0f, 1e-3f);
}

TEST_F(Drains, AHeadWithinOneStepArrivesItsGlowFadesAndTheDrainEnds) {
    auto* drain = new CDrain({0, 0, 0}, {0, 0, 0.5f}, {0, 1, 0}, 1, efEffect::drain_green, 1.0);
    frame(0);
    // Taken while the drain is alive, because the drain is gone after the next frame and the beam
    // is not.
    CEffectBeam* beam = drain->Beam();
    ASSERT_NE(beam, nullptr);
    // One step is 60 / 60 = 1 unit and the end is 0.5 away. That counts as arrival even though the
    // head was launched upwards and has hardly turned.
    frame(1.0 / 60);
    EXPECT_TRUE(effects_of<CDrain>().empty());
    ASSERT_EQ(effects_of<CEffectBeam>().size(), 1u);
    // The glow has lived 1/60 s, and its lifetime is cut to that age plus 0.3 s, so it fades from
    // the moment of arrival.
    EXPECT_NEAR(beam->heads[0]->lifetime, 1.0 / 60 + 0.3, 1e-9);
    EXPECT_TRUE(run_to_end(2)) << "the trail and glow fade out by themselves";
}

TEST_F(Drains, ADrainWhoseTrailIsGoneEnds) {
    auto* drain = new CDrain({0, 0, 0}, {100, 0, 0}, {0, 1, 0}, 1, efEffect::drain_blue, 1.0);
    frame(0);
    // The beam is removed behind the drain's back. The drain has to notice this on its next update
    // and end instead of using the old pointer.
    delete drain->Beam();
    frame(0.1);
    EXPECT_TRUE(effects_of<CDrain>().empty());
}

TEST_F(Drains, DelayedMakersStartTheirHeadsAndSoundsLater) {
    efEffect::SpawnDrainBlueDelayed({0, 0, 0}, {10, 0, 0}, 1, 0.5);
    EXPECT_TRUE(take_sounds().empty());
    std::vector<double> starts;
    for (const CDrain* drain : effects_of<CDrain>()) {
        starts.push_back(drain->elapsed);
    }
    // Three heads start 0.1 s apart after the delay of 0.5. Each has an "ef048" waiting for the
    // same moment, while the other two sounds come once, with the first head.
    EXPECT_THAT(starts, ElementsAre(-0.5, testing::DoubleNear(-0.6, 1e-12), testing::DoubleNear(-0.7, 1e-12)));
    EXPECT_THAT(waiting_sounds(),
                ElementsAre(Pair("ef048", 0.5), Pair("ef048", testing::DoubleNear(0.6, 1e-12)),
                            Pair("ef048", testing::DoubleNear(0.7, 1e-12)), Pair("ef098", 0.5), Pair("ef103", 0.5)));
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(Drains, TheRecordsDrainsComeSixFromTheHeadingAndFirstValue) {
    EffectParam param;
    param.position = {0, 0, 0};
    param.rotation.x = -1;
    param.set_first(8);
    param.set_second(2);
    param.scale = {2, 2, 2};
    efEffect::SpawnDrainFromParam(param);
    EXPECT_THAT(take_sounds(), ElementsAre("ef048", "ef098", "ef103"));
    const auto drains = effects_of<CDrain>();
    ASSERT_EQ(drains.size(), 6u);
    // A heading of -1 along x and a first value of 8 put the first head at x = -8.
    EXPECT_EQ(drains[0]->Head(), (math::vec3_t{-8, 2, 0}));
    EXPECT_TRUE(run_to_end(10));
}

TEST_F(Drains, RisingMotesTakeSixTenthsOfTheSquaredAlpha) {
    efEffect::SpawnRisingMotesPurple({0, 0, 0}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef077b"));
    const auto motes = quads_of(5);
    ASSERT_EQ(motes.size(), 120u);
    // 200 x 200 / 255 is 156, and 0.6 of that 93.
    EXPECT_EQ(motes[0]->initial.color, 0x5D643296u);
    // Mote n waits n x 0.01 s, so the last of the 120 starts at 1.19 s.
    EXPECT_DOUBLE_EQ(motes[119]->age, -1.19);
    for (const CBillboard* mote : motes) {
        EXPECT_LE(length(mote->initial.pos), 2.0f);
        EXPECT_FLOAT_EQ(mote->initial.size.y, 2 * mote->initial.size.x);
    }
}

} // namespace
} // namespace test
