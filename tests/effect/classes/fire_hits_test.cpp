/*
 * Checks the colours, part counts and timing of a fire blast and of the smaller hits, sprays and
 * smoke built around it. The blast makes its domes, cylinders and flash in its first update, not
 * in its constructor, so a test has to run a frame of 0 s before it looks for them. Models are
 * counted in the effect table, billboards in vertex groups 2 and 5. Several checks go by position
 * in those lists and so rely on the order in which parts are made.
 */
#include "effect/billboard.h"
#include "effect/classes/explosion.h"
#include "effect/classes/fire_hits.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CExplode;
using efEffect::CExplosion;
using testing::ElementsAre;

class FireHits : public effect_recorder_t {};

TEST_F(FireHits, TypesWithoutAColourSetOfTheirOwnAreGreen) {
    EXPECT_EQ(CExplosion::ColoursOf(1).dome4, 0xC8C86432u);
    EXPECT_EQ(CExplosion::ColoursOf(7).dome5, 0xFA5FBEFFu);
    // The negative type is accepted as well and gets the green set.
    for (const std::int32_t type : {0, 2, 3, 6, 9, -1}) {
        EXPECT_EQ(CExplosion::ColoursOf(type).dome5, 0xFA32C832u) << type;
        EXPECT_EQ(CExplosion::ColoursOf(type).secondRing, 0x64145014u) << type;
    }
}

TEST_F(FireHits, TheBlastOpensInItsFirstUpdateAndSendsWindRingsUntilThreeQuartersOfASecond) {
    for (const float glow : {0.0f, 1.0f}) {
        SCOPED_TRACE(glow);
        // Passes over the same blast twice, without and with a glow; the glow adds one mesh ring
        // and one billboard and changes nothing else that is counted here.
        new CExplosion({0, 0, 0}, true, glow, 1, 2.0f);
        const effect_frame_t first = frame(0);
        EXPECT_THAT(first.sounds, ElementsAre("ef929b", "ef078b", "ef079"));
        // Six domes and three cylinders, and with a glow its mesh ring.
        EXPECT_EQ(effects_of<CEffectModel>().size(), glow > 0 ? 10u : 9u);
        const std::vector<const CBillboard*> bright = live_billboards(5);
        // The flash disc, and with a glow its billboard at full alpha over the flash colour.
        ASSERT_EQ(bright.size(), glow > 0 ? 2u : 1u);
        EXPECT_EQ(bright[0]->initial.color, 0xC8C86432u);
        if (glow > 0) {
            EXPECT_EQ(bright[1]->initial.color, 0xFFC86432u);
            // The glow's ring is the last model made, so it is found at the back of the list.
            const CEffectModel* ring = effects_of<CEffectModel>().back();
            EXPECT_EQ(ring->initial.colorB >> 24, 60u);
        }
        // A long second frame makes the pairs of 0.1 s and 0.2 s.
        frame(0.25);
        // Each pair puts one ring in group 5 and one in group 2. The sum also needs the flash to
        // be still alive at 0.25 s.
        EXPECT_EQ(live_billboards(5).size(), bright.size() + 2);
        EXPECT_EQ(live_billboards(2).size(), 2u);
        EXPECT_EQ(live_billboards(2)[0]->initial.color, 0x64C89664u);
        frame(0.4);
        EXPECT_EQ(effects_of<CExplosion>().size(), 1u);
        frame(0.1);
        EXPECT_TRUE(effects_of<CExplosion>().empty());
        // The domes and rings outlive the blast and would otherwise be counted in the second pass.
        CEffect::ClearAll();
    }
}

TEST_F(FireHits, ADarkDomePairScrollsAgainstTheColouredOnes) {
    new CExplosion({0, 0, 0}, false, 0, 4, 1.0f);
    frame(0);
    const std::vector<CEffectModel*> meshes = effects_of<CEffectModel>();
    ASSERT_EQ(meshes.size(), 9u);
    std::vector<float> scroll;
    for (const CEffectModel* mesh : meshes) {
        scroll.push_back(mesh->animUV.a.y);
    }
    // The two negative speeds belong to the dark pair, the four positive ones to the coloured
    // domes. The cylinders add three more values, so the check asks for a superset and ignores
    // order.
    EXPECT_THAT(scroll, testing::IsSupersetOf({-0.4f, -0.8f, 1.0f, 1.2f, 1.4f, 1.6f}));
}

TEST_F(FireHits, FireHitsThrowSparksRingsAndASprayWithAnUnseenBurstOfFlames) {
    efEffect::SpawnFireHitA({0, 0, 0}, 1.0f);
    EXPECT_THAT(take_sounds(), ElementsAre("sb002", "sb005", "ef061"));
    const std::vector<CExplode*> flames = effects_of<CExplode>();
    ASSERT_EQ(flames.size(), 1u);
    CEffect::ClearAll();
    efEffect::SpawnFireHitB({0, 0, 0}, 1.0f);
    // No time has passed since the first hit and its sound hold-offs still stand, so a name that
    // both hits share would be missing here; the check asks for this one name instead of the full
    // list.
    EXPECT_THAT(take_sounds(), testing::Contains("ef060"));
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(FireHits, ASprayOfTwentyMotesIsNotScaledAndASmokeClusterRaisesTwentyPuffs) {
    efEffect::SpawnFireSpray({0, 0, 0}, 5.0f);
    const std::vector<const CBillboard*> motes = live_billboards(5);
    ASSERT_EQ(motes.size(), 20u);
    for (std::size_t i = 0; i < motes.size(); ++i) {
        // The first ten motes measure 0.28 to 0.42 and the other ten half that, although the call
        // passes a size of 5.
        const float f = i < 10 ? 1.0f : 0.5f;
        EXPECT_GE(motes[i]->initial.size.x, 0.28f * f - 1e-6f);
        EXPECT_LE(motes[i]->initial.size.x, 0.42f * f + 1e-6f);
        EXPECT_FALSE(motes[i]->depthTest);
    }
    CEffect::ClearAll();
    efEffect::SpawnFireSmokeCluster({0, 0, 0}, 2.0f, 1.0, 0.5);
    int puffs = 0;
    for (const CBillboard* puff : live_billboards(5)) {
        // The cluster puts other billboards in the group too; the puffs are known by their colour.
        if (puff->initial.color != 0xA0C85032u) {
            continue;
        }
        // Each puff of 0.8 to 1.2 times the size starts at 0.4 to 0.6 of that, already 0.1 s old.
        EXPECT_GE(puff->initial.size.x, 0.4f * 1.6f - 1e-5f);
        EXPECT_LE(puff->initial.size.x, 0.6f * 2.4f + 1e-5f);
        EXPECT_DOUBLE_EQ(puff->age, 0.1);
        ++puffs;
    }
    EXPECT_EQ(puffs, 20);
}

TEST_F(FireHits, ABlastIsAGroundFlashTwoSparksAndARedExplosion) {
    efEffect::SpawnExplosionBlast({0, 0, 0}, 2.0f);
    ASSERT_EQ(effects_of<CExplosion>().size(), 1u);
    const std::vector<const CBillboard*> first = live_billboards(5);
    // One ground flash and two sparks. The explosion adds nothing yet, as its own flash waits for
    // its first update.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_FLOAT_EQ(first[0]->animSize.a.x, 4.0f);
    EXPECT_FLOAT_EQ(first[1]->initial.size.x, 0.56f);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
