/*
 * Checks fonts from the stored request to the drawn pixels: how a request is turned into bytes and
 * back, which installed face answers it, how text is measured, and what is drawn. Drawing tests
 * render into a small coverage bitmap and compare its ink, either as a sum or as the rectangle it
 * fills. Expected sizes follow from the units of the installed families at 24 pixels to the em, so
 * they hold only with those fonts present.
 */
#include "platform/font/catalog.h"
#include "platform/font/font.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <numeric>

namespace font {
namespace {

using namespace testing;

// The faces named here come with the packages that the build installs.
const log_font_t sans{.height = -24, .face_name = u"Noto Sans CJK JP"};
const log_font_t mono{.height = 24, .face_name = u"Noto Sans Mono CJK JP"};
// This face has no kana but asks for the Japanese character set, so it is the one used to test
// borrowing glyphs from another face.
const log_font_t latin_only{.height = 24, .charset = SHIFTJIS_CHARSET, .face_name = u"DejaVu Sans Mono"};

bitmap_t picture(const log_font_t& request, std::u16string_view text, float x = 0,
                 smoothing_t smoothing = smoothing_t::anti_aliased) {
    bitmap_t bitmap({64, 40});
    font_t::open(request)->draw(bitmap, text, x, 0, smoothing);
    return bitmap;
}

int total_ink(const bitmap_t& bitmap) {
    return std::accumulate(bitmap.coverage.begin(), bitmap.coverage.end(), 0);
}

math::rect_t ink_bounds(const bitmap_t& bitmap) {
    // The bounds start inside out so that the first inked pixel sets all four sides. A blank
    // bitmap keeps them that way.
    math::rect_t bounds{bitmap.size.width, bitmap.size.height, 0, 0};
    for (int y = 0; y < bitmap.size.height; ++y) {
        for (int x = 0; x < bitmap.size.width; ++x) {
            if (bitmap.at(x, y) != 0) {
                // Right and bottom lie one past the last ink. Rows are visited downwards, so the
                // current one is the lowest so far.
                bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1), y + 1};
            }
        }
    }
    return bounds;
}

TEST(LogFont, IsStoredFieldByField) {
    const log_font_t font{-22, 11, 1, 2, 700, true, false, true, 128, 3, 2, 4, 0x31, u"\uFF2D\uFF33 Gothic"};
    os::byte_writer_t expected;
    // The single-byte fields are packed low byte first: 0x80010001 is italic 1, underline 0,
    // strikeout 1 and character set 128, and 0x31040203 holds 3, 2, 4 and 0x31.
    expected.i32(-22).i32(11).i32(1).i32(2).i32(700).u32(0x80010001).u32(0x31040203);
    // The name field is 64 bytes. Nine UTF-16 units fill 18, and zeros fill the rest.
    expected.wide_text(font.face_name).zeros(64 - 18);

    EXPECT_THAT(encode_log_font(font), ElementsAreArray(expected.view()));
    EXPECT_EQ(decode_log_font(expected.view()), font);
    // One byte short of the full 92 must be refused, not read as a shorter name.
    EXPECT_EQ(decode_log_font(expected.view().first(91)), std::nullopt);
    // Damaged input may decode to anything; what counts is that decoding returns.
    test::feed_damaged(expected.view(), [](os::byte_view_t bytes) { (void)decode_log_font(bytes); });
}

TEST(LogFont, LongNameKeepsItsTerminator) {
    const os::bytes_t bytes = encode_log_font({.face_name = std::u16string(40, u'x')});
    ASSERT_EQ(bytes.size(), 92U);
    // The field has room for 32 units. Forty are cut to 31, so the last unit stays zero.
    EXPECT_THAT(std::span(bytes).last(4), ElementsAre('x', 0, 0, 0));
}

TEST(FontCatalog, PicksTheFirstInstalledNameElseTheLast) {
    using names_t = std::vector<std::u16string>;
    // The match ignores case, the empty name is passed over, and the name comes back as the caller
    // spelled it.
    EXPECT_EQ(PickInstalledFontFamily(names_t{u"Absent", u"", u"noto sans cjk jp", u"Other"}), u"noto sans cjk jp");
    EXPECT_EQ(PickInstalledFontFamily(names_t{u"Absent", u"Other"}), u"Other");
    EXPECT_EQ(PickInstalledFontFamily(names_t{}), u"");
}

TEST(FontCatalog, ListsFamiliesByScriptAndTheirStyles) {
    EXPECT_THAT(installed_families(SHIFTJIS_CHARSET),
                AllOf(Contains(sans.face_name), Not(Contains(latin_only.face_name))));
    EXPECT_THAT(installed_families(ANSI_CHARSET), Contains(latin_only.face_name));
    EXPECT_THAT(family_styles(mono.face_name), ElementsAre(style_t{u"Regular", 400}, style_t{u"Bold", 700}));
}

TEST(FontCatalog, SubstitutesByScriptPitchAndFamily) {
    // The character set picks the regional variant, and the pitch and family bits pick between
    // sans, serif and monospaced. Either a modern family or a fixed pitch is enough for the
    // monospaced one.
    const std::tuple<std::uint8_t, std::uint8_t, std::u16string> cases[] = {
        {ANSI_CHARSET, FF_SWISS | VARIABLE_PITCH, u"Noto Sans CJK JP"},
        {ANSI_CHARSET, FF_ROMAN | VARIABLE_PITCH, u"Noto Serif CJK JP"},
        {SHIFTJIS_CHARSET, FF_MODERN, u"Noto Sans Mono CJK JP"},
        {GB2312_CHARSET, FIXED_PITCH, u"Noto Sans Mono CJK SC"},
        {CHINESEBIG5_CHARSET, DEFAULT_PITCH, u"Noto Sans CJK TC"},
    };
    for (const auto& [charset, pitch, family] : cases) {
        EXPECT_EQ(find_face({.charset = charset, .pitch_and_family = pitch, .face_name = u"Absent"})->family, family);
    }
    // An installed name wins even when the face lacks the requested script.
    EXPECT_EQ(find_face(latin_only)->family, latin_only.face_name);
    EXPECT_EQ(find_face({.weight = FW_BOLD})->weight, FW_BOLD);
}

// This family has 1000 units to the em, 1160 above the baseline and 288 below; ideographs take 1000, letters 500.
TEST(Font, ReportsMetricsInPixels) {
    const metrics_t metrics = font_t::open(mono)->metrics();
    // At 24 pixels the ascent is 27.84 and the descent 6.912, rounded to 28 and 7. Their exact sum
    // is 34.752, and the rounded height of 35 exceeds the em by 11.
    EXPECT_THAT(metrics, FieldsAre(24.0F, FloatNear(34.752F, 0.001F), 35, 28, 7, 11, 12, 24, false));
    EXPECT_TRUE(font_t::open(sans)->metrics().variable_pitch);

    const metrics_t fixed = font_t::open(latin_only)->metrics();
    EXPECT_EQ(fixed.max_char_width, fixed.average_char_width);
}

TEST(Font, MeasuresWithAndWithoutMargins) {
    const auto font = font_t::open(mono);
    // Trailing spaces do not count, so "a b " is three letters' width, but the ideographic space
    // does. A combining mark or a variation selector adds nothing to its base character.
    const std::pair<std::u16string_view, float> advances[] = {
        {u"a", 12}, {u"a b ", 36}, {u"漢", 24}, {u"か\u3099", 24}, {u"葛\U000E0100", 24}, {u"\u3000", 24}, {u"  ", 0}};
    for (const auto& [text, advance] : advances) {
        // The string measure includes a margin of 4 pixels on each side; the character measure
        // leaves it out of the width but still starts after it, at 4.
        EXPECT_FLOAT_EQ(font->measure_string(text).width, advance + 8);
        EXPECT_FLOAT_EQ(font->measure_characters(text).width, advance);
    }
    EXPECT_FLOAT_EQ(font->measure_characters(u"a").left, 4);
    EXPECT_TRUE(font->measure_characters(u" ").empty());
}

TEST(Font, DrawsAfterTheMarginAndOnTheBaseline) {
    const math::rect_t letter = ink_bounds(picture(mono, u"H"));
    // The bottom is exactly the baseline at 28, since an H has nothing below it.
    EXPECT_THAT(letter, FieldsAre(AllOf(Ge(4), Le(6)), _, AllOf(Ge(14), Le(16)), 28));
    EXPECT_EQ(ink_bounds(picture(mono, u"H", -4)), letter.moved({-4, 0}));
}

TEST(Font, TakesWholeClustersFromAnotherFace) {
    const bitmap_t composed = picture(latin_only, u"が");
    // The base and its combining mark must be drawn together as the composed character. The
    // different kana below shows that these are real glyphs and not one placeholder for both.
    EXPECT_EQ(picture(latin_only, u"か\u3099").coverage, composed.coverage);
    EXPECT_NE(picture(latin_only, u"ぎ").coverage, composed.coverage);
    // Ink is compared as a sum, because the two faces may put the baseline at different heights.
    EXPECT_EQ(total_ink(composed), total_ink(picture(sans, u"が")));
}

TEST(Font, SingleBitGlyphsHaveNoGreys) {
    const Matcher<std::uint8_t> grey = AllOf(Gt(0), Lt(255));
    EXPECT_THAT(picture(sans, u"S").coverage, Contains(grey));
    EXPECT_THAT(picture(sans, u"S", 0, smoothing_t::single_bit).coverage, AllOf(Contains(255), Not(Contains(grey))));
}

TEST(Font, BoldIsHeavierAndItalicLeans) {
    log_font_t bold = sans;
    bold.weight = FW_BOLD;
    log_font_t italic = sans;
    italic.italic = true;
    EXPECT_GT(total_ink(picture(bold, u"I")), total_ink(picture(sans, u"I")) * 5 / 4);
    EXPECT_GT(ink_bounds(picture(italic, u"I")).width(), ink_bounds(picture(sans, u"I")).width() + 1);
}

TEST(Font, SurvivesWildSizesPlacesAndText) {
    // The lowest 32-bit value has no positive counterpart, so simply negating a height would
    // overflow.
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    // A mark with no base, halves of surrogate pairs without their partners, a zero and a joiner,
    // with one ordinary letter among them.
    const std::u16string broken{u'\u0301', char16_t{0xDC00}, u'\0', u'\u200D', u'W', char16_t{0xD800}};
    for (const std::int32_t height : {lowest, 0, 1}) {
        for (const float x : {-10.0F, 1e30F}) {
            const bitmap_t drawn = picture({.height = height, .weight = lowest}, broken, x);
            // Far to the right nothing may be drawn. At -10 the ink is left open, and it is enough
            // that drawing returns.
            EXPECT_TRUE(x < 0 || total_ink(drawn) == 0);
        }
    }
}

} // namespace
} // namespace font
