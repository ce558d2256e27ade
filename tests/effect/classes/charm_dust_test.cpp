/*
 * Checks the charm's size curve, then the timing of what follows the charm: two combo bursts, a
 * flash and their sounds, all held back by 0.7 s through negative clocks. The last tests cover a
 * charm of size 0 and a smoke whose clock starts above zero, which skips its opening instead of
 * delaying it.
 */
#include "effect/billboard.h"
#include "effect/classes/charm_dust.h"
#include "effect/classes/combo_burst.h"
#include "effect/classes/smoke.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace test {
namespace {

using namespace efEffect;
using testing::ElementsAre;

class CharmDust : public effect_recorder_t {};

TEST_F(CharmDust, TheCharmRisesToThreeTimesItsSizeAndSettles) {
    struct case_t {
        double x;
        float value;
    };
    // The curve climbs to 3 at 0.3, falls to 1 at 0.6 and holds there. Halfway down, at 0.45, it
    // is still 2.5 and not the mean of 2, so the fall starts slowly.
    for (const auto& [x, value] : {case_t{0, 0}, case_t{0.15, 3 * std::sqrt(0.5f)}, case_t{0.3, 3}, case_t{0.45, 2.5f},
                                   case_t{0.6, 1}, case_t{1.0, 1}}) {
        EXPECT_NEAR(EaseRiseOvershoot3(x), value, 1e-5) << x;
    }
}

TEST_F(CharmDust, TheBurstsAndSoundsComeAfterSevenTenths) {
    SpawnShikigami({0, 0, 0}, 2);
    const std::vector<CCombo*> combos = effects_of<CCombo>();
    ASSERT_EQ(combos.size(), 2u) << "a red and a white combo burst";
    for (const CCombo* combo : combos) {
        EXPECT_DOUBLE_EQ(combo->elapsed, -0.7);
    }
    // The charm in group 2 and the flash's nine billboards waiting 0.7 s in group 5.
    EXPECT_EQ(billboards(2), 1u);
    EXPECT_EQ(billboards(5), 9u);
    // A frame of no time must leave the waiting ages where they are.
    frame(0);
    for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
        // The batcher's list can hold empty slots, so each entry is tested before use.
        if (b != nullptr) {
            EXPECT_DOUBLE_EQ(b->age, -0.7);
            // 0.6 of the alpha 0xC8.
            EXPECT_EQ(b->initial.color, 0x783232C8u);
        }
    }
    EXPECT_TRUE(take_sounds().empty());
    std::vector<std::string> heard;
    for (int i = 0; i < 8; ++i) {
        const std::vector<std::string> sounds = frame(0.1).sounds;
        // Frames 0 to 5 reach 0.6 s and must be silent. Frame 6 ends at about 0.7 s, where
        // rounding decides whether the sounds fall in it or in the next one, so it is left open
        // and only the total is compared.
        if (i < 6) {
            EXPECT_TRUE(sounds.empty()) << i;
        }
        heard.insert(heard.end(), sounds.begin(), sounds.end());
    }
    // The white combo, the one with sound, bursts with its own "ef802".
    EXPECT_THAT(heard, ElementsAre("ef802", "ef082", "ef109"));
}

TEST_F(CharmDust, ACharmOfNoSizeStandsUpright) {
    // A size of 0 leaves no extent to take a direction from; the charm must then keep the plain
    // upward normal.
    SpawnShikigami({1, 0, 1}, 0);
    const CVertexMgr* batcher = CVertexMgr::Find(2);
    ASSERT_NE(batcher, nullptr);
    for (const CBillboard* b : batcher->Billboards()) {
        // The cast picks the oriented quads out of a list that can also hold plain billboards.
        if (const auto* charm = dynamic_cast<const CPrimitive*>(b)) {
            EXPECT_EQ(charm->normal, (math::vec3_t{0, 1, 0}));
            EXPECT_TRUE(charm->faceAxis);
        }
    }
}

TEST_F(CharmDust, TheTintedSmokeStartsIntoItsCourse) {
    SpawnSmokeTinted({0, 0, 0}, 4);
    const std::vector<CSmoke*> smoke = effects_of<CSmoke>();
    ASSERT_EQ(smoke.size(), 1u);
    EXPECT_DOUBLE_EQ(smoke[0]->elapsed, 0.4);
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
