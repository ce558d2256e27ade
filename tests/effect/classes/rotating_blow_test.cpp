#include "effect/classes/rotating_blow.h"
#include "effect/classes/smoke.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CRotateBlow;

class RotatingBlow : public effect_recorder_t {};

TEST_F(RotatingBlow, TheBlowOpensAtOnceFansSparksInItsFirstHalfAndSwirlsClimbToTheEnd) {
    // The white wind swirls, each taken once as it appears (by its height, as each climbs above the last).
    std::vector<std::pair<float, std::uint32_t>> swirls;
    const auto take_swirls = [&] {
        for (const CBillboard* quad : quads_of(5)) {
            const bool white = (quad->initial.color & 0xFFFFFFu) == 0xFFFFFFu;
            const float y = quad->initial.pos.y;
            if (white && (swirls.empty() || y > swirls.back().first)) {
                swirls.emplace_back(y, quad->initial.color);
            }
        }
    };
    new CRotateBlow({0, 0, 0}, true, 0.9, 1, 2);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 4u) << "two turning rings and two pulses";
    ASSERT_EQ(effects_of<efEffect::CSmoke>().size(), 1u);
    EXPECT_DOUBLE_EQ(effects_of<efEffect::CSmoke>()[0]->elapsed, 0.2);
    const auto sparks = [] {
        std::vector<const CBillboard*> found;
        for (const CBillboard* quad : quads_of(5)) {
            if ((quad->initial.color & 0xFFFFFFu) == 0x4641C8u) {
                found.push_back(quad);
            }
        }
        return found;
    };
    frame(0);
    int frames_run = 0;
    for (; frames_run < 30; ++frames_run) {
        frame(0.01);
        take_swirls();
    }
    // A spark every 0.01 s, none of them gone yet.
    EXPECT_NEAR(static_cast<double>(sparks().size()), 30, 1);
    for (const CBillboard* spark : sparks()) {
        EXPECT_GE(spark->initial.color >> 24, 160u);
        EXPECT_LE(spark->initial.color >> 24, 239u);
    }
    while (!effects_of<CRotateBlow>().empty() && frames_run < 100) {
        frame(0.01);
        take_swirls();
        ++frames_run;
    }
    // It ends at 0.6 s, with a swirl every 0.025 s; the last sparks came while the age before the frame was below
    // 0.45 s.
    EXPECT_NEAR(frames_run, 60, 1);
    EXPECT_NEAR(static_cast<double>(swirls.size()), 24, 1);
    for (const CBillboard* spark : sparks()) {
        EXPECT_GE(spark->age, 0.6 - 0.46 - 1e-6);
    }
    for (std::size_t i = 0; i < swirls.size(); ++i) {
        EXPECT_GE(swirls[i].second >> 24, 100u);
        EXPECT_LE(swirls[i].second >> 24, 149u);
        // From one unit up, rising 2 r over the time: at most 1 + 4 x 0.6 / 0.9 by the end.
        EXPECT_GE(swirls[i].first, 1.0f);
        EXPECT_LE(swirls[i].first, 1 + 4 * 0.6f / 0.9f + 1e-4f);
        if (i > 0) {
            EXPECT_GT(swirls[i].first, swirls[i - 1].first);
        }
    }
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(RotatingBlow, TheSpawnerLaysGroundRingsAndItsSounds) {
    efEffect::SpawnRotateBlow({0, 0, 0}, 3);
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef909", "ef933", "ef044", "ef703", "ef061", "ef810"));
    EXPECT_THAT(waiting_sounds(), testing::ElementsAre(testing::Pair("ef810", 0.3)));
    const auto rings = quads_of(5);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_FLOAT_EQ(rings[0]->animSize.a.x, 3.75f * 3);
    EXPECT_DOUBLE_EQ(rings[1]->age, -0.08);
    EXPECT_FLOAT_EQ(rings[2]->animSize.a.x, 7.5f * 3);
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
