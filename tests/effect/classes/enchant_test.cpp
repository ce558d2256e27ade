/*
 * Spawns enchantment sparks, star flashes and a lasting enchantment, then reads back the colours,
 * ages and sounds they leave behind, mostly from vertex group 5. The expected lists follow slot
 * order, which here is also the order of spawning. The rainbow index, the live effects and the
 * sound hold-offs all outlast a single call, so a test that counts afresh has to reset them first.
 */
#include "effect/billboard.h"
#include "effect/classes/enchant.h"
#include "effect/classes/rays.h"
#include "effect/engine/factory.h"
#include "effect/sound.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CEffectEnchant;
using testing::ElementsAre;

class Enchant : public effect_recorder_t {
protected:
    // Empty slots are skipped, and a group without a manager gives an empty list.
    static std::vector<std::uint32_t> colours() {
        std::vector<std::uint32_t> found;
        if (const CVertexMgr* batcher = CVertexMgr::Find(5)) {
            for (const CBillboard* b : batcher->Billboards()) {
                if (b != nullptr) {
                    found.push_back(b->initial.color);
                }
            }
        }
        return found;
    }
};

TEST_F(Enchant, SparksShareOneRainbowAndAColourLeavesItAlone) {
    // The index carries over between calls, so it starts from a known 0. Sparks one, two and four
    // have no RGB and take rainbow entries 0, 1 and 2; the red one keeps its own colour and does
    // not advance the index, hence 3 at the end.
    efEffect::EnchantRainbowIndex() = 0;
    efEffect::SpawnEnchantSpark({0, 0, 0}, 0x64000000, 1);
    efEffect::SpawnEnchantSpark({5, 0, 0}, 0x64000000, 1);
    efEffect::SpawnEnchantSpark({0, 0, 0}, 0x64FF0000, 1);
    efEffect::SpawnEnchantSpark({5, 0, 0}, 0x64000000, 1);
    EXPECT_THAT(colours(), ElementsAre(0x64C83232u, 0x64C86432u, 0x64FF0000u, 0x64969632u));
    EXPECT_EQ(efEffect::EnchantRainbowIndex(), 3);
    EXPECT_TRUE(run_to_end(1));
}

TEST_F(Enchant, AnEnchantmentSparksEveryTwentiethAndNeverEndsByItself) {
    held_effect_t held = held_effect_t::owned(std::make_unique<CEffectEnchant>(math::vec3_t{}, 0x64000000, 2));
    held.enter_table();
    frame(0);
    frame(0.125);
    EXPECT_EQ(billboards(5), 2u) << "0.05 and 0.1";
    for (int i = 0; i < 40; ++i) {
        frame(0.1);
    }
    EXPECT_FALSE(held.ended());
    // Ending the enchantment does not take its sparks with it: they are billboards with lives of
    // their own.
    held.end();
    EXPECT_EQ(live_effects() > 0, true) << "its last sparks live on";
    EXPECT_TRUE(run_to_end(1));
}

TEST_F(Enchant, AStarFlashHasAFaintHaloAndALateWhiteRing) {
    efEffect::SpawnEnchantFlash({0, 0, 0}, 0x99C85032, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef906"));
    EXPECT_THAT(colours(), ElementsAre(0x99C85032u, 0x99C85032u, 0x99C85032u, 0x33C85032u, 0x4CFFFFFFu));
    const CBillboard* ring = CVertexMgr::Find(5)->Billboards()[4];
    EXPECT_EQ(ring->age, -0.05);
    EXPECT_EQ(ring->lifetime, 0.9);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Enchant, StarFlashesAndBurstsByNumber) {
    EffectParam param;
    param.scale = {1, 1, 1};
    param.number = 562;
    EXPECT_FALSE(CreateEffect(param));
    EXPECT_EQ(colours().front(), 0xC8648CFFu);
    EXPECT_THAT(take_sounds(), ElementsAre("ef906"));
    CEffect::ClearAll();
    // Without this, the second "ef906" would fall within the hold-off of the first and go unheard.
    ClearSoundHoldOffs();
    param.number = 408;
    param.variant = 3;
    EXPECT_FALSE(CreateEffect(param));
    EXPECT_THAT(take_sounds(), ElementsAre("ef906", "ef802"));
    EXPECT_EQ(effects_of<efEffect::CConcentrate>().size(), 3u);
    EXPECT_EQ(colours().size(), 6u);
    EXPECT_EQ(colours().front(), 0x5064FA14u);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
