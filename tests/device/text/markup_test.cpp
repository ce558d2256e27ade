/*
 * Checks how tags in a text are read as colours, turns and shifts, and how the visible text is
 * copied without them.
 */
#include "device/text/markup.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(Markup, ColorTagsScaleTheBaseAlpha) {
    // Six digits keep the base alpha, and eight multiply it: 0x80 of 0x80 is 128 * 128 / 255 = 64,
    // or 0x40. Reading stops at the first character that isn't a hex digit.
    const std::tuple<std::u16string_view, gfx::color_t, gfx::color_t> cases[] = {
        {u"FF0000", 0xffffffff, 0xffff0000},   {u"ff0000", 0x80123456, 0x80ff0000},
        {u"80FFFFFF", 0xff000000, 0x80ffffff}, {u"80FFFFFF", 0x80000000, 0x40ffffff},
        {u"", 0x12345678, 0x12345678},         {u"x", 0xffffffff, 0xff000000},
        {u"12あ34", 0xffffffff, 0xff000012},   {u"123456789abcdef012", 0xff000000, 0xffffffff},
    };
    for (const auto& [tag, base, expected] : cases) {
        EXPECT_EQ(read_color_tag(tag, base), expected) << testing::PrintToString(tag);
    }
    EXPECT_EQ(GreyColour(0x80ff4020, false), 0x80ffffffU);
    // Halfway between the largest and smallest channels: (255 + 32) / 2 = 143, or 0x8f.
    EXPECT_EQ(GreyColour(0x80ff4020, true), 0x808f8f8fU);
}

TEST(Markup, AngleTagsTurnAndShift) {
    const std::tuple<std::u16string_view, float, math::vec2_t> cases[] = {
        {u"90", math::pi / 2, {}}, {u"-180:+25", -math::pi, {0, 5}}, {u"0:-10,20", 0, {-2, 4}}, {u"x:5", 0, {}}};
    for (const auto& [tag, angle, shift] : cases) {
        const glyph_transform_t transform = read_angle_tag(tag, 20).value();
        EXPECT_FLOAT_EQ(transform.angle, angle);
        EXPECT_EQ(transform.shift, shift);
    }
    EXPECT_FALSE(read_angle_tag(u"", 20));
    // Numbers too large for an int must still give a transform.
    EXPECT_TRUE(read_angle_tag(u"-99999999999999:99999999999999", 20));
}

TEST(Markup, CopiesTheVisibleTextWithinACapacity) {
    EXPECT_EQ(CopyGraphemes(99, u"a[ff0000]b{1}\r\n[[<3>"), u"ab\n[<3>");
    EXPECT_EQ(CopyGraphemes(99, u"a<3>b", text_flags::angle_tags), u"ab");
    EXPECT_EQ(CopyGraphemes(99, u"[x]<3>", text_flags::no_tags | text_flags::angle_tags), u"[x]<3>");
    // The capacity counts the terminator, so 4 leaves room for three letters.
    EXPECT_EQ(CopyGraphemes(4, u"abcdef"), u"abc");
    EXPECT_EQ(CopyGraphemes(0, u"abc"), u"");
}

} // namespace
