/*
 * Checks how a font puts its description in order, shares its glyphs, measures text and draws it.
 * The drawing tests go through `drawn`, which returns a picture of a cleared target, and then
 * through `box_of`, which reduces that picture to the box of one colour. Expected places are
 * mostly given relative to another drawing, so they don't depend on the exact shape of a letter.
 * Icons are global state beside the fonts, so a test that needs them loads its own sheet first.
 */
#include "device/text/font.h"

#include "data/locale/font_sets.h"
#include "data/support/language.h"
#include "device/d3d/guards.h"
#include "device/d3d/reset.h"
#include "device/support/device_fixture.h"
#include "device/text/shared_font.h"
#include "foundation/files/file_kinds.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"

#include <algorithm>
#include <tuple>

namespace {

using font::description_t;
using math::extent_t;
using math::rect_t;
using test::IsColor;

// With these two flags a font measures its glyphs one by one and rounds them, instead of taking
// widths from an ASCII atlas.
constexpr std::uint32_t measured = description_t::no_ascii_atlas | description_t::proportional;
constexpr gfx::color_t black = 0xff000000, white = 0xffffffff, red = 0xffff0000, green = 0xff00ff00;

// At a height of 20 the letters of the first face are 12 pixels wide. In the second, "i" is 5.6 and "W" 19.8.
constexpr std::u16string_view mono_face = u"DejaVu Sans Mono";
constexpr std::u16string_view sans_face = u"DejaVu Sans";

// Without antialiasing a pixel is either ink or background, which lets `box_of` look for an exact
// colour.
description_t crisp(std::u16string_view face, std::uint32_t flags = 0, std::uint8_t charset = ANSI_CHARSET) {
    return {{.height = 20, .charset = charset, .quality = NONANTIALIASED_QUALITY, .face_name = std::u16string(face)},
            flags};
}

// Drops the result code, so a failed allocation shows up here as an empty pointer.
font_ptr make(const description_t& description, std::int32_t cache_size = 0) {
    return D3DFont::Allocate(description, cache_size).object;
}

/// The smallest rectangle around the pixels of a colour.
rect_t box_of(const gfx::image_t& image, gfx::color_t color = white) {
    // The box starts inside out, so the first matching pixel sets all four edges. Right and bottom
    // are exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
    rect_t box{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.at(x, y) == color) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    // Without a match the box is still inside out. It becomes the zero rectangle, so that a test
    // can compare it with rect_t{}.
    return box.empty() ? rect_t{} : box;
}

class Font : public test::device_fixture_t {
protected:
    explicit Font(extent_t size = {128, 64}) : device_fixture_t(size) {}

    gfx::image_t drawn(D3DFont& font, std::u16string_view text, math::point_t at = {10, 10},
                       std::span<const math::vec2_t> offsets = {}) {
        const velmora::graphic::scope_2d_t scope;
        clear();
        EXPECT_EQ(font.Draw(at.x, at.y, text, offsets), S_OK);
        return screenshot();
    }

    /// Two rows of two icons: white, red, green and white.
    std::u16string write_icons() {
        // Icons are numbered along the rows from 0, so the tag {1} shows the red cell at the top
        // right and {2} the green one at the bottom left.
        gfx::image_t icons({40, 40}, white);
        icons.fill({20, 0, 40, 20}, red);
        icons.fill({0, 20, 20, 40}, green);
        write_picture("bmp/icons.png", icons);
        return CreateFileName(FILE_KIND::image, u"icons");
    }

    test::language_scope_t language;
};

TEST_F(Font, PutsItsDescriptionInOrder) {
    // The negative height becomes 20, and the width left at zero comes out as 10, half of that.
    // Pitch detection turns into the two measured flags for this proportional face, and the
    // remaining bit 0x100 moves into the style.
    const font_ptr font = make({{.height = -20, .face_name = u"DejaVu Sans"}, description_t::detect_pitch | 0x100});
    EXPECT_EQ(font->description(),
              (description_t{{.height = 20, .width = 10, .quality = ANTIALIASED_QUALITY, .face_name = u"DejaVu Sans"},
                             measured}));
    EXPECT_EQ(font->style.flags, 0x100U);
    // The same detection finds a fixed pitch here and leaves no flag behind.
    EXPECT_EQ(make(crisp(mono_face, description_t::detect_pitch))->description().flags, 0U);

    // With a cache size of 0 the font chooses one from its height and flags. Heights 37 and 38 lie
    // on either side of a step from 512 to 1024.
    for (const auto& [height, flags, size] : {std::tuple{20, 0U, 256},
                                              {60, 0U, 768},
                                              {200, 0U, 2048},
                                              {37, measured, 512},
                                              {38, measured, 1024},
                                              {150, measured, 2048}}) {
        EXPECT_EQ(make({{.height = height}, flags})->shared_object()->cache_size(), size) << height;
    }
}

TEST_F(Font, SharesGlyphsWithFontsOfItsLook) {
    const font_ptr first = make(crisp(sans_face, measured));
    // A text flag such as no_tags doesn't keep two fonts apart, and asking for 256 is the same as
    // taking the default at this height. Another cache size or another way of measuring gets
    // glyphs of its own.
    EXPECT_EQ(make(crisp(sans_face, measured | text_flags::no_tags), 256)->shared_object(), first->shared_object());
    EXPECT_NE(make(crisp(sans_face, measured), 1024)->shared_object(), first->shared_object());
    EXPECT_NE(make(crisp(sans_face))->shared_object(), first->shared_object());

    // A cache size of 1 << 20, or 1048576, can't be allocated. The failure shows in the result, in
    // the empty object and in the log.
    const font_result_t impossible = D3DFont::Allocate(crisp(mono_face, measured), 1 << 20);
    EXPECT_TRUE(FAILED(impossible.result) && !impossible.object);
    EXPECT_THAT(log.take(), testing::HasSubstr("D3DFont::Create: "));
}

TEST_F(Font, MeasuresByTheRuleOfItsLayout) {
    // At 12 pixels a letter the first text is 3 * 12 + 2 = 38 wide. In the second the tags take no
    // width and the empty line no height: "ab" gives 2 * 12 + 2 = 26, and two lines of 20 give 40.
    // With half and whole cells, "iWあ" is 10 + 10 + 20 = 40.
    const std::tuple<description_t, std::u16string_view, extent_t> cases[] = {
        // The atlas's widths, and its margin of 2 at the end.
        {crisp(mono_face), u"i W", {38, 20}},
        {crisp(mono_face), u"a[ff0000]b\n\nc{1}", {26, 40}},
        {crisp(mono_face, text_flags::no_tags), u"[x]", {38, 20}},
        {crisp(sans_face, description_t::proportional), u"iW", {28, 20}},
        {crisp(u"Missing", 0, ANSI_CHARSET), u"", {0, 0}},
        // Half and whole cells.
        {crisp(sans_face, 0, SHIFTJIS_CHARSET), u"iWあ", {40, 20}},
        // Measured and rounded. A space is a third of the height.
        {crisp(sans_face, measured), u"i Wあ", {6 + 6 + 20 + 20, 20}},
    };
    for (const auto& [description, text, size] : cases) {
        EXPECT_EQ(make(description)->GetTextExtent(text), size) << testing::PrintToString(text);
    }

    // The height leaves out the empty line, 2 * 20 = 40, but the line count includes it. The pair
    // \r\n breaks the line once.
    std::int32_t lines = 0;
    EXPECT_EQ(make(crisp(mono_face))->GetTextExtent(u"ab\r\n\ncd", &lines).height, 40);
    EXPECT_EQ(lines, 3);

    // Four half cells of 10 would be 40 wide; the bold weight brings the total to 42.
    description_t bold = crisp(sans_face, 0, SHIFTJIS_CHARSET);
    bold.font.weight = FW_BOLD;
    EXPECT_EQ(make(bold)->GetTextExtentA("abcd").width, 42);
}

TEST_F(Font, DrawsWhereItMeasures) {
    for (const auto& [description, advance] : {std::pair{crisp(mono_face), 12}, {crisp(sans_face, measured), 15}}) {
        const font_ptr font = make(description);
        // Intersecting the ink with the measured rectangle must change nothing, which means that
        // the ink lies wholly inside it.
        const rect_t one = box_of(drawn(*font, u"H"));
        EXPECT_EQ(one.intersected(rect_t::at({10, 10}, font->GetTextExtent(u"H"))), one);
        EXPECT_NEAR(one.height(), 15, 1);
        EXPECT_EQ(box_of(drawn(*font, u"HH")).right, one.right + advance);
        // Both faces space their lines 23.3 pixels apart.
        EXPECT_EQ(box_of(drawn(*font, u"HH\n[ff0000]H"), red), one.moved({0, 23}));

        // At a horizontal scale of 2 the pen's step doubles as well, so the second letter starts 2
        // * 12 = 24 or 2 * 15 = 30 pixels after the first.
        font->style.scale = {2, 1};
        EXPECT_EQ(box_of(drawn(*font, u"H[ff0000]H"), red).left, box_of(drawn(*font, u"H")).left + 2 * advance);
    }
}

TEST_F(Font, InkMayReachLeftOfThePen) {
    // The pen stands at x = 10, the default of `drawn`, so a smaller left edge is ink in front of
    // it.
    EXPECT_LT(box_of(drawn(*make(crisp(sans_face, measured)), u"J")).left, 10);
}

TEST_F(Font, CutsGlyphsAtTheEdgesWithoutMovingThem) {
    const font_ptr font = make(crisp(mono_face));
    const gfx::image_t whole = drawn(*font, u"Rg", {20, 20});
    // Moving the pen from (20, 20) to (-5, -7) shifts the text by (-25, -27), so the corner at (0,
    // 0) must show what the whole picture has at (25, 27). The next check does the same at the
    // lower right, with a shift of (90, 34).
    EXPECT_EQ(drawn(*font, u"Rg", {-5, -7}).cropped({0, 0, 20, 20}), whole.cropped({25, 27, 45, 47}));
    EXPECT_EQ(drawn(*font, u"Rg", {110, 54}).cropped({110, 54, 128, 64}), whole.cropped({20, 20, 38, 30}));
    // A pen at the largest int must not wrap round into the picture. The draw still returns S_OK.
    EXPECT_EQ(box_of(drawn(*font, u"Rg", {std::numeric_limits<int>::max(), 0})), rect_t{});
}

TEST_F(Font, TellsABoxAroundAllThatItsGlyphsTouched) {
    const font_ptr font = make(crisp(sans_face, measured | text_flags::angle_tags));
    const math::vec2_t offsets[] = {{-3, 0}, {0, 2}};
    const struct {
        const char* what;
        std::u16string_view text;
        std::span<const math::vec2_t> offsets;
    } cases[] = {{"overhangs", u"Jg", {}}, {"two lines, offset", u"Wi\nyW", offsets}, {"turned", u"<40>Ty", {}}};
    for (const auto& [what, text, at] : cases) {
        rect_t outer;
        rect_t inner;
        {
            // The two collectors nest, and the inner one ends before the outer one is read. Equal
            // boxes show that what the inner one gathered reaches the outer one too.
            const glyph_bounds_t all;
            {
                const glyph_bounds_t bounds;
                const rect_t ink = box_of(drawn(*font, text, {30, 16}, at));
                inner = bounds.box();
                ASSERT_FALSE(ink.empty()) << what;
                EXPECT_EQ(ink.intersected(inner), ink) << what;
                // Not much more than the glyphs' own cells, a pixel on each side.
                EXPECT_LT(inner.height(), 2 * 23 + 20) << what;
            }
            outer = all.box();
        }
        EXPECT_EQ(outer, inner);
    }
    // Once both collectors are gone none may stay active, or later drawing would report to an
    // object that no longer exists.
    EXPECT_EQ(glyph_bounds_t::active(), nullptr);
}

TEST_F(Font, ColorTagsLastToTheEndOfTheText) {
    const font_ptr font = make(crisp(mono_face));
    const rect_t first = box_of(drawn(*font, u"H"));
    // The empty tag goes back to the base colour, so the second letter is white. The last tag has
    // no letter after it, but its colour stays in `current_color`.
    gfx::image_t image = drawn(*font, u"[FF0000]H[]H[00FF00]");
    EXPECT_EQ(box_of(image, red), first);
    EXPECT_EQ(box_of(image, white), first.moved({12, 0}));
    EXPECT_EQ(font->style.current_color, green);

    // A pending colour is used up by one drawing: the next letter is green, and the one after it
    // is white again.
    font->style.pending_color = font->style.current_color;
    EXPECT_EQ(box_of(drawn(*font, u"H"), green), first);
    EXPECT_EQ(box_of(drawn(*font, u"H"), white), first);

    font->style.flags = text_flags::ignore_colors;
    EXPECT_EQ(box_of(drawn(*font, u"[FF0000]H"), white), first);
}

TEST_F(Font, OffsetsAndAngleTagsMoveGlyphs) {
    const font_ptr font = make(crisp(mono_face, text_flags::angle_tags));
    const rect_t bar = box_of(drawn(*font, u"|", {30, 20}));
    // The letter is drawn at each offset and the box spans the copies: the first reaches 3 pixels
    // further left, the second 2 further down.
    const math::vec2_t offsets[] = {{-3, 0}, {0, 2}};
    EXPECT_EQ(box_of(drawn(*font, u"|", {30, 20}, offsets)),
              (rect_t{bar.left - 3, bar.top, bar.right, bar.bottom + 2}));
    // Shifts are percentages of the height: -10 and 20 at a height of 20 move the glyph by -2 and
    // 4 pixels. An empty angle tag, as in the next check, undoes the turn.
    EXPECT_EQ(box_of(drawn(*font, u"<0:-10,20>|", {30, 20})), bar.moved({-2, 4}));
    EXPECT_EQ(box_of(drawn(*font, u"<90><>|", {30, 20})), bar);
    EXPECT_NEAR(box_of(drawn(*font, u"<90>|", {30, 20})).width(), bar.height(), 1);

    EXPECT_EQ(device().sampler_state(0, D3DSAMP_MAGFILTER), D3DTEXF_POINT);
}

TEST_F(Font, IconsComeFromItsOwnSheetOrElseTheGlobalOne) {
    const font_ptr font = make(crisp(mono_face, text_flags::measure_icons));
    const rect_t letter = box_of(drawn(*font, u"H"));
    // No sheet is loaded yet, so the icon tag is passed over and takes no room, even though the
    // font measures icons.
    EXPECT_EQ(box_of(drawn(*font, u"{1}H")), letter);

    ASSERT_TRUE(LoadFontIcons(write_icons(), 2, 2, 20));
    const gfx::image_t image = drawn(*font, u"{1}{2}H");
    const rect_t icon = box_of(image, red);
    EXPECT_EQ(icon, rect_t::at({10, 10}, {20, 20}));
    EXPECT_EQ(box_of(image, green), icon.moved({20, 0}));
    EXPECT_EQ(box_of(image, white), letter.moved({40, 0}));
    EXPECT_EQ(font->GetTextExtent(u"{1}{2}"), (extent_t{40, 20}));

    const math::vec2_t offsets[] = {{5, 0}};
    // Offsets leave icons in place unless the style carries `offset_icons`.
    EXPECT_EQ(box_of(drawn(*font, u"{1}", {10, 10}, offsets), red), icon);
    font->style.flags = text_flags::offset_icons;
    EXPECT_EQ(box_of(drawn(*font, u"{1}", {10, 10}, offsets), red), icon.moved({5, 0}));
    // The grey lies halfway between the tag's largest and smallest channels: for blue that is (255
    // + 0) / 2 = 127, or 0x7f, laid over a white icon.
    font->style.flags = text_flags::grey_icons;
    EXPECT_THAT(drawn(*font, u"[0000ff]{0}").at(20, 20), IsColor(0xff7f7f7f));
    // A hidden icon keeps its room of 20 pixels, so the letter still moves.
    font->style.flags = text_flags::hide_icons;
    EXPECT_EQ(box_of(drawn(*font, u"{0}H")), letter.moved({20, 0}));

    // A sheet in the style takes the place of the global one even when it is empty: the red icon
    // is still loaded globally, but the tag draws nothing.
    font->style = {.user_icons = empty_user_icons(20)};
    EXPECT_EQ(box_of(drawn(*font, u"{1}H")), letter);
    font->style.user_icons = std::make_shared<D3DFont_UserIcon>();
    // Cells of 10 pixels cut the 40 x 40 picture into four columns, so cell 2 now lies in the red
    // quarter instead of being the green one.
    font->style.user_icons->Load(write_icons(), 10);
    EXPECT_THAT(drawn(*font, u"{E}{2}").at(40, 20), IsColor(red));

    // A load that fails still stores the layout it was given, here 8 columns.
    EXPECT_FALSE(LoadFontIcons(u"missing.png", 8, 4, 32));
    EXPECT_EQ(font_icons().columns, 8);
}

TEST_F(Font, SkipsWhatItHasNoRoomFor) {
    const gfx::image_t nothing({128, 64}, black);
    // A cache of 16 can't hold a glyph 20 pixels high, so nothing is drawn, while measuring works
    // without the cache.
    const font_ptr cell_too_large = make(crisp(sans_face, measured), 16);
    EXPECT_EQ(drawn(*cell_too_large, u"Wあ"), nothing);
    EXPECT_EQ(cell_too_large->GetTextExtent(u"W").width, 20);

    const font_ptr latin = make(crisp(sans_face, description_t::proportional));
    // The picture loads, but with 0 columns, rows and size it has no cell to show. The tag must
    // neither draw nor divide by zero.
    ASSERT_TRUE(LoadFontIcons(write_icons(), 0, 0, 0));
    EXPECT_EQ(drawn(*latin, u"{1}"), nothing);
    EXPECT_EQ(log.take(), "");
}

// A font of Latin text with an ASCII atlas draws the marks beyond ASCII that lists show, each in the room it takes,
// whether its pitch is fixed or not.
TEST_F(Font, ALatinFontDrawsMarksBeyondAscii) {
    for (const description_t& description : {crisp(mono_face), crisp(sans_face, description_t::proportional)}) {
        const font_ptr font = make(description);
        for (const std::u16string_view mark : {u"←", u"→", u"◀", u"▶", u"«", u"»", u"あ"}) {
            const rect_t ink = box_of(drawn(*font, mark));
            EXPECT_FALSE(ink.empty()) << os::to_utf8(mark) << " in " << os::to_utf8(description.font.face_name);
            EXPECT_LE(ink.right, 10 + font->GetTextExtent(mark).width) << os::to_utf8(mark);
        }
    }
}

TEST_F(Font, ATextLongerThanItsCacheComesOutRight) {
    const std::u16string_view text = u"あいうaあい";
    // A cache of 40 has fewer cells than the text has different glyphs, so cells are reused within
    // one drawing. The letters already placed must keep their pixels, as they do with the roomy
    // cache of 512.
    const gfx::image_t with_two_cells = drawn(*make(crisp(sans_face, measured), 40), text);
    EXPECT_EQ(with_two_cells, drawn(*make(crisp(sans_face, measured), 512), text));
}

TEST_F(Font, ShrunkGlyphsTakeNothingFromTheirNeighboursInTheCache) {
    const font_ptr font = make(crisp(sans_face, measured));
    // At this scale sampling can reach past the edge of a glyph's cell. The full block drawn in
    // between fills a cell with solid ink, which would show up in the dots if they picked up
    // anything from next to them.
    font->style.scale = {0.63f, 1};
    const gfx::image_t alone = drawn(*font, u"...");
    drawn(*font, u"█");
    EXPECT_EQ(drawn(*font, u"..."), alone);
}

TEST_F(Font, OutlivesAResetAndIsHarmlessAfterShutDown) {
    const font_ptr font = make(crisp(mono_face, 0, SHIFTJIS_CHARSET));
    const gfx::image_t before = drawn(*font, u"aあ");
    ASSERT_EQ(D3DApplication::Reset(), S_OK);
    EXPECT_EQ(drawn(*font, u"aあ"), before);

    LoadFontIcons(write_icons(), 2, 2, 20);
    // Code may still hold a font after the device is gone: drawing then succeeds without effect,
    // and the extent is zero.
    D3DApp::Release();
    EXPECT_FALSE(font_icons().texture);
    EXPECT_EQ(draw_font_text(*font, 0, 0, u"a"), S_OK);
    EXPECT_EQ(font->GetTextExtent(u"a"), extent_t{});
}

class FontPage : public Font {
protected:
    // The page holds 2 languages * 4 fonts in three heights. Their lines are 13, 29 and 43 pixels,
    // so the text ends at 10 + 8 * 85 = 690, just within 720.
    FontPage() : Font({1280, 720}) {}
};

TEST_F(FontPage, TheLanguagesFontsStayWithinTheirLines) {
    const velmora::graphic::scope_2d_t scope;
    clear(0xff202840);
    std::int32_t y = 10;
    for (const bool japanese : {false, true}) {
        const test::language_scope_t chosen(japanese ? R"({"tag": "ja-JP", "font": {"charset": 128}})" : "{}");
        const std::u16string_view text = japanese ? u"第３階層で「炎の剣」を見つけた。HP 120/340 Wig"
                                                  : u"Quick jumpy foxes WAVE at 12 illegal dwarfs; (Yes!)";
        for (const std::int32_t height : {12, 25, 37}) {
            for (description_t description :
                 {font_set_proportional()[0], font_set_proportional()[1], font_set_locale()[0], font_set_locale()[2]}) {
                description.font.height = height;
                const font_ptr font = make(description);
                const std::int32_t line = height * 6 / 5 - 1;
                const gfx::image_t before = screenshot();
                draw_font_text(*font, 10, y, text);

                gfx::image_t outside = screenshot();
                const std::int32_t width = font->GetTextExtent(text).width;
                // The room allows a little ink around the measured text. At height 25 it runs from
                // y - 3 to y + 31, and sideways from 1 pixel before the pen to 2 beyond the
                // measured width.
                const rect_t room{9, y - height / 10 - 1, 12 + width, y + line + 2};
                EXPECT_FALSE(outside == before);
                // Pasting the old pixels back over the room must restore the earlier picture. Any
                // difference left is ink outside the room.
                outside.paste(before.cropped(room), room.origin());
                EXPECT_TRUE(outside == before) << japanese << " " << height;
                y += line;
            }
        }
    }
    keep_screenshot("fonts");
}

} // namespace
