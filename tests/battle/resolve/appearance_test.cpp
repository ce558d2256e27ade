/*
 * Pins down the numbers used when units split, arrive or are replaced: hit points, stage shake and
 * sound volume.
 */
#include "battle/resolve/appearance.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

TEST(Appearance, SplitUnitsShareHalfTheHitPointsRoundedUp) {
    EXPECT_EQ(split_hp(7), 4);
    EXPECT_EQ(split_hp(8), 4);
    EXPECT_EQ(split_hp(0.5), 1);
    // Half of -3 rounds up to -1, so a lower limit of 1 applies after the rounding.
    EXPECT_EQ(split_hp(-3), 1);
    EXPECT_EQ(split_hp(1), 1);
}

TEST(Appearance, LargerUnitsShakeTheStageHarder) {
    EXPECT_EQ(arrival_shake(1), 0.5);
    EXPECT_EQ(arrival_shake(2), 0.5);
    EXPECT_EQ(arrival_shake(3), 1.0);
    EXPECT_EQ(arrival_shake(5), 1.0);
}

TEST(Appearance, AReplacementSoundsLouderForALargerTarget) {
    const auto small = replacement_sound(42, 1);
    // The number is padded to three digits, so 42 becomes 042.
    EXPECT_EQ(small.name, u"sc042");
    EXPECT_FLOAT_EQ(small.volume, 0.75f);
    EXPECT_FLOAT_EQ(replacement_sound(42, 2).volume, 0.875f);
    const auto large = replacement_sound(165, 3);
    EXPECT_EQ(large.name, u"sc165");
    EXPECT_FLOAT_EQ(large.volume, 1.0f);
}

TEST(Appearance, AReplacementStartsAtItsShareOfItsMaximum) {
    EXPECT_EQ(replacement_hp(40, 0.5), 20);
    // A quarter of 1 is raised to 1, so a replacement does not start at zero.
    EXPECT_EQ(replacement_hp(1, 0.25), 1);
    EXPECT_EQ(replacement_hp(300000, 0.5), 300000);
}

} // namespace
} // namespace velmora::battle::logic
