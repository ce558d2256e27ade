#include "effect/classes/laser_curse.h"
#include "effect/model.h"
#include "effect/screen_fade.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CLaser;
using efEffect::CLastCurse;
using testing::ElementsAre;

class LaserCurse : public effect_recorder_t {};

TEST_F(LaserCurse, TheLaserPulsesUntilNinetyPercentAndEndsAtItsDuration) {
    new CLaser({0, 0, 0}, 2, 2.0, 0, 200);
    frame(0);
    frame(1.76);
    // The marks of 0.05 s up to 1.75 s.
    EXPECT_EQ(effects_of<CEffectModel>().size(), 35u);
    // From 1.76 to 1.86 two marks fall due; only the one at 1.76 + 0 lies before 1.8 s.
    frame(0.1);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 36u);
    frame(0.13);
    EXPECT_EQ(effects_of<CLaser>().size(), 1u);
    frame(0.02);
    EXPECT_TRUE(effects_of<CLaser>().empty()) << "2 s";
}

TEST_F(LaserCurse, ABeamWithoutWidthRepeatsItsTextureNoTimes) {
    EXPECT_EQ(CLaser::TextureRepeats(200, 0), 0.0f);
    EXPECT_EQ(CLaser::TextureRepeats(200, -3), 0.0f);
    EXPECT_FLOAT_EQ(CLaser::TextureRepeats(200, 2), 25.0f);
    new CLaser({0, 0, 0}, 0, 2.0, 0, 200);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(LaserCurse, TheCurseRunsAtTwiceRealTime) {
    auto* curse = new CLastCurse({0, 0, 0}, 10);
    EXPECT_THAT(take_sounds(), ElementsAre("ef075", "ef104"));
    frame(0);
    frame(0.49);
    EXPECT_EQ(curse->Stage(), 0);
    frame(0.02);
    EXPECT_EQ(curse->Stage(), 1) << "1.0 of its own time";
    // 3.24 s of the clock are 6.48 of its own; by 3.26 s it has ended.
    for (int i = 0; i < 273; ++i) {
        frame(0.01);
    }
    EXPECT_EQ(effects_of<CLastCurse>().size(), 1u);
    frame(0.02);
    EXPECT_TRUE(effects_of<CLastCurse>().empty());
}

TEST_F(LaserCurse, OneFrameOverSeveralImplosionMomentsMakesOneRing) {
    new CLastCurse({0, 0, 0}, 10);
    frame(0);
    frame(1.5);
    EXPECT_TRUE(effects_of<CEffectModel>().empty());
    // From 3.0 to 4.05 of its own time: past 3.8, 3.9 and 4.0.
    frame(0.525);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 1u);
    // The blast at 4.5 and the black screen at 5.5.
    frame(0.25);
    EXPECT_TRUE(effects_of<efEffect::CScreenFade>().empty());
    frame(0.5);
    EXPECT_EQ(effects_of<efEffect::CScreenFade>().size(), 1u);
}

} // namespace
} // namespace test
