/*
 * Checks how message text becomes placed glyphs: where lines may break, where characters, ruby and
 * icons go, and which tags are obeyed. The line break tests need no font, as they give each
 * character a width of one; the layout tests use the fixture's real fonts and compare exact
 * pixels. The last tests cover what the layout relies on, namely the font cache, the places of the
 * two message slots and the table of speaker names.
 */
#include "content/speaker_name_writer.h"
#include "device/text/icon_sheet.h"
#include "foundation/files/file_kinds.h"
#include "platform/os/code_page.h"
#include "scenario/message/fonts.h"
#include "scenario/message/frame.h"
#include "scenario/message/line_breaks.h"
#include "scenario/message/message_layout.h"
#include "scenario/message/speaker_names.h"
#include "scenario/support/message_fixture.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "support/damage.h"

#include <gmock/gmock.h>

namespace scenario {
namespace {

using testing::ElementsAre;
using kind_t = placed_glyph_t::kind_t;

/// With every character one unit wide. '|' ends a line, and '!' before it marks one that overflows.
std::u16string broken(const break_rules_t& rules, std::u16string_view text, double width) {
    std::vector<line_segment_t> segments;
    std::vector<std::u16string_view> texts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each segment is made with the character before it, since whether a line may break there
        // depends on both. The first has none and gets an empty string.
        segments.push_back(make_line_segment(rules, i > 0 ? text.substr(i - 1, 1) : u"", text.substr(i, 1), 1));
        texts.push_back(text.substr(i, 1));
    }
    // Has to follow the loop, because it works on the finished segments, and it needs texts to
    // match them index by index.
    keep_phrases(rules, segments, texts);
    std::u16string lines;
    for (std::size_t next = 0; next < text.size();) {
        // The extra 1.5 is room for punctuation to hang past the line. At width 6 a single full
        // stop fits as the seventh character, but "。」" would need 8 and takes the character before
        // it to the next line.
        const line_fit_t fit = fit_line(std::span(segments).subspan(next), {width, width + 1.5});
        lines.append(text.substr(next, fit.count)).append(fit.overflows ? u"!|" : u"|");
        next += fit.count;
    }
    return lines;
}

TEST(LineBreaks, KeepWordsNumbersAndPunctuationTogether) {
    const break_rules_t english{u",.)", u"(", true};
    const break_rules_t japanese{u"、。」", u"「", false};
    const std::tuple<break_rules_t, std::u16string_view, std::u16string_view> cases[] = {
        {english, u"to be or not", u"to be |or not|"},
        {english, u"we say so", u"we |say so|"},
        {english, u"is 1000", u"is |1000|"},
        {english, u"I don't", u"I |don't|"},
        {english, u"it was.", u"it was.|"},
        {english, u"okay (so)", u"okay |(so)|"},
        {english, u"enormously so", u"enormously !|so|"},
        {japanese, u"あいうえおかき", u"あいうえおか|き|"},
        {japanese, u"あいうえおか。き", u"あいうえおか。|き|"},
        {japanese, u"あいうえおか。」", u"あいうえお|か。」|"},
        {japanese, u"あいうえお「き」", u"あいうえお|「き」|"},
        {japanese, u"あいうえお12", u"あいうえお|12|"},
        {{}, u"あいうえおか。", u"あいうえおか|。|"},
    };
    for (const auto& [rules, text, lines] : cases) {
        EXPECT_EQ(broken(rules, text, 6), lines);
    }
}

TEST(LineBreaks, KeepJapaneseWordsWholeAndBreakAWordOnlyWhereItIsWiderThanTheLine) {
    const break_rules_t japanese{u"、。」！", u"「", false, "ja-JP"};
    // The story's lines, and the words that a line used to end inside.
    const std::u16string_view lines[] = {
        u"消えた灯台。",
        u"ミラが灯り番の見習いになって、今日でちょうど九日目。親方はかぜをひいて寝こんでいます。",
        u"収穫祭の前の夜。ハンノキの入り江では、村じゅうの灯りがともっていました。",
        u"川には月がひと足先に着いていて、水面できらきらと揺れていました。",
        u"階段の下に、赤い首輪の茶トラのネコがすわっていました。ウィスプを見て、ミラを見て、ついてきました。",
        u"地下室への階段の上は、親方の工房です。ミラはまず、持ち物をたしかめました。",
        u"作業台には、銅貨の入った袋と書き置き。「油と芯の代金に。下りていった者へ」",
        u"最後の一段で、窓から風が吹きこんで、ちょうちんの火を消してしまいました。",
        u"待ったかいがあった！　来年の収穫祭にまた来るよ。次はふたつ持ってきてね。",
    };
    // The bar marks a line end inside the word. The story's lines contain no bar, so a match can
    // only come from a break.
    const std::u16string_view cut_words[] = {u"灯|台",     u"か|ぜ",   u"ともっ|て", u"まし|た", u"ウィス|プ",
                                             u"た|しかめ", u"下り|て", u"し|まい",   u"持っ|て"};
    for (const std::u16string_view line : lines) {
        // Several widths move the line ends along the text, so that they fall at different words.
        for (const double width : {11, 14, 17, 20, 23, 26, 29}) {
            const std::u16string laid_out = broken(japanese, line, width);
            for (const std::u16string_view cut : cut_words) {
                EXPECT_EQ(laid_out.find(cut), std::u16string::npos) << os::to_utf8(laid_out);
            }
        }
    }
    // A run of kana wider than the line is broken where the line is full.
    EXPECT_EQ(broken(japanese, u"ありがとうございました", 6), u"ありがとうご|ざいました|");
}

class MessageLayout : public test::message_fixture_t {
protected:
    MessageLayout() : message_fixture_t({1280, 720}, true) {}

    static laid_out_text_t lay_out(std::u16string_view message, text_style_t style = default_text_style()) {
        return LayoutMessageText(message, {{100, 200}, FontForStyle(style), make_ruby_font(), 0x80ffffff});
    }

    static std::u16string shown(std::u16string_view message, text_style_t style = default_text_style()) {
        std::u16string all;
        for (const placed_glyph_t& glyph : lay_out(message, style).glyphs) {
            all += glyph.kind == kind_t::icon ? u"@" : glyph.text;
        }
        return all;
    }
};

TEST_F(MessageLayout, HoldsThirtyCharactersALineAndLetsAFullStopHang) {
    const laid_out_text_t text = lay_out(std::u16string(30, u'あ') + u"。い\nう");
    // The line break isn't counted: 30 + 2 + 1 characters.
    ASSERT_EQ(text.characters, 33);
    // The full stop hangs at 30 * 27 = 810 pixels, just past the full line. Lines are the glyph
    // size plus 12 apart, so the next is at 200 + 39 = 239.
    EXPECT_EQ(text.glyphs[30].at, (math::point_t{100 + 30 * 27, 200}));
    EXPECT_EQ(text.glyphs[31].at, (math::point_t{100, 239}));
    EXPECT_EQ(text.end, (math::point_t{127, 278}));
    EXPECT_EQ(text.next_y, 317);

    text_style_t large = default_text_style();
    large.font.height = 54;
    // At size 54 only 810 / 54 = 15 characters fit, and the sixteenth begins the second line at
    // 200 + 54 + 12 = 266.
    EXPECT_EQ(lay_out(std::u16string(16, u'あ'), large).glyphs[15].at, (math::point_t{100, 266}));
}

TEST_F(MessageLayout, SpreadsRubyOverItsBaseOrCentresIt) {
    const auto ruby_places = [](std::u16string_view message) {
        std::vector<math::point_t> places;
        for (const placed_glyph_t& glyph : lay_out(message).glyphs) {
            if (glyph.kind == kind_t::ruby) {
                places.push_back(glyph.at);
            }
        }
        return places;
    };
    using p = math::point_t;
    // Two ruby characters of 12 leave 30 of the base's 54 pixels free, shared as 10 before,
    // between and after them.
    EXPECT_THAT(ruby_places(u"{夜明/よあ}"), ElementsAre(p{110, 186}, p{132, 186}));
    // Three need 36 pixels over a base of 27, so they are centred and stand out on both sides: the
    // base starts at 127, the ruby at 122.
    EXPECT_THAT(ruby_places(u"あ{剣/つるぎ}"), ElementsAre(p{122, 186}, p{134, 186}, p{146, 186}));
    EXPECT_EQ(lay_out(u"あ{剣/つるぎ}").characters, 2);

    settings::message().use_ruby = false;
    EXPECT_EQ(shown(u"あ{剣/つるぎ}"), u"あ剣");
}

TEST_F(MessageLayout, ObeysTheTagsThatItKnowsAndShowsTheRest) {
    std::vector<gfx::color_t> colors;
    for (const placed_glyph_t& glyph : lay_out(u"a[ff0000]b[8000ff00]c[]d").glyphs) {
        colors.push_back(glyph.color);
    }
    // A six-digit colour keeps the base's alpha of 0x80. An eight-digit one has its own, which is
    // multiplied by the base's: half of a half gives 0x40.
    EXPECT_THAT(colors, ElementsAre(0x80ffffff, 0x80ff0000, 0x4000ff00, 0x80ffffff));

    // {1F} is plain text here because no icons are loaded yet; the end of this test loads them,
    // and it becomes an icon.
    for (const std::u16string_view literal : {u"{word}", u"{/a}", u"{1F}", u"a[unclosed", u"{a/b", u"<30>", u"["}) {
        EXPECT_EQ(shown(literal), literal);
    }
    EXPECT_EQ(shown(u"[[a{{"), u"[a{");

    text_style_t plain = default_text_style();
    plain.flags |= text_flags::no_tags;
    // The flag turns off colour tags but not ruby: the brackets are shown, while {a/b} is still
    // taken apart.
    EXPECT_EQ(shown(u"[ff0000]{a/b}", plain), u"[ff0000]ab");

    LoadFontIcons(CreateFileName(FILE_KIND::image, u"frame4"), 2, 2, 16);
    EXPECT_EQ(shown(u"a{1F}{word}"), u"a@{word}");
}

TEST_F(MessageLayout, KeepsTheFourFontsLastUsed) {
    const auto sized = [](std::int32_t height) { return text_style_t{.font = {.height = height}}; };
    for (const std::int32_t height : {10, 11, 12, 13, 14}) {
        AddCachedFont(sized(height), FontForStyle(sized(height)));
    }
    // More than a check: finding the font counts as using it. Size 11 is then the one unused for
    // longest, and the trim drops it instead of 10.
    EXPECT_TRUE(FindCachedFont(sized(10)));
    TrimFontCache();
    EXPECT_TRUE(FindCachedFont(sized(10)));
    EXPECT_FALSE(FindCachedFont(sized(11)));
    EXPECT_TRUE(FindCachedFont(sized(12)));
}

TEST_F(MessageLayout, PlacesBothSlotsOnAnyScreen) {
    using p = math::point_t;
    const auto points = [](const slot_layout_t& of) { return std::vector{of.origin, of.indicator, of.name, of.text}; };
    EXPECT_THAT(points(lay_out_slot(false)), ElementsAre(p{0, 720}, p{1045, 703}, p{262, 558}, p{262, 584}));
    EXPECT_EQ(lay_out_slot(true).origin, (p{0, 243}));

    // The bars at the sides must not count twice.
    settings::set_screen_size({1680, 720});
    EXPECT_THAT(points(lay_out_slot(false)), ElementsAre(p{200, 720}, p{1245, 703}, p{262, 558}, p{262, 584}));

    settings::set_screen_size({2120, 1080});
    // In order: indicator, name, text and background, measured from the slot's origin before
    // scaling. At a scale of 1.5 with bars of 100, the indicator lands at 1000 * 1.5 + 100 = 1600
    // and 1080 - 20 * 1.5 = 1050.
    const p sheet[] = {{1000, -20}, {200, -160}, {220, -130}, {100, -210}};
    const slot_layout_t layout = lay_out_slot(false, sheet);
    EXPECT_THAT(points(layout), ElementsAre(p{100, 1080}, p{1600, 1050}, p{300, 820}, p{330, 885}));
    EXPECT_EQ(layout.background, (p{250, 765}));
}

TEST_F(MessageLayout, ReadsTheNameTableWithinItsFields) {
    // With no table, a name is written as it is.
    EXPECT_EQ(LookupSpeakerName(u"Mia").written(u"Mia"), u"Mia");

    const std::u16string full(32, u'x');
    const speaker_name_t records[] = {{u"*", u"<%s>", 1}, {u"Mia", u"%s%n%s", -2}, {full, full, 0x41414141}};
    const os::bytes_t file = content::write_speaker_names(records);
    ASSERT_EQ(file.size(), 3 * 136);
    files.write("data/mainName.dat", file);
    // The lookup above ran without the file, so the table has to be dropped before the new one can
    // be read.
    unload_speaker_names();

    // Names are compared with regard to case, so "mia" misses the entry for "Mia" and falls to the
    // "*" one.
    EXPECT_EQ(LookupSpeakerName(u"mia").written(u"mia"), u"<mia>");
    // Only the first %s is replaced. The rest is copied as plain text and never used as a format.
    EXPECT_EQ(LookupSpeakerName(u"Mia").written(u"Mia"), u"Mia%n%s");
    EXPECT_EQ(LookupSpeakerName(full), records[2]);
    test::feed_damaged(file, [](os::byte_view_t bytes) { EXPECT_FALSE(read_speaker_names(bytes).empty()); });
}

} // namespace
} // namespace scenario
