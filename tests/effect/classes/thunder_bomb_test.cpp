/*
 * Drives the thunder bomb and the planet thunder that sets off two of them, checking when arcs,
 * sparks, beams and detonations appear. Bombs, arcs and billboards live in the shared effect
 * table, while the planet thunder belongs to a holder in the test and is updated once
 * enter_table() has been called. The frames add up to times just before and just after each
 * threshold, so the order and length of the frames are part of each check.
 */
#include "effect/billboard.h"
#include "effect/classes/explosion.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/classes/thunder_beam.h"
#include "effect/classes/thunder_bomb.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CPlanetThunderSpark;
using efEffect::CThunderBomb;
using testing::ElementsAre;
using testing::IsEmpty;

class ThunderBomb : public effect_recorder_t {
protected:
    static std::vector<const CBillboard*> sparks() { return live_billboards(5); }
};

TEST_F(ThunderBomb, ThirtyMillisecondsMakeOneSurfaceArcSixSparksAndUpToThreeLeaps) {
    new CThunderBomb({0, 0, 0}, 1);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 1u) << "the shock ring";
    frame(0);
    EXPECT_TRUE(effects_of<CLightningRun>().empty());
    frame(0.03);
    const std::vector<CLightningRun*> runs = effects_of<CLightningRun>();
    // One mark of 0.02 s, three chances of a leaping arc.
    ASSERT_GE(runs.size(), 1u);
    // The surface arc is certain and each leaping arc is left to chance, so the count can only be
    // bounded: 1 + 3 = 4 at most.
    EXPECT_LE(runs.size(), 4u);
    // The first surface arc lies on the sphere at 0.4 of its size: 1.8 to 2.2 units out, ends and middle alike.
    const CLightningRun& arc = *runs.front();
    for (const math::vec3_t& point : {arc.start, arc.control, arc.end}) {
        EXPECT_GE(math::length(point), 1.8f - 1e-4f);
        EXPECT_LE(math::length(point), 2.2f + 1e-4f);
    }
    // Start and end share one radius, although that radius itself varies between 1.8 and 2.2.
    EXPECT_NEAR(math::length(arc.start), math::length(arc.end), 1e-4f);
    EXPECT_FALSE(arc.depthTest);
    // Six sparks of 0.005 s: orange, orange, then yellow; half size, full size in turn (size 1 to 2 times that).
    const std::vector<const CBillboard*> made = sparks();
    ASSERT_EQ(made.size(), 6u);
    for (std::size_t k = 0; k < made.size(); ++k) {
        EXPECT_EQ(made[k]->initial.color, k < 2 ? 0x00C85032u : 0x00969632u) << k;
        const float g = k % 2 == 1 ? 1.0f : 0.5f;
        EXPECT_GE(made[k]->initial.size.x, g);
        EXPECT_LE(made[k]->initial.size.x, 2 * g);
        EXPECT_FALSE(made[k]->depthTest);
    }
}

TEST_F(ThunderBomb, TheSphereGrowsOverTheDurationAndTheBombEndsThere) {
    // Growth is linear from 0.4 to 1 over 0.7 s: at 0.35 s it is 0.4 + 0.6 x 0.5 = 0.7. Past the
    // end it is held at 1, where the line would have gone on to about 1.26 at 1.0 s.
    EXPECT_FLOAT_EQ(CThunderBomb::Growth(0), 0.4f);
    EXPECT_FLOAT_EQ(CThunderBomb::Growth(0.35), 0.7f);
    EXPECT_FLOAT_EQ(CThunderBomb::Growth(1.0), 1.0f);
    new CThunderBomb({0, 0, 0}, 1);
    frame(0);
    frame(0.6);
    EXPECT_EQ(effects_of<CThunderBomb>().size(), 1u);
    frame(0.1);
    EXPECT_TRUE(effects_of<CThunderBomb>().empty()) << "ends in the update that reaches 0.7 s";
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(ThunderBomb, PlanetThunderStartsABeamAFrameUntilFourThenDetonatesAtOnePointFour) {
    EffectParam param;
    param.number = 105;
    // The position lies off the point the camera looks at, so the check of the centre below shows
    // that it is not simply copied from here.
    param.position = {3, 2, 5};
    held_effect_t held = CreateEffect(param);
    ASSERT_TRUE(held);
    ASSERT_TRUE(held.is_owned());
    EXPECT_THAT(take_sounds(), ElementsAre("ef075", "ef077b", "ef940"));
    auto* thunder = dynamic_cast<CPlanetThunderSpark*>(held.get());
    ASSERT_NE(thunder, nullptr);
    // The test camera looks at the origin.
    EXPECT_EQ(thunder->Centre(), (math::vec3_t{0, 0, 4}));
    EXPECT_EQ(effects_of<efEffect::CThunderBeam>().size(), 1u);
    // The first beam already exists at this point; the later ones need updates, which start when
    // the effect is in the table.
    held.enter_table();
    frame(0);
    // The number of beams depends on the frames as well as on the time: a frame that passes two
    // marks still adds one beam, giving 1 + 1 = 2.
    frame(0.5);
    EXPECT_EQ(thunder->BeamCount(), 2) << "two marks passed, one beam a frame";
    frame(0.15);
    EXPECT_EQ(thunder->BeamCount(), 3);
    frame(0.2);
    frame(0.2);
    EXPECT_EQ(thunder->BeamCount(), 4) << "never more than four";
    // 0.5 + 0.15 + 0.2 + 0.2 + 0.34 = 1.39 s, just short of the detonation; the next 0.02 s
    // crosses 1.4 s.
    frame(0.34);
    EXPECT_TRUE(effects_of<CThunderBomb>().empty());
    const effect_frame_t detonation = frame(0.02);
    EXPECT_EQ(effects_of<CThunderBomb>().size(), 2u);
    EXPECT_EQ(effects_of<efEffect::CExplode>().size(), 2u);
    EXPECT_THAT(detonation.sounds, ElementsAre("ef146b", "ef153", "ef931", "ef803"));
    // This reaches 3.11 s, still before the end, and the 0.1 s after it reaches 3.21 s.
    frame(1.7);
    EXPECT_FALSE(held.ended());
    frame(0.1);
    EXPECT_TRUE(held.ended()) << "ends at 3.2 s";
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(ThunderBomb, PlanetThunderThatJumpsOrStartsPastItsEndStillDetonatesAndEnds) {
    // Started at 0, one frame of 3.5 s crosses both the detonation at 1.4 s and the end at 3.2 s.
    // Started at 3.5, both are already past in the first update, which gets no time. Either way
    // the detonation must happen before the effect ends, or the bombs would be lost.
    for (const double start : {0.0, 3.5}) {
        held_effect_t held = held_effect_t::owned(std::make_unique<CPlanetThunderSpark>(math::vec3_t{}, start));
        held.enter_table();
        frame(0);
        if (start == 0) {
            frame(3.5);
        }
        EXPECT_EQ(effects_of<CThunderBomb>().size(), 2u) << start;
        EXPECT_TRUE(held.ended()) << start;
        // The bombs outlive the thunder that made them; left in the table, they would make the
        // second case count four.
        CEffect::ClearAll();
    }
}

TEST_F(ThunderBomb, NumberThreeFortyThreeIsAYellowStarBurstAndAChargedStrike) {
    EffectParam param;
    param.number = 343;
    param.set_first(0.5f);
    EXPECT_TRUE(effect_recipe_ready(343));
    // The recipe hands back no effect to hold, as its parts are already in the table by
    // themselves.
    EXPECT_FALSE(CreateEffect(param));
    EXPECT_EQ(effects_of<efEffect::CThunderVolt>().size(), 1u);
    // The two rings take half the alpha of the set's second colour.
    std::size_t rings = 0;
    for (const CBillboard* made : sparks()) {
        rings += made->initial.color == 0x64969632u ? 1 : 0;
    }
    // The filter goes by colour alone, so other billboards of the same colour may be counted too;
    // hence at least two.
    EXPECT_GE(rings, 2u);
    EXPECT_TRUE(run_to_end(5));
}

} // namespace
} // namespace test
