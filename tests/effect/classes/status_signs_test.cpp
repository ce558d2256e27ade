/*
 * Checks the signs and clouds that single spawn calls put on a unit: seal, web, poison swirl and
 * bubbles. The parts are read before a frame has run, so the tests compare start values and
 * animation targets, not movement. Two of the calls also start an emitter, a poison cloud or a
 * smoke ring, which is looked up by its class. Sizes scale with the argument passed in.
 */
#include "effect/billboard.h"
#include "effect/classes/smoke.h"
#include "effect/classes/status_clouds.h"
#include "effect/classes/status_signs.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using testing::ElementsAre;

class StatusSigns : public effect_recorder_t {};

TEST_F(StatusSigns, ASealTurnsTwoCirclesOppositeWays) {
    efEffect::SpawnMagicBurst({0, 0, 0}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef096b", "ef098"));
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FLOAT_EQ(made[0]->animSize.a.x, 4.0f);
    EXPECT_FLOAT_EQ(made[1]->animSize.a.x, 3.2f);
    // The product is negative only if both circles turn and their signs differ, so a circle
    // standing still fails too.
    EXPECT_LT(made[0]->animRotation.a * made[1]->animRotation.a, 0.0f) << "opposite ways";
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(StatusSigns, AWebOpensOverTheUnitAndOnTheFloor) {
    efEffect::SpawnBindingWeb({1, 0, 1}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef044", "ef048"));
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->initial.pos, (math::vec3_t{1, 2, 1}));
    EXPECT_FLOAT_EQ(made[0]->animSize.a.x, 4.0f);
    // The floor web lies 0.05 above the given point and is 2.5 sizes wide, against 2 sizes for the
    // one over the unit.
    EXPECT_EQ(made[1]->initial.pos, (math::vec3_t{1, 0.05f, 1}));
    EXPECT_FLOAT_EQ(made[1]->animSize.a.x, 5.0f);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(StatusSigns, APoisonSwirlWindsInBeforeItsCloudWellsUp) {
    efEffect::SpawnPoisonSwirl({0, 0, 0}, 1, 4, 6.2831853f, 0.9);
    const std::vector<const CBillboard*> made = live_billboards(2);
    ASSERT_EQ(made.size(), 18u);
    for (const CBillboard* puff : made) {
        // From four units out to the point through a whole turn.
        EXPECT_FLOAT_EQ(puff->animPos.a.z, 4.0f);
        EXPECT_FLOAT_EQ(puff->animPos.b.z, 0.0f);
        EXPECT_NEAR(puff->animPos.b.x - puff->animPos.a.x, 6.2831853f, 1e-5f);
        EXPECT_DOUBLE_EQ(puff->lifetime, 0.9);
    }
    ASSERT_EQ(effects_of<efEffect::CBatPoison>().size(), 1u);
    // The cloud waits exactly the 0.9 s that the swirl puffs live, so it starts as they reach the
    // point. Changing one time means changing the other.
    EXPECT_DOUBLE_EQ(effects_of<efEffect::CBatPoison>()[0]->elapsed, -0.9);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(StatusSigns, BubblesSwellAndBurstAsTheyRise) {
    efEffect::SpawnBubbleCloud({0, 0, 0}, 2, 0xA0643296, 30);
    EXPECT_THAT(take_sounds(), ElementsAre("ef072", "ef807z"));
    std::size_t bubbles = 0;
    for (const CBillboard* b : live_billboards(5)) {
        // The cast picks out the animated sprites; other billboards in set 5 are passed over and
        // do not count as bubbles.
        if (const auto* bubble = dynamic_cast<const CBBSprite*>(b)) {
            ++bubbles;
            EXPECT_EQ(bubble->anim.frameCount, 4);
            EXPECT_EQ(bubble->anim.mode, 2) << "it holds its burst cell";
            // With equal times the four cells are spread over the bubble's whole life, so the
            // burst comes at its end.
            EXPECT_DOUBLE_EQ(bubble->anim.duration, bubble->lifetime);
            EXPECT_FLOAT_EQ(bubble->animPos.a.y - bubble->initial.pos.y, 4.0f);
        }
    }
    EXPECT_EQ(bubbles, 30u);
    EXPECT_EQ(effects_of<efEffect::CSmoke>().size(), 1u);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
