/*
 * Drives rows of ground flames and falling fire bursts through hand-stepped frames and checks when
 * flames start, balls scatter and effects end. Each test builds an effect from an EffectParam,
 * registers it, runs a frame of no time and then adds up chosen steps that stop just before or
 * just after a due moment. The unique_ptr outlives the registration, so the effect can still be
 * questioned once it has left the table.
 */
#include "effect/classes/ground_flames.h"

#include "effect/billboard.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace test {
namespace {

using efEffect::CFireBurst;
using efEffect::CFlame;
using efEffect::CGroundFlame;
using testing::FloatNear;

class GroundFlames : public effect_recorder_t {
protected:
    // The first value carries the count or the fall and rotation.x the heading; a height of 0
    // leaves the effect on the ground.
    static EffectParam record(float first, float heading, float height = 0) {
        EffectParam param;
        param.position = {0, height, 0};
        param.scale = {1, 1, 1};
        param.rotation.x = heading;
        param.set_first(first);
        return param;
    }
};

TEST_F(GroundFlames, ARowOfFlamesRisesOneEveryTenthOfASecondAndEndsAfterTheLast) {
    // Three flames towards -x, 1.5 x 2 apart, the last 0.1 s after the one before.
    auto row = std::make_unique<CGroundFlame>(record(-3, 2), 0xC8C85032, false);
    EXPECT_EQ(row->Count(), 3);
    EXPECT_EQ(row->FlameAt(2), (math::vec3_t{-6, 0.3f, 0}));
    // The flag goes on before Register because the unique_ptr stays the owner; IsRegistered is
    // read below after the effect has ended.
    row->flags |= CEffect::owned_elsewhere;
    row->Register(1);
    frame(0);
    frame(0.15);
    EXPECT_EQ(row->Started(), 1);
    EXPECT_EQ(count_of<CFlame>(), 1u);
    frame(0.5);
    EXPECT_EQ(row->Started(), 3) << "a long frame starts every flame that fell due, and no more";
    std::vector<math::rectf_t> rects;
    row->AppendRects(rects);
    EXPECT_EQ(rects.size(), 3u);
    // The steps add up to 0.15 + 0.5 + 0.3 = 0.95 s here, and the next one passes the end at 1.0
    // s.
    frame(0.3);
    EXPECT_TRUE(row->IsRegistered()) << "(3 - 1) x 0.1 + 0.8 s: not yet at 0.95 s";
    frame(0.1);
    EXPECT_FALSE(row->IsRegistered());
}

TEST_F(GroundFlames, RowsWithoutFlamesEndAtOnceAndDamagedCountsAreBounded) {
    // Fractions on either side of zero hold no whole flame, and a NaN must also come out as a
    // count of 0.
    for (const float first : {0.5f, -0.9f, std::numeric_limits<float>::quiet_NaN()}) {
        auto row = std::make_unique<CGroundFlame>(record(first, 1), 0xC8C85032, false);
        EXPECT_EQ(row->Count(), 0);
        row->flags |= CEffect::owned_elsewhere;
        row->Register(1);
        frame(0);
        EXPECT_FALSE(row->IsRegistered()) << first;
    }
    // The count is capped, so a huge value in a record cannot ask for a billion flames.
    EXPECT_EQ(CGroundFlame(record(1e9f, 1), 0, false).Count(), 256);
}

TEST_F(GroundFlames, ABurstFallsEighteenUnitsInASecondAndScattersEightBalls) {
    std::unique_ptr<CFireBurst> burst = efEffect::SpawnFireBurst(record(0.5f, 0, 18), 0xC832C832);
    burst->flags |= CEffect::owned_elsewhere;
    burst->Register(1);
    frame(0);
    frame(0.5);
    ASSERT_FALSE(burst->Burst());
    EXPECT_THAT(burst->Carrier()->current.pos.y, FloatNear(9, 1e-3f)) << "halfway down";
    // The clock reaches 1.05 s, just past the one-second fall, so the carrier has landed and the
    // eight balls are out.
    frame(0.55);
    EXPECT_TRUE(burst->Burst());
    EXPECT_EQ(burst->Children(), 8u);
    frame(1.0);
    EXPECT_TRUE(burst->IsRegistered()) << "the small balls fly on for 1.5 s";
    // This brings the clock to 2.65 s, more than 1.5 s after the burst.
    frame(0.6);
    EXPECT_FALSE(burst->IsRegistered());
}

TEST_F(GroundFlames, ALevelBurstFliesAFiniteWayInsteadOfForever) {
    // A first value of 0 gives no downward slope that would ever meet the ground, so the flight
    // has to be bounded by distance instead.
    std::unique_ptr<CFireBurst> burst = efEffect::SpawnFireBurst(record(0, 0, 18), 0xC832C832);
    burst->flags |= CEffect::owned_elsewhere;
    burst->Register(1);
    frame(0);
    frame(0.5);
    ASSERT_FALSE(burst->Burst());
    const math::vec3_t at = burst->Carrier()->current.pos;
    EXPECT_TRUE(std::isfinite(at.x));
    EXPECT_THAT(at.x, FloatNear(10, 1e-3f)) << "half of the 20 units in half of the second";
    frame(0.6);
    EXPECT_TRUE(burst->Burst());
}

} // namespace
} // namespace test
