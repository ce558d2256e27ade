/*
 * Checks rows of ice needles that rise group by group, and the pillar that is stacked from
 * eighteen such rows. The rows are built from an EffectParam, and their count, sizes and tilt can
 * be read before anything runs. Entering a row in the table and stepping frames then shows when
 * its groups start and when it ends.
 */
#include "effect/classes/ice_needles.h"

#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <limits>

namespace test {
namespace {

using efEffect::CIceNeedle;
using efEffect::CIceSpecial;
using testing::FloatNear;

class IceNeedles : public effect_recorder_t {
protected:
    // The sign and size of the first value decide the count and the direction; the heading in
    // rotation.x is combined with that sign.
    static EffectParam record(float first, float heading) {
        EffectParam param;
        param.scale = {3, 3, 3};
        param.rotation.x = heading;
        param.set_first(first);
        return param;
    }
    // The owner flag must be set before Register, since the caller's unique_ptr keeps the object
    // and reads it after it has ended.
    template <class T>
    static void enter(T& effect) {
        effect.flags |= CEffect::owned_elsewhere;
        effect.Register(1);
    }
};

TEST_F(IceNeedles, GroupsRiseAlongTheTiltGrowingToFullSizeAndTheRowEndsAfterTheLast) {
    std::unique_ptr<CIceNeedle> row = efEffect::SpawnIceNeedle(record(3, 1));
    ASSERT_EQ(row->Count(), 3);
    // Sizes from two thirds to the whole of 3; group 1 stands 1.5 of its size along +x.
    EXPECT_THAT(row->GroupSize(0), FloatNear(2, 1e-5f));
    // The three sizes are 2, 2.5 and 3, so group 1 stands at 1.5 x 2.5 = 3.75.
    EXPECT_THAT(row->GroupSize(2), FloatNear(3, 1e-5f));
    EXPECT_THAT(row->GroupAt(1).x, FloatNear(1.5f * 2.5f, 1e-5f));
    enter(*row);
    frame(0);
    EXPECT_EQ(row->Started(), 1) << "the first group rises on an update of no time";
    EXPECT_EQ(count_of<CEffectModel>(), 5u) << "five crystals a group";
    // Groups are due at 0, 0.18 and 0.36 s; the clock is at 0.2 s here and at 0.5 s after the next
    // step.
    frame(0.2);
    EXPECT_EQ(row->Started(), 2);
    frame(0.3);
    EXPECT_EQ(row->Started(), 3);
    frame(0.6);
    EXPECT_TRUE(row->IsRegistered()) << "1.1 s: the last group's crystals still stand";
    frame(0.1);
    EXPECT_FALSE(row->IsRegistered()) << "(3 - 1) x 0.18 + 0.8 = 1.16 s";
}

TEST_F(IceNeedles, ASmallOrDamagedCountRaisesOneGroupOfFullSize) {
    // With a single group there is nothing to grow through, so it gets the whole size of 3 and not
    // two thirds of it.
    for (const float first : {0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        std::unique_ptr<CIceNeedle> row = efEffect::SpawnIceNeedle(record(first, -1));
        EXPECT_EQ(row->Count(), 1);
        EXPECT_THAT(row->GroupSize(0), FloatNear(3, 1e-5f));
    }
    // The bound keeps a damaged record from raising a billion groups.
    EXPECT_EQ(efEffect::SpawnIceNeedle(record(1e9f, 1))->Count(), CIceNeedle::max_groups);
}

TEST_F(IceNeedles, TheSignOfTheWholeCountTurnsTheRowRound) {
    struct case_t {
        float first;
        std::int32_t count;
        float tilt;
    };
    // A count of minus a half is no whole group either way: one group, not turned.
    for (const auto& [first, count, tilt] : {case_t{3, 3, 1}, case_t{-3, 3, -1}, case_t{-0.5f, 1, 1}}) {
        std::unique_ptr<CIceNeedle> row = efEffect::SpawnIceNeedle(record(first, 1));
        EXPECT_EQ(row->Count(), count) << first;
        EXPECT_EQ(row->Tilt(), tilt) << first;
    }
}

TEST_F(IceNeedles, APillarStacksEighteenNeedlesTheLowestLevelLast) {
    // The eighteen needles are in the effect table as soon as the pillar is made, before the
    // pillar itself is entered.
    std::unique_ptr<CIceSpecial> pillar = efEffect::SpawnIceSpecial(record(0, 0));
    const auto needles = effects_of<CIceNeedle>();
    ASSERT_EQ(needles.size(), 18u);
    EXPECT_DOUBLE_EQ(needles.front()->elapsed, 0);
    // A clock that starts at -0.2 holds the last needles back by 0.2 s.
    EXPECT_DOUBLE_EQ(needles.back()->elapsed, -0.2);
    enter(*pillar);
    frame(0);
    std::vector<math::rectf_t> rects;
    pillar->AppendRects(rects);
    // The pillar answers with one rectangle for the whole stack, not one for each needle.
    EXPECT_EQ(rects.size(), 1u);
    EXPECT_TRUE(run_to_end(5));
}

} // namespace
} // namespace test
