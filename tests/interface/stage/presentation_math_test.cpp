/*
 * Checks small presentation helpers against worked values: colour fading, slot and flag decoding,
 * polar conversion and stepping a double downwards. The tests call the helpers directly and share
 * no state, so their order does not matter.
 */
#include "interface/presentation_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace velmora::Interface;

TEST(PresentationMath, FadeColourScalesOnlyTheAlpha) {
    struct case_t {
        double opacity;
        std::uint32_t colour;
        double factor;
        std::uint32_t expected;
    };
    // Opacity, alpha and factor multiply, the fraction is dropped and the result is held within a
    // byte: 0.5 x 0xff x 0.5 is 63.75 and gives 0x3f, while 0x80 x 4 is 512 and stops at 0xff.
    const case_t cases[] = {
        {1.0, 0x80ff0000, 0.5, 0x40ff0000}, {1.0, 0x80ff0000, 1.0, 0x80ff0000}, {1.0, 0x00123456, 1.0, 0x00123456},
        {0.5, 0xff00ff00, 0.5, 0x3f00ff00}, {1.0, 0x80000000, 4.0, 0xff000000}, {1.0, 0x80000000, -1.0, 0x00000000},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(fade_colour(c.opacity, c.colour, c.factor), c.expected) << std::hex << c.colour << " " << c.factor;
    }
}

TEST(PresentationMath, SlotIdsLimitsAndFlags) {
    EXPECT_EQ(slot_table_id(9, false), 29);
    EXPECT_EQ(slot_table_id(1, true), 1);
    EXPECT_EQ(slot_table_id(10, true), 0);
    EXPECT_EQ(slot_table_id(19, false), 39);
    EXPECT_EQ(slot_table_id(0, true), 0);
    EXPECT_EQ(byte_limit(-3, 1), 3);
    EXPECT_EQ(byte_limit(-3, 7), 7);
    // The second argument acts as a floor only under a negative first: -3 with 7 gives 7, but 2
    // with 100 stays 2.
    EXPECT_EQ(byte_limit(2, 100), 2);
    EXPECT_EQ(byte_limit(-128, 0), 128);
    EXPECT_TRUE(flag_pair(0x40, 0));
    EXPECT_TRUE(flag_pair(0, 0x80));
    EXPECT_FALSE(flag_pair(0x80, 0x40));
    EXPECT_EQ(flag_code(0x30), 3);
    EXPECT_EQ(flag_code(0x20), 2);
    EXPECT_EQ(flag_code(0x0f), 0);
    EXPECT_EQ(fold_id(0x220000F7), 0x220000F0);
    EXPECT_EQ(fold_id(0x220000FD), 0x220000F0);
    EXPECT_EQ(fold_id(0x220000F8), 0x220000F8);
}

TEST(PresentationMath, PolarVectorsRoundTrip) {
    const math::vec2_t polar = vector_to_polar({0, 2});
    EXPECT_FLOAT_EQ(polar.x, std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(polar.y, 2);
    const math::vec2_t back = polar_to_vector(polar.x, polar.y);
    // The cosine of a float pi / 2 is not exactly 0, so an absolute tolerance is needed here.
    EXPECT_NEAR(back.x, 0, 1e-6);
    EXPECT_FLOAT_EQ(back.y, 2);
    EXPECT_FLOAT_EQ(vector_length2(3, 4), 5);
}

TEST(PresentationMath, NextBelowStepsOneRepresentableDoubleDown) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(next_below(1.0), std::nextafter(1.0, 0.0));
    EXPECT_EQ(next_below(-1.0), std::nextafter(-1.0, -inf));
    EXPECT_EQ(next_below(0.0), -std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(next_below(-0.0), -std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(next_below(-inf), -inf);
    EXPECT_EQ(next_below(inf), std::numeric_limits<double>::max());
    // NaN equals nothing, itself included, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(next_below(std::nan(""))));
}

} // namespace
