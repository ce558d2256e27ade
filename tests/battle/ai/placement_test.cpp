/*
 * Checks the rules that decide whether a unit may act or step, and how a blocked step is turned.
 * Plain flags, masks and callbacks stand for the unit and the floor, so no tables or units are
 * needed.
 */
#include "battle/ai/placement.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace velmora::battle::ai {
namespace {

TEST(Restrictions, AStoppedOrFullyRestrictedUnitCannotAct) {
    // The first flag wins with 1, then the second with 6. The last two count only when the third
    // is set: 2, plus 1 for the fourth, plus 2 for the fifth, so both give 5.
    EXPECT_EQ(stop_reason({true, true, true, true, true}), 1);
    EXPECT_EQ(stop_reason({false, true, true, false, false}), 6);
    EXPECT_EQ(stop_reason({false, false, false, true, true}), 0);
    EXPECT_EQ(stop_reason({false, false, true, false, false}), 2);
    EXPECT_EQ(stop_reason({false, false, true, true, false}), 3);
    EXPECT_EQ(stop_reason({false, false, true, false, true}), 4);
    EXPECT_EQ(stop_reason({false, false, true, true, true}), 5);

    const std::uint32_t all_groups = 1u << 3 | 1u << 4 | 1u << 5 | 1u << 8 | 1u << 9 | 1u << 10 | 1u << 11;
    EXPECT_TRUE(can_act(0, {false, all_groups}));
    // One group left open, here bit 10, is enough to act.
    EXPECT_TRUE(can_act(0, {true, all_groups & ~(1u << 10)}));
    EXPECT_FALSE(can_act(0, {true, all_groups}));
    EXPECT_FALSE(can_act(2, {false, 0}));
    // A unit without skill groups may still move, so nothing blocks its step; without moving too it is 6.
    EXPECT_EQ(action_block_reason(0, {true, all_groups}), 0);
    EXPECT_EQ(action_block_reason(0, {true, all_groups | 1u << 1}), 6);
    EXPECT_EQ(action_block_reason(4, {true, 0}), 4);
}

TEST(StepAssistance, TurnsTowardsTheWantedAngleOrSlidesAlongAWall) {
    const auto always = [](std::int32_t) { return true; };
    const auto never = [](std::int32_t) { return false; };
    const double right = M_PI / 2;
    EXPECT_EQ(turn_toward_angle(right, 0, 2, always), 2);
    // A direction is 45 degrees, so -90 degrees lies two steps to the left; with 1 as the third
    // argument the turn ends after one, at 7.
    EXPECT_EQ(turn_toward_angle(-right, 0, 1, always), 7);
    EXPECT_EQ(turn_toward_angle(0.01, 0, 1, always), -1); // within a degree
    EXPECT_EQ(turn_toward_angle(right, 0, 2, never), -1);
    EXPECT_EQ(turn_toward_angle(std::nan(""), 0, 2, always), -1);

    // Down-right (3) is blocked; only the step right (2) fits.
    step_probe_t probe;
    probe.can_step = [](std::int32_t d, std::int32_t) { return d == 2; };
    probe.stranger_ahead = never;
    probe.fits = [](std::int32_t d) { return d == 2; };
    probe.passable = [](std::int32_t) { return 0; };
    EXPECT_EQ(adjust_step_direction(3, 3 * M_PI / 4, probe), 2);
    // Directions run from 0 to 7, so 8 is refused before any sliding.
    EXPECT_EQ(adjust_step_direction(8, 0, probe), -1);
    // Direction 2 still fits, but stranger_ahead now stops the slide.
    probe.stranger_ahead = always;
    EXPECT_EQ(adjust_step_direction(3, 3 * M_PI / 4, probe), -1);
}

} // namespace
} // namespace velmora::battle::ai
