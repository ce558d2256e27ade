/*
 * Steps the sword skill and the pillar through their timelines and checks their sets, bolts,
 * pulses and beam at chosen moments. Frame lengths add up to the times under test, so changing one
 * frame moves each later check. The beam is a billboard in the shared batcher of group 5 and
 * outlives the pillar that made it, which is why it is looked up again rather than kept as a
 * pointer.
 */
#include "effect/billboard.h"
#include "effect/classes/sword_pillar.h"
#include "effect/lightning.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CSwordSkill;
using efEffect::CYayoiSkill7;
using testing::ElementsAre;

class SwordPillar : public effect_recorder_t {
protected:
    // Tells the beam from the other billboards of group 5 by its pivot at y 1 and returns the
    // first match. Empty slots are skipped, and a missing batcher counts as no beam.
    static const CBillboard* beam() {
        const CVertexMgr* batcher = CVertexMgr::Find(5);
        if (batcher == nullptr) {
            return nullptr;
        }
        for (const CBillboard* b : batcher->Billboards()) {
            if (b != nullptr && b->initial.pivot.y == 1) {
                return b;
            }
        }
        return nullptr;
    }
};

TEST_F(SwordPillar, TheTrapezoidRisesHoldsAndFalls) {
    struct case_t {
        double x;
        float value;
    };
    // The curve rises to 1 by 0.05, holds until 0.7 and falls to 0 at 1.0: at 0.85 it is (1 -
    // 0.85) / 0.3 = 0.5.
    for (const auto& [x, value] :
         {case_t{0.025, 0.5f}, case_t{0.05, 1}, case_t{0.7, 1}, case_t{0.85, 0.5f}, case_t{1.0, 0}}) {
        EXPECT_NEAR(efEffect::EaseTrapezoid70(x), value, 1e-6) << x;
    }
}

TEST_F(SwordPillar, TheSwordMakesThreeSetsAndStrikesOnce) {
    auto* sword = new CSwordSkill({0, 0, 0}, 0, true, 10, 25);
    EXPECT_THAT(take_sounds(), ElementsAre("ef908", "ef933", "ef060"));
    frame(0);
    frame(0.05);
    EXPECT_EQ(sword->Sets(), 0);
    // One frame over 0.1 s to 0.45 s: only as many sets as are left to three, and the bolts once.
    const std::vector<std::string> sounds = frame(0.4).sounds;
    EXPECT_EQ(sword->Sets(), 3);
    EXPECT_EQ(effects_of<::CLightningVolt>().size(), 3u);
    EXPECT_THAT(sounds, ElementsAre("ef153", "ef931"));
    // At 0.55 s the sword is still alive, so a second strike would show here as more than three
    // bolts.
    frame(0.1);
    EXPECT_EQ(effects_of<::CLightningVolt>().size(), 3u);
    frame(0.05);
    EXPECT_TRUE(effects_of<CSwordSkill>().empty()) << "0.6 s";
}

TEST_F(SwordPillar, ThePillarPulsesNineTimesWhileItsBeamHoldsItsWidth) {
    auto* pillar = new CYayoiSkill7({0, 0, 0}, true, 0, 2);
    frame(0);
    // 0.065 s is 0.05 of the beam's 1.3 s, the point where the trapezoid has just reached full
    // width.
    frame(0.065);
    ASSERT_NE(beam(), nullptr);
    EXPECT_NEAR(beam()->current.size.x, 0.5, 1e-5);
    // 20 / 2 repeats of the texture along the 40 units.
    EXPECT_FLOAT_EQ(beam()->initial.uv.w, 10);
    // Eight steps bring the time to 0.865 s, past the eighth pulse but short of the ninth at 0.9
    // s.
    for (int i = 0; i < 8; ++i) {
        frame(0.1);
    }
    EXPECT_EQ(pillar->Pulses(), 8);
    frame(0.1);
    EXPECT_TRUE(effects_of<CYayoiSkill7>().empty()) << "its ninth pulse at 0.9 s";
    ASSERT_NE(beam(), nullptr) << "the beam lives on";
    frame(0.4);
    EXPECT_EQ(beam(), nullptr) << "1.3 s";
}

TEST_F(SwordPillar, APillarOfNoSizeTilesItsBeamNoTimes) {
    // Dividing 20 by a size of 0 would give infinity, so the repeats are set to 0 instead.
    EXPECT_EQ(efEffect::PillarBeamRepeats(20, 0), 0.0f);
    new CYayoiSkill7({0, 0, 0}, false, 0.5, 0);
    ASSERT_NE(beam(), nullptr);
    EXPECT_EQ(beam()->initial.uv.w, 0.0f);
    // A delay is kept as a negative age: the beam is made at once but has 0.5 s to wait.
    EXPECT_DOUBLE_EQ(beam()->age, -0.5);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
