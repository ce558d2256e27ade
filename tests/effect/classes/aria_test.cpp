/*
 * Steps a spawned effect through chosen frame times and checks what each step leaves: sounds, ring
 * and streak billboards, and whether the effect is still listed. The timed tests start with a
 * frame of 0 to spend the first update, which gets no time, so later frame times add up to the
 * effect's clock.
 */
#include "effect/classes/aria.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

#include <set>

namespace test {
namespace {

using efEffect::CAria;
using testing::ElementsAre;

class Aria : public effect_recorder_t {
protected:
    // The rings made since the last call: circle billboards of 0.6 s.
    std::size_t new_rings() {
        std::size_t made = 0;
        for (CBillboard* ring : billboards_living(5, 0.6)) {
            // A ring outlives many frames, so the set of pointers already met keeps it from being
            // counted again; insert reports true only for a newcomer.
            made += seen_.insert(ring).second ? 1 : 0;
        }
        return made;
    }

    std::set<CBillboard*> seen_;
};

TEST_F(Aria, RingsWidenEveryFifthOfASecondFromAfterThreeTenthsUntilATenthBeforeTheEnd) {
    auto* aria = efEffect::SpawnAria({0, 0, 1}, 1, 2, 1.2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef805"));
    EXPECT_EQ(aria->Position(), (math::vec3_t{0, 0, 0})) << "one unit nearer in z";
    frame(0);
    // Frames of 1/16 s: each ring comes in the frame that passes its tick.
    std::vector<double> ring_times;
    // Twenty frames reach 1.25 s, just past the duration of 1.2 s.
    for (int i = 1; i <= 20; ++i) {
        frame(1.0 / 16);
        if (new_rings() > 0) {
            ring_times.push_back(i / 16.0);
        }
    }
    // The tick at 0.4 falls between frames 6 (0.375) and 7 (0.4375), so 0.4375 is recorded.
    const auto just_after = [](double tick) { return testing::AllOf(testing::Ge(tick), testing::Le(tick + 1.0 / 16)); };
    EXPECT_THAT(ring_times, ElementsAre(just_after(0.4), just_after(0.6), just_after(0.8), just_after(1.0)));
    EXPECT_TRUE(effects_of<CAria>().empty()) << "it ends at its duration";
}

TEST_F(Aria, AFrameOverTwoTicksMakesOneRingAndALevelOfNoughtHidesWhatFollows) {
    auto* aria = efEffect::SpawnAria({0, 0, 0}, 3, 1, 2.0);
    frame(0);
    frame(0.35);
    // Marks rings from the first 0.35 s as seen, so the next count covers one frame.
    new_rings();
    // Runs the clock from 0.35 to 0.75, over the ticks at 0.4 and 0.6.
    frame(0.4);
    EXPECT_EQ(new_rings(), 1u);
    aria->Show(0);
    frame(0.03);
    // Three streaks a tick, all clear now; green for the long and the first short one in scheme 3.
    const auto streaks = billboards_of<CBillboard>(5, [](const CBillboard& b) { return b.age < 0.02; });
    ASSERT_EQ(streaks.size(), 3u);
    for (const CBillboard* streak : streaks) {
        EXPECT_EQ(streak->initial.color >> 24, 0u);
    }
    EXPECT_EQ(streaks[0]->initial.color & 0xFFFFFFu, 0x64F064u);
    EXPECT_EQ(streaks[1]->initial.color & 0xFFFFFFu, 0x64F064u);
    EXPECT_EQ(effects_of<CAria>().size(), 1u) << "it runs on unseen";
    // Spawning at the origin put it at z -1, so reading back the origin shows that no offset is
    // applied here.
    const math::vec3_t moved{0, 0, 0};
    aria->SetPosition(&moved);
    EXPECT_EQ(aria->Position(), moved) << "a new position is taken as it is";
}

TEST_F(Aria, SchemesOutsideOneToSevenAreWhite) {
    EXPECT_EQ(efEffect::AriaScheme(7).color1, 0x5FBEFFu);
    for (const std::int32_t scheme : {0, 8, -3}) {
        EXPECT_EQ(efEffect::AriaScheme(scheme).color3, 0xFFFFFFu);
    }
}

TEST_F(Aria, FromARecordTheSchemeIsTheFirstValueAndTheDurationTheSecond) {
    EffectParam param;
    param.set_first(2.7f);
    CAria* aria = efEffect::SpawnAriaFromParam(param);
    frame(0);
    // The clock stands at 1.15 here and at 1.25 after the next frame, either side of 1.2.
    frame(1.15);
    EXPECT_EQ(effects_of<CAria>().size(), 1u) << "no duration given: 1.2 s";
    frame(0.1);
    EXPECT_TRUE(effects_of<CAria>().empty());
    (void)aria;
}

} // namespace
} // namespace test
