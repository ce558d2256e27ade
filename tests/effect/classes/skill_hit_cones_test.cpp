/*
 * Drives skill hit bursts through frames of chosen length and checks the cones, sounds and start
 * times that result. The frame lengths of a test add up to the burst's time, so the expected
 * values follow from which 0.08 s marks a frame crosses. Cones are told apart by their starting y
 * scale, -1 for the blue ones and -2 for the root ones. The last two tests read bursts before a
 * frame has run, while their elapsed time is still the negative of the start delay.
 */
#include "effect/billboard.h"
#include "effect/classes/skill_hit_cones.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace test {
namespace {

using efEffect::CSkillHit10;
using testing::ElementsAre;

class SkillHitCones : public effect_recorder_t {
protected:
    // The blue cones: the meshes that start one unit deep.
    static std::vector<CEffectModel*> blue_cones() {
        std::vector<CEffectModel*> found;
        for (CEffectModel* model : effects_of<CEffectModel>()) {
            if (model->initial.scale.y == -1) {
                found.push_back(model);
            }
        }
        return found;
    }
    // Needs at least one blue cone: on an empty list max_element returns the end, which must not
    // be dereferenced. Distance counts along +x alone, so the burst has to run that way.
    static const CEffectModel* furthest() {
        const std::vector<CEffectModel*> cones = blue_cones();
        return *std::ranges::max_element(cones, {}, [](const CEffectModel* m) { return m->initial.pos.x; });
    }
};

TEST_F(SkillHitCones, TheHeadRunsOutOnAStraightLine) {
    new CSkillHit10({0, 0, 0}, {1, 0, 0}, false, 1);
    frame(0);
    frame(0.175);
    ASSERT_EQ(blue_cones().size(), 2u) << "marks at 0.08 and 0.16, both placed from the frame's start";
    // The next frame starts at 0.175, half way: its cone sits at 0.45 of the length.
    frame(0.07);
    // 0.175 + 0.07 = 0.245 s passes the mark at 0.24, which adds one cone. Its place comes from
    // the start of the frame: 0.175 / 0.35 x 0.9 = 0.45.
    ASSERT_EQ(blue_cones().size(), 3u);
    EXPECT_NEAR(furthest()->initial.pos.x, 0.45 * 12, 1e-4);
    // An item whose moment is past 0.35 s starts at 0.9 of the length, where the cones have no width left.
    frame(0.3);
    EXPECT_TRUE(effects_of<CSkillHit10>().empty()) << "the frame that reaches 0.35 s still emits, then it ends";
    const CEffectModel* last = furthest();
    EXPECT_NEAR(last->initial.pos.x, 0.9 * 12, 1e-4);
    EXPECT_EQ(last->animScale.a.x, 0.0f);
}

TEST_F(SkillHitCones, TheRootConesOpenOnceEvenInALongFrame) {
    new CSkillHit10({0, 0, 0}, {0, 1, 0}, true, 1);
    frame(0);
    const std::vector<std::string> sounds = frame(0.3).sounds;
    int root = 0;
    for (const CEffectModel* model : effects_of<CEffectModel>()) {
        root += model->initial.scale.y == -2 ? 1 : 0;
    }
    EXPECT_EQ(root, 2);
    EXPECT_THAT(sounds, ElementsAre("se910", "se911", "ef060", "ef073", "ef704"));
    // 0.32 s is still short of the 0.35 s end, so the silence is that of a burst still running,
    // not of one that has gone.
    EXPECT_TRUE(frame(0.02).sounds.empty());
}

TEST_F(SkillHitCones, ALineOfBurstsStepsOutwardAndOnlyTheFirstPairSounds) {
    efEffect::SpawnSkillHitLine({0, 0, 0}, 10);
    struct burst_t {
        float x;
        float length;
        double elapsed;
    };
    std::vector<burst_t> bursts;
    for (const CSkillHit10* b : effects_of<CSkillHit10>()) {
        bursts.push_back({b->Head(0, 0).x, b->Length(), b->elapsed});
    }
    // Sorting by place makes index 3 the centre whatever order the bursts were made in. The delay
    // then grows by 0.15 s a step away from it.
    std::ranges::sort(bursts, {}, &burst_t::x);
    ASSERT_EQ(bursts.size(), 7u);
    // Sizes 1, 0.8, 0.7 and 0.6 of 10 are lengths of 12 times that.
    const float lengths[] = {7.2f, 8.4f, 9.6f, 12, 9.6f, 8.4f, 7.2f};
    const double delays[] = {-0.45, -0.3, -0.15, 0, -0.15, -0.3, -0.45};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(bursts[i].x, 5.0f * (static_cast<float>(i) - 3)) << i;
        EXPECT_NEAR(bursts[i].length, lengths[i], 1e-4) << i;
        EXPECT_DOUBLE_EQ(bursts[i].elapsed, delays[i]) << i;
    }
    EXPECT_THAT(take_sounds(), ElementsAre("ef933"));
    std::vector<std::string> heard;
    // Sixty frames make 1 s, enough for the outermost bursts: 0.45 s of delay and 0.35 s of run
    // are 0.8 s.
    for (int i = 0; i < 60 && live_effects() > 0; ++i) {
        for (const std::string& sound : frame(1.0 / 60).sounds) {
            heard.push_back(sound);
        }
    }
    EXPECT_EQ(std::ranges::count(heard, "se910"), 2) << "the centre and the first pair, together";
}

TEST_F(SkillHitCones, SparksOfABurstWaitForItsDelay) {
    CSkillHit10* burst = efEffect::SpawnSkillHitSparks({0, 0, 0}, 2, 0.3);
    EXPECT_DOUBLE_EQ(burst->elapsed, -0.3);
    std::vector<double> ages;
    for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
        if (b != nullptr) {
            ages.push_back(b->age);
        }
    }
    // The second spark waits 0.08 s longer than the first.
    EXPECT_THAT(ages, ElementsAre(-0.3, testing::DoubleNear(-0.38, 1e-12)));
    EXPECT_FLOAT_EQ(burst->Length(), 2.4f);
}

} // namespace
} // namespace test
