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

// Each burst and bubble takes its reach, its size and its throw from draws of their own: were one draw shared, the
// reach would fix the other two.
TEST_F(BatStatus, ReachSizeAndThrowAreDrawnApart) {
    (void)new CBatStatus({0, 0, 0}, 0xA032C832, 0x7832C832, 5);
    frame(0);
    frame(0.6);
    const auto puffs = billboards_of(2);
    ASSERT_EQ(puffs.size(), 45u) << "fifteen bursts of three";
    std::size_t apart = 0;
    for (const CBillboard* puff : puffs) {
        // The burst sits at reach k = 3 - 2r round a point 5 up and is thrown down at 3 + 2r'.
        const float reach = length(puff->initial.pos - math::vec3_t{0, 5, 0});
        const float fall = -puff->animPos.a.y;
        EXPECT_THAT(reach, testing::AllOf(testing::Gt(0.99f), testing::Le(3.0f)));
        EXPECT_THAT(fall, testing::AllOf(testing::Ge(3.0f), testing::Lt(5.01f)));
        apart += std::abs(fall - (6 - reach)) > 0.05f ? 1 : 0;
    }
    EXPECT_GT(apart, puffs.size() / 2);
    frame(0.13);
    const auto bubbles = billboards_of<CBBSprite>(5);
    ASSERT_FALSE(bubbles.empty());
    apart = 0;
    for (const CBBSprite* bubble : bubbles) {
        // A bubble sits at reach 6 - 4r round a point 2.5 up, is 0.3 + 0.2r' across and rises 1.5 + r''.
        const float reach = length(bubble->initial.pos - math::vec3_t{0, 2.5f, 0});
        const float size = bubble->initial.size.x;
        const float rise = bubble->animPos.a.y - bubble->initial.pos.y;
        EXPECT_THAT(reach, testing::AllOf(testing::Gt(1.99f), testing::Le(6.0f)));
        EXPECT_THAT(rise, testing::AllOf(testing::Ge(1.5f), testing::Lt(2.51f)));
        const bool tied =
            std::abs(reach - (6 - 20 * (size - 0.3f))) < 0.05f && std::abs(rise - (1.5f + 5 * (size - 0.3f))) < 0.05f;
        apart += tied ? 0 : 1;
    }
    EXPECT_EQ(apart, bubbles.size());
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
