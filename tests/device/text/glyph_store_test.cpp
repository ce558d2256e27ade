/*
 * Checks what a glyph goes through before it is drawn: the smoothing and gamma chosen for its
 * font, the alpha made from its coverage, and the stores that keep cells and faces. Both stores
 * give up the entry that went unused longest, and a lookup counts as a use.
 */
#include "data/support/language.h"
#include "device/text/face_cache.h"
#include "device/text/glyph_cells.h"
#include "device/text/glyph_page.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(GlyphLook, SmallLightFontsGetGamma) {
    for (const auto& [height, gamma] : {std::pair{12, 60}, {25, 60}, {30, 80}, {35, 0}, {80, 0}}) {
        EXPECT_EQ(glyph_look_t::of({.height = height}).gamma, gamma) << height;
    }
    EXPECT_EQ(glyph_look_t::of({.height = 20, .weight = FW_SEMIBOLD}).gamma, 0);
    EXPECT_EQ(glyph_look_t::of({.height = 20, .quality = NONANTIALIASED_QUALITY}),
              (glyph_look_t{font::smoothing_t::single_bit, 0}));
}

TEST(GlyphLook, CoverageBecomesAlpha) {
    // Coverage 64 is level 16 of 64. With gamma 60 that is 0.25^0.6 = 0.435: level 27 of 64, or 6 of 16.
    const std::tuple<int, int, int, int> cases[] = {
        {3, 8, 60, 0},      {4, 8, 0, 7},        {64, 8, 0, 67}, {64, 8, 60, 111}, {255, 8, 60, 255},
        {64, 4, 0, 4 * 17}, {64, 4, 60, 6 * 17}, {127, 1, 0, 0}, {128, 1, 0, 255},
    };
    for (const auto& [coverage, bits, gamma, alpha] : cases) {
        EXPECT_EQ(glyph_alpha(coverage, bits, gamma), alpha) << coverage << " " << bits << " " << gamma;
    }
}

TEST(GlyphCells, ReusesTheCellThatWentUnusedLongest) {
    glyph_cells_t cells(3);
    for (const std::u16string_view grapheme : {u"a", u"b", u"c"}) {
        cells.assign(cells.choose(), grapheme, 1);
    }
    // The three letters fill cells 0, 1 and 2. Finding "a" makes "b" the oldest, so "d" goes into
    // cell 1.
    EXPECT_EQ(cells.find(u"a"), 0U);
    cells.assign(cells.choose(), u"d", 1);
    EXPECT_EQ(cells.find(u"d"), 1U);
    EXPECT_EQ(cells.find(u"b"), std::nullopt);
    EXPECT_EQ(cells.find(u"c"), 2U);
}

TEST(FaceCache, DropsTheFaceThatWentUnusedLongest) {
    const test::language_scope_t language;
    const auto face = [](int height) { return cached_face({.height = height, .face_name = u"DejaVu Sans"}); };
    const auto first = face(1);
    const auto second = face(2);
    // Asking for height 1 again leaves height 2 as the oldest. Heights 3 to 33 add 31 faces;
    // together with the first that makes 32, which all fit once height 2 is dropped.
    face(1);
    for (int height = 3; height <= 33; ++height) {
        face(height);
    }
    EXPECT_EQ(face(1), first);
    EXPECT_NE(face(2), second);
    clear_face_cache();
}

} // namespace
