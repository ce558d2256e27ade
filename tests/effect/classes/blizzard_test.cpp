/*
 * Runs the storm effect against a stepped clock and checks what it leaves in the billboard groups,
 * the effect table and the sound list. A storm is made in two ways: with a bare new, after which
 * it leaves the table by itself, or through a held handle that the test enters into the table and
 * asks whether it has ended. The large storms, the vortex path and two numbered table rows are
 * checked through the functions that make them.
 */
#include "effect/billboard.h"
#include "effect/classes/blizzard.h"
#include "effect/engine/factory.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <limits>
#include <numbers>

namespace test {
namespace {

using efEffect::CBlizzard;
using testing::ElementsAre;

class Blizzard : public effect_recorder_t {};

TEST_F(Blizzard, FourStreaksAndAFlakeEveryHundredth) {
    new CBlizzard({0, 0, 0}, true, true, 3.0, 0, 8, 12);
    frame(0);
    EXPECT_EQ(frame(0).billboards[5], 0u) << "no time, nothing";
    // Three marks of 0.01 s: twelve streaks and three flakes.
    EXPECT_EQ(frame(0.035).billboards[5], 15u);
    // The clock now stands at 3.035 s, just past the duration of 3.
    frame(3.0);
    EXPECT_TRUE(effects_of<CBlizzard>().empty()) << "the registered storm ends at its duration";
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Blizzard, TheHeldStormEndsWithItsClockAndADamagedDurationAtOnce) {
    held_effect_t held = held_effect_t::owned(std::make_unique<CBlizzard>(math::vec3_t{}, false, false, 0.5, 0, 8, 12));
    // The ring is there before the storm enters the table or sees a frame, so it comes from the
    // constructor.
    EXPECT_EQ(billboards(5), 1u) << "its ring";
    held.enter_table();
    frame(0);
    frame(0.4);
    EXPECT_FALSE(held.ended());
    // 0.4 + 0.2 = 0.6 s, past the duration of 0.5.
    frame(0.2);
    EXPECT_TRUE(held.ended());
    // NaN fails every ordered comparison, so an end test written the wrong way round would keep
    // such a storm alive for good. A single frame of no time has to end both.
    for (const double duration : {std::numeric_limits<double>::quiet_NaN(), -1.0}) {
        held_effect_t damaged =
            held_effect_t::owned(std::make_unique<CBlizzard>(math::vec3_t{}, false, false, duration, 0, 8, 12));
        damaged.enter_table();
        frame(0);
        EXPECT_TRUE(damaged.ended());
    }
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Blizzard, LargeStormsAreFourAndTheBareOnesHaveNoRings) {
    efEffect::SpawnBlizzardLarge({0, 0, 0}, 1);
    EXPECT_THAT(take_sounds(), ElementsAre("ef077b", "ef117c", "ef121", "ef075"));
    EXPECT_EQ(effects_of<CBlizzard>().size(), 4u);
    EXPECT_EQ(billboards(5), 4u);
    // Clears the first four storms and their rings, so the counts below belong to the ringless
    // ones alone.
    CEffect::ClearAll();
    efEffect::SpawnBlizzardNoRing({0, 0, 0}, 1);
    EXPECT_EQ(effects_of<CBlizzard>().size(), 4u);
    EXPECT_EQ(billboards(5), 0u);
    EXPECT_THAT(take_sounds(), testing::IsEmpty());
}

TEST(Vortex, SpiralsInFromItsRadiusToItsHeight) {
    math::vec3_t at;
    // With {0, 6, 5} the point starts 6 out along z, and at the full time it stands on the axis 5
    // up.
    efEffect::TrackVortex(at, {0, 0, 0}, 0, 1, EaseLinear, {0, 6, 5}, {});
    EXPECT_NEAR(at.z, 6.0f, 1e-5f);
    efEffect::TrackVortex(at, {0, 0, 0}, 1, 1, EaseLinear, {0, 6, 5}, {});
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(at.y, 5.0f, 1e-5f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
}

TEST_F(Blizzard, NumbersHundredAndSixEightyAreAHeldStormAndAVortex) {
    EffectParam param;
    param.number = 100;
    param.scale = {2, 2, 2};
    param.set_first(0.5f);
    held_effect_t held = CreateEffect(param);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held.is_owned()) << "the row asks for the storm that is not registered";
    EXPECT_THAT(take_sounds(), ElementsAre("ef077b", "ef117c", "ef121"));
    held.enter_table();
    EXPECT_TRUE(run_to_end(3));
    EXPECT_TRUE(held.ended());
    param.number = 680;
    // The handle comes back empty although models and billboards were made: the caller gets
    // nothing to hold, and the parts run out by themselves.
    EXPECT_FALSE(CreateEffect(param));
    EXPECT_EQ(effects_of<CEffectModel>().size(), 10u);
    EXPECT_EQ(billboards(2), 300u);
    EXPECT_THAT(take_sounds(), ElementsAre("ef048", "ef075", "ef098", "ef112", "ef077"));
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
