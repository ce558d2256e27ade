#include "effect/classes/bat_status.h"

#include "effect/billboard.h"
#include "effect/classes/smoke.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CBatStatus;
using efEffect::CSmoke;
using testing::ElementsAre;

class BatStatus : public effect_recorder_t {};

TEST_F(BatStatus, SmokeSwirlsDownThenBubblesRiseEachStepInThePhaseOfItsFrameEnd) {
    auto* status = new CBatStatus({0, 0, 0}, 0xA032C832, 0x7832C832, 5);
    EXPECT_THAT(take_sounds(), ElementsAre("ef072", "ef098"));
    frame(0);
    frame(0.1);
    EXPECT_EQ(status->SmokeBursts(), 2) << "the marks of 0.04 s up to 0.1 s";
    EXPECT_EQ(status->Bubbles(), 0);
    // One long frame from 0.1 s to 0.73 s: sixteen more marks, all taking the bubble phase of its end.
    frame(0.63);
    EXPECT_EQ(status->SmokeBursts(), 2);
    EXPECT_EQ(status->Bubbles(), 16);
    const auto bubbles = billboards_of<CBBSprite>(5);
    ASSERT_EQ(bubbles.size(), 16u);
    EXPECT_FALSE(bubbles[0]->depthTest);
    EXPECT_EQ(bubbles[0]->anim.frameCount, 4);
    EXPECT_DOUBLE_EQ(bubbles[0]->lifetime, 1.0);
    frame(0.5);
    EXPECT_TRUE(effects_of<CBatStatus>().empty()) << "ends at 1.2 s";
}

TEST_F(BatStatus, TheFiveColouredCloudMakesElevenObjectsAndASizeOfNothingNoRing) {
    (void)efEffect::SpawnStatusCloudRainbow({0, 0, 0}, 3);
    EXPECT_EQ(count_of<CBatStatus>(), 5u);
    EXPECT_EQ(count_of<CSmoke>(), 6u);
    CEffect::ClearAll();
    (void)efEffect::SpawnStatusCloudBlack({0, 0, 0}, 0);
    EXPECT_EQ(count_of<CBatStatus>(), 1u);
    EXPECT_EQ(count_of<CSmoke>(), 0u);
    EXPECT_TRUE(run_to_end(5));
}

} // namespace
} // namespace test
