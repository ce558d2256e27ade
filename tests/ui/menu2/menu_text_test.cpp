/*
 * Checks how menu text is fitted to a cell, outlined, coloured by tags and given narrow closing
 * punctuation. The fitting and outline tests are plain arithmetic, while the fixture draws into a
 * cell of 200 by 30 and compares whole screenshots or looks for a colour in them. The last test
 * replaces the language file and reloads it before it asks for the result.
 */
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/text/menu_text.h"
#include "ui/menu2/text/shared_font.h"
#include "ui/support/ui_fixture.h"

#include <algorithm>

namespace menu2 {
namespace {

using math::vec2_t;

TEST(MenuTextFit, AlignsAndShrinksWithinTheCell) {
    struct case_t {
        vec2_t measured;
        vec2_t font_scale;
        std::uint32_t mode;
        vec2_t scale;
        vec2_t offset;
    };
    using namespace text_mode;
    // Without a vertical flag the text is centred: (30 - 20) / 2 = 5. Shrinking in width aims at
    // 100, two less than the cell, so 200 gets a scale of 0.5 and centring leaves 1 on the left.
    // The height is not shrunk there, so 60 in a cell of 30 starts at -15.
    const case_t cases[] = {
        {{40, 20}, {1, 1}, 0, {1, 1}, {0, 5}},
        {{40, 20}, {2, 1}, center | top, {2, 1}, {11, 0}},
        {{40, 20}, {1, 1}, right | bottom, {1, 1}, {62, 10}},
        {{100, 30}, {1, 1}, shrink_x | shrink_y, {1, 1}, {0, 0}},
        {{200, 60}, {1, 1}, shrink_x | center, {0.5f, 1}, {1, -15}},
        {{200, 60}, {1, 1}, shrink_y, {1, 0.5f}, {0, 0}},
    };
    for (const case_t& each : cases) {
        const text_fit_t fit = fit_text(each.measured, each.font_scale, {102, 30}, each.mode);
        EXPECT_EQ(fit.scale, each.scale) << each.mode;
        EXPECT_EQ(fit.offset, each.offset) << each.mode;
    }
    // A cell of width 1 leaves less than nothing after the margin of 2, and the scale must stop at
    // 0.
    EXPECT_EQ(fit_text({40, 20}, {1, 1}, {1, 30}, shrink_x).scale.x, 0) << "never mirrored";
}

TEST(MenuTextOutline, FadesFasterThanItsText) {
    EXPECT_EQ(outline_alpha(255), 90);
    EXPECT_EQ(outline_alpha(128), 14);
    EXPECT_EQ(outline_alpha(20), 0);
}

class MenuText : public test::ui_fixture_t {
protected:
    MenuText() : ui_fixture_t({240, 40}) {}

    gfx::image_t drawn(std::u16string_view text, const text_look_t& look, text_cache_t* cache = nullptr) {
        clear();
        const DrawStateScope states;
        DrawMenuText(*font, {{10, 4}, {200, 30}}, text, look, cache);
        return screenshot();
    }

    font_ptr font = get_shared_font({.size = 24});
};

TEST_F(MenuText, ARequestChoosesItsFontFromTheLanguagesSets) {
    const font::description_t description = font_description(
        {.size = 31, .face = font_set_id_t{9}, .bold = true, .anti_aliased = false, .extra_flags = 0x10000});
    // The request supplies the height, and of the chosen entry's flags only the two lowest bits
    // survive before the extra flags are added.
    font::description_t expected = font_set_locale()[3];
    expected.font.height = 31;
    expected.flags = (expected.flags & 3) | 0x10000;
    EXPECT_EQ(description, expected);
}

TEST_F(MenuText, ACachedTextIsMeasuredAgainWhenItChanges) {
    text_cache_t cache;
    // Both texts go through one cache. If the width of the first were kept, the longer one would
    // not end at the cell's right edge as the uncached reference does.
    for (const std::u16string_view text : {u"ab", u"a longer one"}) {
        const auto spare = static_cast<float>(200 - font->GetTextExtent(text).width);
        EXPECT_EQ(drawn(text, {.mode = text_mode::right}, &cache), drawn(text, {.offset = {spare, 3}}));
    }
}

TEST_F(MenuText, TagsColourTheTextButNotItsOutline) {
    const auto has = [](const gfx::image_t& image, auto test) { return std::ranges::any_of(image.pixels(), test); };
    const auto reddish = [](gfx::color_t color) { return gfx::red_of(color) > 0; };
    const auto greenish = [](gfx::color_t color) { return gfx::green_of(color) > 100; };
    const auto bluish = [](gfx::color_t color) { return gfx::blue_of(color) > 100; };

    // The tag must replace the red entirely. The outline's alpha byte is just 1, yet strong blue
    // is expected, so that byte cannot be its opacity.
    const gfx::image_t tagged = drawn(u"[00ff00]H", {.color = 0xffff0000, .outline = 0x010000ff});
    EXPECT_FALSE(has(tagged, reddish));
    EXPECT_TRUE(has(tagged, greenish));
    EXPECT_TRUE(has(tagged, bluish));

    const gfx::image_t plain = drawn(u"[00ff00]H", {.color = 0xffff0000, .mode = text_mode::no_tags});
    EXPECT_TRUE(has(plain, reddish));
    EXPECT_FALSE(has(plain, greenish));
}

TEST_F(MenuText, OnlyAStopAtTheVeryEndIsNarrowed) {
    EXPECT_EQ(with_narrow_ending(u"a\u3002b\u3002 \n"), u"a\u3002b\uff61 \n");
    EXPECT_EQ(with_narrow_ending(u"\u3001"), u"\uff64");
    EXPECT_EQ(with_narrow_ending(u"a\u3001b"), u"a\u3001b");
    EXPECT_EQ(with_narrow_ending(u" "), u" ");
}

TEST_F(MenuText, ALanguagesStopsAreTakenLiterally) {
    std::string messages = R"({"system": [)";
    // The nulls fill entries 0 to 226, which puts the stops at 227 and their narrow partners at
    // 228. The two strings pair up by position: the full stop becomes an underscore, and the
    // bracket has nothing to turn into.
    for (int number = 0; number < 227; ++number) {
        messages += "null, ";
    }
    files.write("data/local.json", messages + R"(".(", "_"]})");
    const test::language_scope_t reloaded;
    EXPECT_EQ(with_narrow_ending(u"ab."), u"ab_");
    EXPECT_EQ(with_narrow_ending(u"abc"), u"abc");
    EXPECT_EQ(with_narrow_ending(u"ab("), u"ab(") << "it has no partner";
}

} // namespace
} // namespace menu2
