/*
 * Checks that camp sizes round to the nearest whole number with ties going to the even one, and
 * pins the resulting layout values.
 */
#include "camp/scene/layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;

TEST(CampLayout, RoundsHalvesToEven) {
    // Rounding halves up would turn 246.5 into 247 and -3.5 into -3, so these pairs tell the two
    // rules apart.
    const std::pair<float, float> cases[] = {{246.5F, 246}, {247.5F, 248}, {-0.5F, 0}, {20.4F, 20},
                                             {-2.5F, -2},   {-3.5F, -4},   {0.49F, 0}, {559.8F, 560}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(camp::round_half_even(value), rounded) << value;
    }
    const camp::camp_layout_t& layout = camp::camp_layout();
    EXPECT_EQ(layout.status_width, 246);
    EXPECT_EQ(layout.status_left, 970);
    EXPECT_EQ(layout.balloon_width, 896);
    EXPECT_EQ(layout.balloon_top, 560);
    EXPECT_EQ(layout.balloon_left, 192);
}

} // namespace
