/*
 * Feeds rounding, stepping, wrapping, interpolation, copying, orbit, rectangle and direction
 * helpers with literal inputs and compares their results with hand-worked values. The tests share
 * nothing but two constants, so their order is free. Inputs sit mostly on edges: ties, empty
 * ranges, infinities, NaN, integer overflow and the "undefined" markers.
 */
#include "foundation/util/directions.h"
#include "foundation/util/numeric.h"
#include "foundation/util/orbit.h"
#include "foundation/util/points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();

TEST(Numeric, RoundsTiesToEven) {
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},  {-0.5, 0},
                                               {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {-2.6, -3}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(round_half_even(value), rounded) << value;
        EXPECT_EQ(round_half_even(static_cast<float>(value)), rounded) << value;
    }
    // The value is 2^23 + 1, where floats lie 1 apart: 8388609.5 is itself a tie and would go to
    // the even 8388610.
    EXPECT_EQ(round_half_even(8388609.0f), 8388609.0f) << "adding a half would round it up";
}

TEST(Numeric, StepsToTheAdjacentValue) {
    EXPECT_EQ(next_double_up(0), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(next_double_down(1), 0.9999999999999999);
    EXPECT_EQ(next_float_up(unit_float_range.maximum), 1);
}

TEST(Numeric, WrapsIntoAPeriod) {
    // Each row is period, value, expected result. Infinite values end at an end of the period,
    // while NaN in the value comes back as NaN.
    const std::array<float, 3> cases[] = {{4, 9, 1},
                                          {4, -0.5f, 3.5f},
                                          {4, -8, 0},
                                          {4, 4, 0},
                                          {4, infinity, 4},
                                          {4, -infinity, 0},
                                          {0, 5, 0},
                                          {infinity, 1, not_a_number},
                                          {0, not_a_number, not_a_number}};
    for (const auto& [period, value, wrapped] : cases) {
        EXPECT_THAT(wrap_period(period, value), testing::NanSensitiveFloatEq(wrapped)) << period << ", " << value;
    }
}

TEST(Numeric, InterpolatesWithoutClamping) {
    // 15 lies 1.5 spans along 0 to 10, so the result is 100 + 1.5 * 100.
    EXPECT_EQ(interpolate_linear(15, 0, 10, 100, 200), 250);
    EXPECT_EQ(interpolate_linear(3, 2, 2, 7, 9), 9);
    // Equal outputs must win over the infinite input, since infinity times a zero span would be
    // NaN.
    EXPECT_EQ(interpolate_linear(infinity, 0, 10, 4, 4), 4);
}

TEST(Numeric, AClampedLineStaysBetweenItsEnds) {
    EXPECT_EQ(lerp_clamped(5, 0, 10, 3, 1), 2);
    EXPECT_EQ(lerp_clamped(15, 0, 10, 3, 1), 1);
    EXPECT_EQ(lerp_clamped(-1, 0, 10, 1, 3), 1);
    EXPECT_EQ(lerp_clamped(5, 0, 0, 1, 3), 3);
}

TEST(Numeric, StridedCopyPadsShortElementsAndSkipsGaps) {
    const std::array<char, 4> source{1, 2, 3, 4};
    std::array<char, 8> target{9, 9, 9, 9, 9, 9, 9, 9};
    // Each two-byte element fills three target bytes, the third with zero; the fourth keeps its 9.
    strided_copy(target.data(), source.data(), 2, 4, 2, 3);
    EXPECT_THAT(target, testing::ElementsAre(1, 2, 0, 9, 3, 4, 0, 9));
}

TEST(Orbit, TurnsByPitchAndThenByYaw) {
    const math::vec3_t point = transform_by_rotate_translate(math::pi / 2, math::pi / 4, -141.42136f);
    EXPECT_LT(math::length(point - math::vec3_t{-100, 100, 0}), 1e-3f);
}

TEST(Points, CentresCountCellsAndCarryUndefinedThrough) {
    EXPECT_EQ(rect_center({3, 4, 4, 5}), (math::vec2_t{3, 4}));
    // The right and bottom edges are exclusive: (0 + 4 - 1) / 2 = 1.5 and (0 + 2 - 1) / 2 = 0.5.
    EXPECT_EQ(rect_center({0, 0, 4, 2}), (math::vec2_t{1.5f, 0.5f}));
    EXPECT_EQ(float_to_point({1.5f, 0.5f}), (math::point_t{2, 0}));
    EXPECT_EQ(rects_midpoint({0, 0, 1, 1}, {4, 2, 6, 3}), (math::vec2_t{2.25f, 1}));
    EXPECT_EQ(float_to_point(rect_center({0, 2, undefined_rect.right, 3})), (math::point_t{undefined_coordinate, 2}));
}

TEST(Directions, AgreeWithWorldAngles) {
    for (int direction = 0; direction < direction_count; ++direction) {
        const math::vec2_t vector = direction_vector(direction);
        EXPECT_FLOAT_EQ(math::length(vector), 1);
        // The y is negated because the two helpers count it in opposite senses; without that, up
        // and down would swap.
        EXPECT_EQ(angle_to_direction(vector_to_angle(vector.x, -vector.y)), direction);
    }
    EXPECT_EQ(angle_to_direction(math::pi / 8), 0) << "a tie goes to the even direction";
    EXPECT_EQ(angle_to_direction(-0.1f), 0);
    EXPECT_EQ(angle_to_direction(vector_to_angle(0, 0)), no_direction);
    EXPECT_EQ(direction_offset(8), math::point_t{});
}

TEST(Directions, RotateBothWays) {
    EXPECT_EQ(rotate_direction(7, 1), 0);
    EXPECT_EQ(rotate_direction(0, -9), 7);
    // The maximum int is 7 modulo 8, so 1 + 7 wraps to 0; adding before reducing would overflow.
    EXPECT_EQ(rotate_direction(1, std::numeric_limits<int>::max()), 0);
    EXPECT_EQ(rotate_direction(8, 0), no_direction);
}

} // namespace
