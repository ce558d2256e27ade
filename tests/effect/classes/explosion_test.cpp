#include "effect/billboard.h"
#include "effect/classes/explosion.h"
#include "effect/classes/smoke.h"
#include "effect/model.h"
#include "effect/sound.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace test {
namespace {

using efEffect::CExplode;
using testing::ElementsAre;

class FlameExplosion : public effect_recorder_t {
protected:
    static std::vector<const CBillboard*> flames() { return live_billboards(5); }
};

TEST_F(FlameExplosion, ARingExplosionMakesFourFlamesAMarkAroundAGrowingRadius) {
    auto* explode = new CExplode({0, 0, 0}, 10, false, 0xFFC85032, 1, false, 0.8, 2, 0);
    frame(0);
    double start = 0;
    std::size_t seen = 0;
    for (int i = 0; i < 9; ++i) {
        frame(0.05);
        const std::vector<const CBillboard*> made = flames();
        // The radius is taken at the start of the frame that passes a mark: 10 x start / 0.8, and the flames sit
        // at 0.8 to 1.2 of it.
        const auto radius = static_cast<float>(10 * start / 0.8);
        for (std::size_t f = seen; f < made.size(); ++f) {
            const float distance = std::hypot(made[f]->initial.pos.x, made[f]->initial.pos.z);
            EXPECT_GE(distance, 0.8f * radius - 1e-3f) << f;
            EXPECT_LE(distance, 1.2f * radius + 1e-3f) << f;
            EXPECT_EQ(made[f]->initial.pos.y, 0.0f);
            // Alpha 255 x (100 to 199) / 255.
            EXPECT_GE(made[f]->initial.color >> 24, 100u);
            EXPECT_LE(made[f]->initial.color >> 24, 199u);
            EXPECT_FALSE(made[f]->depthTest);
        }
        EXPECT_EQ((made.size() - seen) % 4, 0u) << "four flames a mark";
        seen = made.size();
        start += 0.05;
    }
    // Four marks of 0.1 s in 0.45 s, none of their flames old enough to have gone.
    EXPECT_EQ(explode->flame_count(), 16);
    for (int i = 0; i < 6; ++i) {
        frame(0.05);
    }
    EXPECT_EQ(explode->flame_count(), 28);
    frame(0.05);
    frame(0.05);
    EXPECT_TRUE(effects_of<CExplode>().empty()) << "32 flames by 0.8 s, then it ends";
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(FlameExplosion, AnExplosionWaitsForItsFirstFlameAndAlphaZeroStaysInvisible) {
    new CExplode({0, 0, 0}, 10, false, 0x00C85032, 1, false, 0.05, 2, 0);
    frame(0);
    frame(0.06);
    EXPECT_EQ(effects_of<CExplode>().size(), 1u) << "past its duration, but no flame yet";
    frame(0.05);
    EXPECT_TRUE(effects_of<CExplode>().empty());
    for (const CBillboard* flame : flames()) {
        EXPECT_EQ(flame->initial.color >> 24, 0u);
    }
    // No duration at all ends it at once.
    new CExplode({0, 0, 0}, 10, false, 0xFFC85032, 1, false, 0, 2, 0);
    frame(0);
    EXPECT_TRUE(effects_of<CExplode>().empty());
}

TEST_F(FlameExplosion, TheStandardExplosionScalesItsPartsWithinBounds) {
    struct case_t {
        float size;
        float flame_size;
        double duration;
    };
    // Size 10: 0.8 s (1.0 capped), flames of 6.5 (7 capped); size 3: 0.3 s, flames of 3.8 (2.1 raised).
    for (const auto& [size, flame_size, duration] : {case_t{10, 6.5f, 0.8}, case_t{3, 3.8f, 0.3}}) {
        efEffect::SpawnExplosion({0, 0, 0}, 0xC8C85032, size);
        EXPECT_THAT(take_sounds(), ElementsAre("ef060", "ef061"));
        std::vector<CEffectModel*> rings = effects_of<CEffectModel>();
        ASSERT_EQ(rings.size(), 2u);
        // The table may hold them in either order; the second waits 0.07 s.
        std::ranges::sort(rings, {}, [](const CEffectModel* ring) { return -ring->elapsed; });
        EXPECT_EQ(rings[0]->elapsed, 0.0);
        EXPECT_EQ(rings[1]->elapsed, -0.07);
        EXPECT_EQ(effects_of<efEffect::CSmoke>().size(), 2u);
        frame(0);
        frame(0.15);
        // Rings of 2.4 x size by a square root of the life.
        EXPECT_NEAR(rings[0]->scale.x, 2.4f * size * std::sqrt(0.25f), 1e-3f);
        const std::vector<const CBillboard*> made = flames();
        ASSERT_EQ(made.size(), 4u);
        for (const CBillboard* flame : made) {
            EXPECT_GE(flame->animSize.a.x, 0.7f * flame_size - 1e-4f);
            EXPECT_LE(flame->animSize.a.x, 1.4f * flame_size + 1e-4f);
        }
        frame(duration - 0.2);
        EXPECT_EQ(effects_of<CExplode>().size(), 1u) << size;
        frame(0.1);
        EXPECT_TRUE(effects_of<CExplode>().empty()) << size;
        EXPECT_TRUE(run_to_end(5));
        ClearSoundHoldOffs();
    }
}

} // namespace
} // namespace test
