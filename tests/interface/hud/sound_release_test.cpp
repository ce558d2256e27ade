/*
 * Tests how a released sound dies away: first the volume after one tick, as a pure function, then
 * the global list of fading groups. Volumes are attenuations from 0, full, down to -10000, silent.
 */
#include "interface/hud/sound_release.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::Interface {
namespace {

std::vector<std::int32_t> fade_from(std::int32_t volume) {
    std::vector<std::int32_t> volumes;
    // The assignment in the condition feeds each result into the next call and ends the loop on an
    // empty one. The starting volume itself is not collected.
    for (std::optional<std::int32_t> next = volume; (next = next_release_volume(*next));) {
        volumes.push_back(*next);
    }
    return volumes;
}

TEST(SoundRelease, ASoundLosesATenthOfItsGainATickUntilItStops) {
    // 10^(-1000 / 3320) = 0.50, less 0.1 each tick: 0.40, 0.30, 0.20, 0.10, 0.00001 and then nothing.
    EXPECT_THAT(fade_from(-1000), testing::ElementsAre(-1321, -1735, -2319, -3316, -10000));
    const std::vector<std::int32_t> full = fade_from(0);
    ASSERT_EQ(full.size(), 10U) << "lowered on ten ticks and stopped on the eleventh";
    EXPECT_EQ(full.front(), -151);
    // Results are cut towards zero, so each is a little too loud. After ten ticks a gain of about
    // 0.002 is left, which is -8989, and an eleventh tick is needed.
    EXPECT_EQ(full.back(), -8989);
    // The gain at -5000 is about 0.03, less than the tenth a tick takes away.
    EXPECT_EQ(next_release_volume(-5000), std::nullopt);
    EXPECT_EQ(next_release_volume(-10000), std::nullopt);
}

TEST(SoundRelease, ListLetsNothingGoWhileOffAndEmptiesTheVector) {
    enable_sound_release(false);
    // The pointers are null, so the release must accept entries without a sound.
    std::vector<std::shared_ptr<DSSound>> sounds(2);
    release_sounds_later(sounds);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(fading_sound_groups(), 0U);

    enable_sound_release(true);
    sounds.resize(2);
    release_sounds_later(sounds);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(fading_sound_groups(), 1U);
    sound_release_tick();
    EXPECT_EQ(fading_sound_groups(), 0U) << "what is not playing goes at the next tick";
}

} // namespace
} // namespace velmora::Interface
