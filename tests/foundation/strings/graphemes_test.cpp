/*
 * Text is walked in units a reader sees as one character, and markup in brackets is split off
 * along the way. Walks report each piece to callbacks as start and end offsets, and the tests
 * gather these into lists or a compact trace. A callback's return value decides whether the walk
 * goes on, and the final status tells a finished walk from a stopped one or an unclosed tag.
 */
#include "foundation/strings/graphemes.h"

#include <gmock/gmock.h>

using namespace GRAPHEME;
using namespace std::literals;
using testing::ElementsAre;

namespace {

// Zero says that the character opens no tag.
int closing_mark(int opening) {
    return opening == '[' ? ']' : opening == '{' ? '}' : 0;
}

/// Graphemes as "x.", line breaks as "/" for each unit and a dot, tags as "<text]".
std::pair<std::u16string, status_t> parsed(std::u16string_view text) {
    std::u16string trace;
    // The comma operator makes each callback return true, so the walk runs to the end.
    const auto add = [&](std::u16string piece, char16_t end) { return trace += piece + end, true; };
    const status_t status = ParseText(
        text, [&](const SSEGMENT& grapheme) { return add(std::u16string(grapheme.of(text)), '.'); },
        [&](const SSEGMENT& line_break) { return add(std::u16string(line_break.length(), '/'), '.'); }, closing_mark,
        [&](int closing, const SSEGMENT& tag) { return add(u'<' + std::u16string(tag.of(text)), closing); });
    return {trace, status};
}

} // namespace

TEST(Graphemes, KeepMarksPairsAndLineEndsWhole) {
    std::vector<int> ends;
    const auto collect = [&](const SSEGMENT& grapheme) {
        // Each grapheme has to begin where the last one ended, so no unit is skipped or given
        // twice.
        EXPECT_EQ(grapheme.start, ends.empty() ? 0 : ends.back());
        ends.push_back(grapheme.end);
        return true;
    };
    // In UTF-16 units these are e with its accent (2), a surrogate pair (2), a line end (2), two
    // pairs with a joiner (5) and x (1).
    EXPECT_EQ(EnumGraphemes(u"e\u0301\U00020bb7\r\n\U0001f469\u200d\U0001f4bbx", collect), status_t::finished);
    EXPECT_THAT(std::exchange(ends, {}), ElementsAre(2, 4, 6, 11, 12));
    // Offsets count bytes here: か and its mark take three each.
    EXPECT_EQ(EnumGraphemesUtf8("か\u3099a", collect), status_t::finished);
    EXPECT_THAT(std::exchange(ends, {}), ElementsAre(6, 7));
    EXPECT_EQ(EnumGraphemes({}, collect), status_t::finished);
    EXPECT_THAT(ends, ElementsAre());
}

TEST(Graphemes, ACallbackCanStopTheWalkOrStartAnother) {
    int calls = 0;
    // Returns true on odd calls and false on even ones, so each walk stops at its second grapheme.
    // Calling printable_text inside checks that an inner walk leaves the outer one undisturbed.
    const auto two_only = [&](const SSEGMENT&) { return printable_text(u"inner walk") != u"" && ++calls % 2 != 0; };
    EXPECT_EQ(EnumGraphemes(u"abc", two_only), status_t::stopped);
    // The line break and the tag have no handler and pass silently, so the calls are for a and c.
    EXPECT_EQ(ParseText(u"a\n[b]cd", two_only, {}, closing_mark), status_t::stopped);
    EXPECT_EQ(calls, 4);
}

TEST(Graphemes, ParsesTagsAndLineBreaks) {
    // A doubled opening mark stands for one literal mark, so "[[[x]" is a bracket and then a tag.
    // Inside a tag only its own closing mark counts. A bracket that carries a combining accent is
    // another grapheme and opens nothing.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"a[ff0040]b[]{1f}", u"a.<ff0040]b.<]<1f}"},
        {u"a[[b]", u"a.[.b.]."},
        {u"[[[x]", u"[.<x]"},
        {u"[a{b]]c", u"<a{b]]c."},
        {u"a\rb\nc\r\n", u"a./.b./.c.//."},
        {u"a\0b"sv, u"a.b."},
        {u"[\u0301a", u"[\u0301.a."},
    };
    for (const auto& [text, trace] : cases) {
        EXPECT_THAT(parsed(text), testing::Pair(trace, status_t::finished));
    }
    // The unclosed tag is still handed over, with the text up to the end.
    EXPECT_THAT(parsed(u"a[bcd"), testing::Pair(u"a.<bcd]", status_t::open_tag));
}

TEST(Graphemes, FindsTheFirstCodePointAndFiltersByIt) {
    EXPECT_EQ(FirstCodePoint(u"\U00020bb7"), (first_code_point_t{0x20bb7, true}));
    EXPECT_EQ(FirstCodePoint(u"e\u0301"), (first_code_point_t{'e', false}));
    EXPECT_EQ(FirstCodePoint(u"\u0301\u0302"), std::nullopt);
    // Leading marks without a base are dropped. The tab gives one space, and \x01 with the line
    // end after it gives one between them.
    EXPECT_EQ(printable_text(u"\u0301\u0302漢\te\u0301\x01\r\n!"), u"漢 e\u0301 !");
}
