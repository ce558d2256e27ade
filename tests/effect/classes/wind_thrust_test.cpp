/*
 * Tests a thrust of wind: what the factory makes for its number, and the stream of glows and rings
 * that follows. Rings are told from the other billboards of group 5 by their type and lifetime.
 * The stream makes one glow for each 0.01 s it has passed, so one long frame and many short ones
 * must both keep to the same marks.
 */
#include "effect/billboard.h"
#include "effect/classes/arrow.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/wind_thrust.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace test {
namespace {

using efEffect::CShingaryusen;

class WindThrust : public effect_recorder_t {
protected:
    static std::vector<const CPrimitive*> rings() {
        std::vector<const CPrimitive*> found;
        if (const CVertexMgr* batcher = CVertexMgr::Find(5)) {
            for (const CBillboard* b : batcher->Billboards()) {
                // The cast gives null for a billboard of another type and for an empty entry
                // alike, so the one test below covers both. The lifetime is compared exactly, so
                // this 0.8 must stay the same value that the rings are made with.
                const auto* quad = dynamic_cast<const CPrimitive*>(b);
                if (quad != nullptr && quad->lifetime == 0.8) {
                    found.push_back(quad);
                }
            }
        }
        return found;
    }
};

TEST_F(WindThrust, AThrustShootsABlueArrowAndSoundsSeven) {
    EffectParam param;
    param.number = 604;
    param.rotation = {std::numbers::pi_v<float> / 2, 0, 0};
    EXPECT_FALSE(CreateEffect(param));
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef704", "ef933", "ef044", "ef048", "ef082", "ef703", "ef931"));
    const std::vector<efEffect::CHitThrust2*> thrusts = effects_of<efEffect::CHitThrust2>();
    ASSERT_EQ(thrusts.size(), 1u);
    EXPECT_NEAR(thrusts[0]->Direction().x, 1.0f, 1e-6f);
    EXPECT_TRUE(thrusts[0]->Cool());
    EXPECT_EQ(thrusts[0]->Scale(), 7.5f);
    EXPECT_EQ(effects_of<efEffect::CArrow>().size(), 1u);
    EXPECT_EQ(effects_of<CShingaryusen>().size(), 1u);
}

TEST_F(WindThrust, ALongFirstFrameMakesTenGlowsAndATunnelOfShrinkingRings) {
    // The direction is two units long on purpose: the rings must still spread over 30 units, not
    // 60, and have a normal of length 1.
    auto* thrust = new CShingaryusen({0, 0, 0}, {2, 0, 0}, 0.15, 6);
    frame(0);
    frame(0.1);
    EXPECT_EQ(thrust->GlowCount(), 10);
    const std::vector<const CPrimitive*> made = rings();
    // Each ring is placed by its own mark and not by the end of the frame. The last, k = 9, has f
    // = 0.6, so it stands at 18 units with a base size of (0.28 + 0.3) x 24 = 13.92.
    ASSERT_EQ(made.size(), 10u);
    for (std::size_t k = 0; k < made.size(); ++k) {
        // f = 0.01 k / 0.15 along 30 units; q = (0.8 + 0.4 u)(0.7 (1 - f) + 0.3) x 24.
        const float f = 0.01f * static_cast<float>(k) / 0.15f;
        EXPECT_NEAR(made[k]->initial.pos.x, 30 * f, 1e-4f) << k;
        const float base = (0.7f * (1 - f) + 0.3f) * 24;
        EXPECT_GE(made[k]->animSize.a.x, 0.8f * base - 1e-4f);
        EXPECT_LE(made[k]->animSize.a.x, 1.2f * base + 1e-4f);
        EXPECT_EQ(made[k]->normal, (math::vec3_t{1, 0, 0}));
    }
}

TEST_F(WindThrust, TheStreamEndsWithItsThirtySixthGlow) {
    auto* thrust = new CShingaryusen({0, 0, 0}, {0, 0, 1}, 0.15, 6);
    frame(0);
    for (int i = 0; i < 20; ++i) {
        frame(1.0 / 60);
    }
    // This must hold before GlowCount() is read, since an ended stream is deleted and thrust would
    // then point to nothing.
    ASSERT_EQ(effects_of<CShingaryusen>().size(), 1u);
    EXPECT_GE(thrust->GlowCount(), 32);
    EXPECT_LT(thrust->GlowCount(), 36);
    // Twenty frames reach 0.333 s, short of the 36th glow at 35 x 0.01 = 0.35 s. Four more reach
    // 0.4 s.
    for (int i = 0; i < 4; ++i) {
        frame(1.0 / 60);
    }
    EXPECT_TRUE(effects_of<CShingaryusen>().empty());
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
