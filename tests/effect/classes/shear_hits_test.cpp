/*
 * Fires skill hits, shear hits and shear bursts and sorts the resulting quads by colour, size and
 * group. Some of these effects do their work in the constructor and some in their first updates,
 * so where a test places its frames decides what it can see. Quads from several sources share
 * group 5, and a colour alone may not single out one kind. The comparison of bursts also relies on
 * the global random generator, which it saves and restores so that two bursts can match exactly.
 */
#include "data/random/draws.h"
#include "effect/classes/explosion.h"
#include "effect/classes/rays.h"
#include "effect/classes/shear_hits.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numbers>

namespace test {
namespace {

using efEffect::CShearHit;
using efEffect::CSkillHit1;
using testing::ElementsAre;

class ShearHits : public effect_recorder_t {
protected:
    /// The billboards of group 5 in a colour whatever their alpha.
    static std::vector<const CBillboard*> tinted(std::uint32_t rgb) {
        std::vector<const CBillboard*> found;
        for (const CBillboard* quad : quads_of(5)) {
            if ((quad->initial.color & 0xFFFFFFu) == rgb) {
                found.push_back(quad);
            }
        }
        return found;
    }
};

TEST_F(ShearHits, ASkillHitOpensWithAWideRingOnlyFromTwoAndAHalf) {
    new CSkillHit1({0, 0, 0}, 2.4f);
    EXPECT_TRUE(effects_of<CEffectModel>().empty());
    // The limit itself counts as wide. The first hit is still listed, so the total of one shows
    // that it added no model.
    new CSkillHit1({0, 0, 0}, 2.5f);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 1u);
}

TEST_F(ShearHits, ASkillHitThrowsItsRingsFlashSparksAndAStarOfRaysAndEnds) {
    new CSkillHit1({0, 0, 0}, 1);
    frame(0);
    // The hit is a one-shot: it throws everything in its first update and is gone, while its quads
    // and models live on.
    EXPECT_TRUE(effects_of<CSkillHit1>().empty());
    std::size_t sparks = 0;
    for (const CBillboard* spark : tinted(0xC86432)) {
        const float size = spark->initial.size.x;
        // Colour alone is not enough here, so size and the missing depth test narrow the match.
        // The 1e-6 allows for rounding at the ends of the range.
        sparks += size >= 0.3f - 1e-6f && size <= 0.5f + 1e-6f && !spark->depthTest ? 1 : 0;
    }
    EXPECT_EQ(sparks, 10u);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 2u);
    std::vector<float> rays;
    for (const CBillboard* quad : quads_of(5)) {
        if (quad->initial.color == 0xFFC83232u) {
            rays.push_back(quad->initial.rotation);
            EXPECT_EQ(quad->initial.pivot, (math::vec2_t{0, 0.8f}));
        }
    }
    ASSERT_EQ(rays.size(), 5u);
    for (std::size_t i = 1; i < rays.size(); ++i) {
        // Only the gaps are compared, so the star as a whole may start at any angle.
        EXPECT_NEAR(rays[i] - rays[i - 1], 2 * std::numbers::pi_v<float> / 5, 1e-5f) << "72 degrees apart";
    }
}

TEST_F(ShearHits, AShearCoreSoundsAtOnceAndFlashesAfterItsDelay) {
    auto* core = new CShearHit({0, 0, 0}, {0, 1, 0}, 0.5f);
    // Setting elapsed below zero holds the core back for 0.2 s. The sounds are already queued by
    // then, because the constructor plays them.
    core->elapsed = -0.2;
    EXPECT_THAT(take_sounds(), ElementsAre("ef073", "ef060", "ef061", "ef704", "ef803"));
    frame(0);
    // -0.2 + 0.1 = -0.1: still waiting. The next frame takes it to 0.05, past zero, and the
    // flashes appear.
    frame(0.1);
    EXPECT_TRUE(quads_of(5).empty());
    frame(0.15);
    EXPECT_EQ(quads_of(5).size(), 2u + 24u) << "two flashes and the critical sparks";
    EXPECT_EQ(quads_of(6).size(), 1u) << "the white flash is premultiplied";
}

TEST_F(ShearHits, AShearHitIsOrangeAndItsPurpleNamesakeGreen) {
    for (const auto& [spawn, flames] :
         {std::pair{&efEffect::SpawnShearHit, 0x8CC85032u}, std::pair{&efEffect::SpawnShearHitPurple, 0x8C32C832u}}) {
        spawn({0, 0, 0}, 2);
        frame(0);
        // The flames come from updates, so a little time has to pass before their colour can be
        // found.
        frame(0.05);
        bool flame_seen = false;
        for (const CBillboard* quad : quads_of(5)) {
            flame_seen = flame_seen || (quad->initial.color & 0xFFFFFFu) == (flames & 0xFFFFFFu);
        }
        EXPECT_TRUE(flame_seen) << std::hex << flames;
        EXPECT_EQ(effects_of<efEffect::CExplode>().size(), 2u);
        CEffect::ClearAll();
    }
}

TEST_F(ShearHits, ABurstScalesByItsFactorOnlyForItsVariant) {
    // The sizes every quad of a burst grows to, from the same random numbers.
    const auto sizes = [&](bool variant, float factor) {
        // This is a copy, since auto drops the reference. Writing it back after the spawn makes
        // the next call draw the same numbers; otherwise two bursts would differ by chance and the
        // comparison of plain and ignored would fail.
        const auto saved = velmora::global_xorshift128();
        efEffect::SpawnShearBurst({0, 0, 0}, variant, 1, factor);
        velmora::global_xorshift128() = saved;
        std::vector<float> grown;
        for (const CBillboard* quad : quads_of(5)) {
            // A quad that shrinks is largest at birth and one that grows at its target, so the
            // greater of the two stands for its full size.
            grown.push_back(std::max(quad->animSize.a.x, quad->initial.size.x));
        }
        const std::size_t rays = effects_of<efEffect::CConcentrate>().size();
        CEffect::ClearAll();
        return std::pair{grown, rays};
    };
    const auto [plain, plain_rays] = sizes(false, 1);
    const auto [ignored, ignored_rays] = sizes(false, 3);
    EXPECT_EQ(plain, ignored) << "without the variant the factor is not read";
    EXPECT_EQ(plain_rays, 1u);
    const auto [larger, larger_rays] = sizes(true, 3);
    EXPECT_EQ(larger_rays, 2u) << "a second, orange ray burst";
    // The second ray burst leaves the number of quads unchanged, because an emitter makes its rays
    // in updates and no frame runs here.
    ASSERT_EQ(larger.size(), plain.size());
    // The ground rings keep their sizes; the sparks and glows grow.
    EXPECT_EQ(std::ranges::count(larger, 2.0f), std::ranges::count(plain, 2.0f));
    EXPECT_GT(*std::ranges::max_element(larger), *std::ranges::max_element(plain));
}

} // namespace
} // namespace test
