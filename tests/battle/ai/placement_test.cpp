#include "battle/ai/placement.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

namespace velmora::battle::ai {
namespace {

TEST(Spiral, StartsInItsDirectionAndCoversEveryRingOnce) {
    struct case_t {
        std::int32_t index, direction;
        math::point_t cell;
    };
    for (const auto& [index, direction, cell] : {
             case_t{0, 3, {0, 0}},
             case_t{1, 0, {0, -1}},
             case_t{5, 0, {1, -1}},
             case_t{9, 0, {0, -2}},
             case_t{9, 4, {0, 2}},
             case_t{1, 1, {1, -1}}, // a diagonal starts on its diagonal
             case_t{9, 1, {2, -2}},
             case_t{1, 8, {0, -1}}, // 8 is 0
             case_t{3, 9, {INT_MIN, INT_MIN}},
         }) {
        EXPECT_EQ(spiral_cells(index, direction), cell) << index << " towards " << direction;
    }
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        std::set<std::pair<int, int>> seen;
        for (std::int32_t index = 0; index < 200; ++index) {
            const math::point_t p = spiral_cells(index, direction);
            EXPECT_TRUE(seen.insert({p.x, p.y}).second) << index << " towards " << direction;
            EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 7);
        }
        // Rings 0 to 6 are whole: 169 cells.
        for (int y = -6; y <= 6; ++y) {
            for (int x = -6; x <= 6; ++x) {
                EXPECT_TRUE(seen.contains({x, y}));
            }
        }
        // Each ring starts straight in the direction.
        const math::point_t first = spiral_cells(1, direction);
        EXPECT_EQ(spiral_cells(25, direction), (math::point_t{first.x * 3, first.y * 3}));
    }
    EXPECT_EQ(spiral_cell_at({10, 10}, 9, 4), (math::point_t{10, 12}));
}

TEST(Restrictions, AStoppedOrFullyRestrictedUnitCannotAct) {
    EXPECT_EQ(stop_reason({true, true, true, true, true}), 1);
    EXPECT_EQ(stop_reason({false, true, true, false, false}), 6);
    EXPECT_EQ(stop_reason({false, false, false, true, true}), 0);
    EXPECT_EQ(stop_reason({false, false, true, false, false}), 2);
    EXPECT_EQ(stop_reason({false, false, true, true, false}), 3);
    EXPECT_EQ(stop_reason({false, false, true, false, true}), 4);
    EXPECT_EQ(stop_reason({false, false, true, true, true}), 5);

    const std::uint32_t all_groups = 1u << 3 | 1u << 4 | 1u << 5 | 1u << 8 | 1u << 9 | 1u << 10 | 1u << 11;
    EXPECT_TRUE(can_act(0, {false, all_groups}));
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
    EXPECT_EQ(adjust_step_direction(8, 0, probe), -1);
    probe.stranger_ahead = always;
    EXPECT_EQ(adjust_step_direction(3, 3 * M_PI / 4, probe), -1);
}

} // namespace
} // namespace velmora::battle::ai
