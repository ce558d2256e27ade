/*
 * Counted strings share one text between copies and part from it when changed. The tests compare
 * c_str() pointers to prove sharing and old copies to prove that a change stayed private. Helpers
 * for trimming, line ends and fixed-size formatting are checked at the end.
 */
#include "foundation/strings/counted_string.h"

#include "foundation/strings/wide_text.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace std::literals;
using velmora::u8string_t;
using velmora::wstring_t;

TEST(CountedString, CopiesShareTheirTextUntilOneChanges) {
    wstring_t text = u"HP";
    const wstring_t copy = text;
    EXPECT_EQ(copy.c_str(), text.c_str());

    // The string is also an argument of its own append, so its old text must remain readable until
    // formatting is done.
    append_format_wstring(text, u" %d/%s", 7, text);
    EXPECT_EQ(text, u"HP 7/HP");
    EXPECT_EQ(copy + u"!", u"HP!");

    u8string_t name;
    format_wstring(name, "é%s%d", u"az", 1);
    const u8string_t lower = name;
    // Only the ASCII letters are raised; é stays.
    make_upper(name);
    EXPECT_EQ(name, u8"éAZ1");
    EXPECT_EQ(lower, u8"éaz1");
}

TEST(CountedString, EveryEmptyResultIsTheEmptyString) {
    wstring_t formatted = u"old";
    format_wstring(formatted, u"%s", u"");
    for (const wstring_t& text : {formatted, wstring_t(static_cast<const char16_t*>(nullptr)), concat_wide({}, u"")}) {
        EXPECT_TRUE(text.empty());
        // Equal pointers mean that no empty result holds a text of its own.
        EXPECT_EQ(text.c_str(), wstring_t().c_str());
        EXPECT_EQ(*text.c_str(), 0);
    }
}

TEST(CountedString, ComparesUpToTheFirstNul) {
    // The size counts all five units, but comparison stops at the NUL, so this equals "abc".
    const wstring_t text = u"abc\0d"sv;
    EXPECT_EQ(text.size(), 5u);
    EXPECT_EQ(text, wstring_t(u"abc"));
    EXPECT_EQ(u"abc"s, text);
    EXPECT_NE(text, u"ab"sv);
}

TEST(CountedString, ThreadsMayCopyOneTextAtOnce) {
    const wstring_t shared = u"shared";
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        // Each vector makes and drops 50,000 copies, so a count that is not atomic would likely go
        // wrong. The threads join before shared is destroyed.
        threads.emplace_back([&] { EXPECT_EQ(std::vector(50000, shared).back(), u"shared"); });
    }
}

TEST(WideText, TrimsAndNormalizes) {
    EXPECT_EQ(trim_wide(u" \t\r\na \n b\u3000\n"), u"a \n b");
    EXPECT_EQ(trim_wide(u"  "), u"");
    // The tail "\n\r\r\n" is three line ends, since only a \r directly before \n pairs with it.
    EXPECT_EQ(normalize_newlines(u"a\rb\nc\r\nd\n\r\r\n"), u"a\r\nb\r\nc\r\nd\r\n\r\n\r\n");
}

TEST(WideText, ATextTooLongForItsFieldBecomesEmpty) {
    // 255 characters and the NUL fill the field of 256; one more gives nothing rather than a cut
    // text.
    EXPECT_EQ(format_wide_256(u"%255d", 1).size(), 255u);
    EXPECT_EQ(format_wide_256(u"%256d", 1), u"");
}
