/*
 * Checks texts made of pictures and texts made with fonts: their extent, alignment, scaling,
 * outlines and icons. Image texts use the fixture's small glyph table, so their rectangles can be
 * worked out exactly. Font texts depend on the shapes of a real font, so most checks measure the
 * ink once and compare how it moves or grows. Sizes and fonts are settled in transform(), which
 * covered_by() runs before drawing; tests that read them without drawing call it themselves.
 */
#include "device/text/font.h"
#include "platform/support/graphics_fixture.h"
#include "ui/widget/font_text.h"
#include "ui/widget/image_text.h"
#include "widget_fixture.h"

#include <cmath>

namespace velmora::widget {
namespace {

using math::matrix_t;
using math::rect_t;

using Texts = test::widget_fixture_t;

TEST_F(Texts, AnImageTextIsAlignedByItsGlyphs) {
    image_text_t text(digit_font, {100, 100});
    // A leading glyph alone, without a number, draws nothing.
    EXPECT_EQ(covered_by(text.set_round(true).set_leading_glyph()), rect_t{});
    text.set_leading_glyph(image_text_t::no_glyph).set_number(808); // 12 + 12 + 9 wide.
    // The text is 33 x 15. Centred, it would start at 83.5 and 92.5, and is drawn from 84 and 93.
    // No glyph reaches below the baseline, so `baseline` and `text_bottom` agree.
    const std::pair<align_t, rect_t> cases[] = {
        {{align_t::start, align_t::start}, {100, 100, 133, 115}},
        {{align_t::centre, align_t::centre}, {84, 93, 117, 108}},
        {{align_t::end, align_t::baseline}, {67, 85, 100, 100}},
        {{align_t::end, align_t::text_bottom}, {67, 85, 100, 100}},
    };
    for (const auto& [align, area] : cases) {
        EXPECT_EQ(covered_by(text.set_align(align)), area);
    }
    EXPECT_EQ(covered_by(text.set_align(align_t::start)), (rect_t{100, 85, 133, 100})) << "on the baseline";
    text.set_align({align_t::end, align_t::text_bottom});
    // It grows away from its anchor, the bottom right corner: 66 x 30 up and to the left of (100,
    // 100).
    EXPECT_EQ(covered_by(text.set_scale(2)), (rect_t{34, 70, 100, 100}));
    covered_by(text.set_color(red));
    EXPECT_EQ(pixel(36, 72), red);
}

TEST_F(Texts, AnImageTextIsFilteredUnlessItSnapsToWholePixels) {
    image_text_t text(digit_font, {100.5f, 100});
    text.set_number(8).set_align({align_t::start, align_t::start});
    // It starts 0.15 past the pixel, so that pixel takes in some of what lies before the 8.
    covered_by(text);
    // The other 0.85 is white: 255 x 0.85 = 217 = 0xd9.
    EXPECT_THAT(pixel(100, 101), test::IsColor(0xffd9d9d9, 8));
    covered_by(text.set_round(true));
    EXPECT_EQ(pixel(99, 101), black);
    EXPECT_EQ(pixel(100, 101), white);
}

TEST_F(Texts, AnImageTextIsAsWideAsItsAdvancesAndKerning) {
    image_text_t text(digit_font);
    const auto width = [](image_text_t& of) {
        of.transform({});
        return of.total_width();
    };
    EXPECT_EQ(width(text.set_number(0)), 9);
    // An advance of 12 and the last glyph's width of 9. The kerning is for a 1 after a 7 and not
    // the other way round, so 71 is 2 narrower.
    EXPECT_EQ(width(text.set_number(17)), 21);
    EXPECT_EQ(width(text.set_number(71)), 19);
    // The plus sign, 7, 1 and 0 give 12 + 10 + 12 + 9.
    EXPECT_EQ(width(text.set_leading_glyph().set_trailing_glyph(0)), 43);
    EXPECT_EQ(width(text.set_glyphs({7, 11, 1})), 21); // The unknown glyph still parts the pair.
}

TEST_F(Texts, AHugeGlyphIndexInTheTableCostsNothing) {
    charcodeinf_t font{.font_id = 2};
    // A lookup table sized by the largest index would need over two billion entries.
    font.slots[0] = {.index = INT32_MAX, .glyph = {.image_id = bar, .advance = 40, .width = 40}};
    data.put_table(char_code_table, {font});
    image_text_t text(2, {10, 10});
    text.set_glyphs({5, INT32_MAX}).set_round(true).set_align({align_t::start, align_t::baseline});
    // Glyph 5 is not in this font and takes no room, so the picture starts right at 10.
    EXPECT_EQ(covered_by(text), (rect_t{10, 10, 50, 20}));

    image_text_t unknown(3, {10, 10});
    EXPECT_EQ(covered_by(unknown.set_number(5)), rect_t{});
}

TEST_F(Texts, AFontTextIsAlignedAroundItsPosition) {
    font_text_t text(20, {150, 100});
    EXPECT_EQ(covered_by(text.set_outline(outline_mode_t::thick, red)), rect_t{});
    text.set_outline(outline_mode_t::none).set_text(u"Hello").set_align({align_t::start, align_t::start});
    const rect_t ink = covered_by(text);
    const std::int32_t width = text.extent().width;
    EXPECT_NEAR(ink.left, 152, 3);
    EXPECT_NEAR(ink.width(), width, 5);

    // Rounds ties to even, as the drawing does, so an odd width gives the same pixel.
    const auto half = static_cast<std::int32_t>(std::nearbyint(width / 2.0));
    EXPECT_EQ(covered_by(text.set_align({align_t::centre, align_t::centre})), ink.moved({-half, -9}));
    EXPECT_EQ(covered_by(text.set_align({align_t::end, align_t::baseline})), ink.moved({-width, -16}));
    EXPECT_EQ(covered_by(text.set_align({align_t::start, align_t::text_bottom})), ink.moved({0, -20}));
}

TEST_F(Texts, FontsFollowTheVerticalScaleAndAreShared) {
    font_text_t small(15);
    font_text_t large(30);
    // The height asked for is 15 x 2 = 30, the same as the large text's, so both get one font
    // object.
    small.transform({.matrix = matrix_t::scaling({1, 2, 1})});
    large.transform({});
    ASSERT_TRUE(small.font());
    EXPECT_EQ(small.font()->height(), 30);
    EXPECT_EQ(small.font(), large.font());

    // Drawn without another transform, the text must still pick up its new face.
    large.set_face(font_text_t::face_t::interface_p, true).draw({});
    EXPECT_NE(small.font(), large.font());
    // The half turn makes the vertical scale negative in the matrix, so the height has to come
    // from its length.
    small.transform({.matrix = matrix_t::scaling({2, 2, 1}) * matrix_t::rotation_z(math::pi)});
    EXPECT_EQ(small.font()->height(), 30);
    small.transform({.matrix = matrix_t::scaling({1, 0.01f, 1})});
    // 15 x 0.01 would round to nothing; a font is at least 1 high.
    EXPECT_EQ(small.font()->height(), 1);
}

TEST_F(Texts, AnOutlineSurroundsTheText) {
    font_text_t text(30, {150, 100});
    const rect_t ink = covered_by(text.set_text(u"H"));
    const rect_t outlined = covered_by(text.set_outline(outline_mode_t::thick, red));
    EXPECT_NEAR(outlined.width(), ink.width() + 9, 2); // 11 / 3 x 1.25 on each side.
    // The mask keeps green and blue. The text is white, so either would show that it had spread
    // into its outline.
    EXPECT_EQ(pixel(ink.left - 1, 100) & 0xffff, 0u);
    EXPECT_EQ(covered_by(text.set_outline(outline_mode_t::thick, 0x00ff0000)), ink);
}

TEST(Outline, ItsOffsetsAndAlphaGoByModeAndSize) {
    // The more copies an outline has, the fainter each one is. The alphas fit 255 / sqrt(count),
    // cut to a whole number: 5 copies give 114 and 43 give 38. The smaller thin and thick ones get
    // 1.5 times that: 255 x 1.5 / 4 = 95 for 16 copies.
    const struct {
        outline_mode_t mode;
        std::int32_t height;
        std::size_t count;
        int alpha;
        float first_y;
    } cases[] = {
        {outline_mode_t::shadow, 24, 5, 114, -0.75f}, {outline_mode_t::thin, 12, 8, 135, -2},
        {outline_mode_t::thin, 22, 8, 135, -1.5f},    {outline_mode_t::thin, 48, 8, 90, -0.76f},
        {outline_mode_t::thick, 24, 16, 95, -1},      {outline_mode_t::thick, 48, 8 + 10 + 12 + 13, 38, -1.2756f},
    };
    for (const auto& [mode, height, count, alpha, first_y] : cases) {
        const outline_t outline(mode, height);
        // Stops here on a mismatch, as the first offset is read below.
        ASSERT_EQ(outline.offsets().size(), count);
        EXPECT_EQ(outline.alpha(255), alpha);
        EXPECT_NEAR(outline.offsets()[0].y, first_y, 0.001);
    }
    EXPECT_EQ(outline_t(outline_mode_t::thick, 24).alpha(128), 12); // 128 x (128 / 255)^2 x 1.5 / 4
}

TEST_F(Texts, ATextDrawsIconsFromItsOwnSheet) {
    // Neither a missing record nor one of no width can give an icon size, so both yield nothing.
    EXPECT_FALSE(make_user_icon(999));
    EXPECT_FALSE(make_user_icon(no_width));
    data.put_table(image_table, {{.id = 1, .left = 10, .right = 20, .file_name = "bar"}});
    const user_icons_ptr icons = make_user_icon(1);
    ASSERT_TRUE(icons);
    // The record is 10 wide and the picture 40, so the columns span the whole picture and not just
    // the part from the record's left edge.
    EXPECT_EQ(icons->columns, 4);

    font_text_t text(20, {100, 100});
    const rect_t icon = covered_by(text.set_text(u"{03}").set_user_icons(icons));
    EXPECT_EQ(pixel((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2), green);
    // Fonts are shared between texts, so the icons must stay with the text and not enter the
    // font's style.
    EXPECT_FALSE(text.font()->style.user_icons);
}

} // namespace
} // namespace velmora::widget
