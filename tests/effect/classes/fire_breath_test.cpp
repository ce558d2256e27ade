/*
 * Checks the pace of a fire breath along its path and how a duration becomes a number of staggered
 * breaths. A breath is an effect that leaves puffs in vertex group 3; the puffs outlive it, so
 * they can still be counted after it has ended.
 */
#include "effect/billboard.h"
#include "effect/classes/fire_breath.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <limits>

namespace test {
namespace {

using efEffect::CFireBreath;
using testing::ElementsAre;

class FireBreath : public effect_recorder_t {};

TEST_F(FireBreath, ABreathRunsItsPathAtAHundredUnitsASecond) {
    // The 50 units at 100 a second take 0.5 s. With 25 puffs in the first 0.25 s, that is a puff
    // each 0.01 s, or each unit of the path.
    new CFireBreath({0, 0, 0}, {50, 0, 0}, 0.5, 2, 0xC8C85032, true);
    frame(0);
    frame(0.25);
    const CVertexMgr* puffs = CVertexMgr::Find(3);
    ASSERT_NE(puffs, nullptr);
    ASSERT_EQ(puffs->BillboardCount(), 25u);
    // Evenly along the path, growing from a fifth of the size: the 11th puff is a fifth of the way.
    const CBillboard* eleventh = puffs->Billboards()[10];
    EXPECT_NEAR(eleventh->initial.pos.x, 10.0f, 1e-3f);
    frame(0.25);
    EXPECT_TRUE(effects_of<CFireBreath>().empty());
    EXPECT_EQ(puffs->BillboardCount(), 50u) << "fifty puffs in its half second";
    EXPECT_TRUE(run_to_end(2));
}

TEST(FireBreathCounts, OneEveryFifthOfASecondWithinTheBound) {
    struct case_t {
        double duration;
        std::int32_t count;
    };
    // A duration of 0.5 / 0.2 = 2.5 rounds down to 2, while 0.1 would give 0 and is raised to 1.
    // NaN and 1e12 need their bounds before the conversion, since turning a double that does not
    // fit into an integer is undefined.
    for (const auto& [duration, count] : {case_t{0.5, 2}, case_t{0.1, 1}, case_t{0, 1}, case_t{-2, 1},
                                          case_t{std::numeric_limits<double>::quiet_NaN(), 1}, case_t{1e12, 256}}) {
        EXPECT_EQ(efEffect::breath_count(duration), count) << duration;
    }
}

TEST_F(FireBreath, NumbersTwoSixteenToTwoNineteenBreatheOnceEveryFifthOfASecond) {
    EffectParam param;
    param.number = 217;
    param.position = {0, 0, 0};
    param.target = {0, 0, 30};
    param.scale = {1, 1, 1};
    param.set_first(0.5f);
    EXPECT_FALSE(CreateEffect(param));
    const std::vector<CFireBreath*> breaths = effects_of<CFireBreath>();
    ASSERT_EQ(breaths.size(), 2u);
    std::vector<double> starts{breaths[0]->elapsed, breaths[1]->elapsed};
    // Sorted so that the check does not depend on the order of the effect table.
    std::ranges::sort(starts);
    EXPECT_THAT(starts, ElementsAre(-0.2, 0.0));
    EXPECT_THAT(take_sounds(), ElementsAre("ef064", "ef063"));
    frame(0);
    frame(0.05);
    EXPECT_EQ(CVertexMgr::Find(3)->Billboards()[0]->initial.color, 0xC86464C8u);
    EXPECT_TRUE(run_to_end(3));
    // A damaged duration still makes a bounded stream, and a path of no length ends at once.
    param.set_first(std::numeric_limits<float>::infinity());
    param.target = param.position;
    EXPECT_FALSE(CreateEffect(param));
    EXPECT_EQ(effects_of<CFireBreath>().size(), 256u);
    // The last of 256 breaths starts at 255 x 0.2 = 51 s, so this run needs a far longer limit
    // than the others.
    EXPECT_TRUE(run_to_end(60));
}

} // namespace
} // namespace test
