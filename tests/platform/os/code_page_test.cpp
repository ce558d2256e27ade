/*
 * Checks conversion between narrow text in various code pages and UTF-16, both as whole strings
 * and into fields of fixed size. Each row of the table must hold in both directions. The later
 * tests cover replacement characters, unknown code pages and the code page used when none is
 * named.
 */
#include "platform/os/code_page.h"

#include <gtest/gtest.h>

#include <future>

using namespace std::literals;

TEST(CodePage, ConvertsBothWays) {
    const struct {
        os::code_page_t code_page;
        std::string_view narrow;
        std::u16string_view wide;
    } cases[] = {
        {CP_ACP, "\x82\xa0\x95\x5c\xb1\\~"sv, u"あ表ｱ\\~"},
        {932, "\x87\x40\x81\x60"sv, u"①\uff5e"},
        {932, "\x1a\x1c\x7f\0\x82\xa0"sv, u"\x1a\x1c\x7f\0あ"sv},
        {936, "\xd6\xd0"sv, u"中"},
        {949, "\xb0\xa1"sv, u"가"},
        {950, "\xa4\xa4"sv, u"中"},
        {1252, "\x80\xe9"sv, u"€é"},
        {28591, "\xe9"sv, u"é"},
        {CP_SYMBOL, "\n\x41"sv, u"\n\uf041"},
        {CP_UTF8, "\xf0\x9f\x98\x80\xc3\xa9"sv, u"\U0001f600é"},
        {os::us_ascii, {}, {}},
    };
    for (const auto& [code_page, narrow, wide] : cases) {
        EXPECT_EQ(os::decode(code_page, narrow), wide) << code_page;
        EXPECT_EQ(os::encode(code_page, wide), narrow) << code_page;

        // Into a field, first only counting.
        std::u16string wide_field(wide.size() + 1, u'#');
        // An empty field only asks for the size, which leaves out the closing NUL. It counts
        // UTF-16 units, so the emoji counts as two.
        EXPECT_EQ(os::decode_into(code_page, narrow, {}), wide.size()) << code_page;
        EXPECT_EQ(os::decode_into(code_page, narrow, wide_field), wide.size()) << code_page;
        EXPECT_EQ(wide_field, std::u16string(wide) + u'\0') << code_page;
        std::string narrow_field(narrow.size() + 1, '#');
        EXPECT_EQ(os::encode_into(code_page, wide, {}), narrow.size()) << code_page;
        EXPECT_EQ(os::encode_into(code_page, wide, narrow_field), narrow.size()) << code_page;
        EXPECT_EQ(narrow_field, std::string(narrow) + '\0') << code_page;
    }
}

TEST(CodePage, ReplacesWhatCannotBeConverted) {
    // A lead byte without its second byte is replaced, not dropped.
    EXPECT_EQ(os::to_wide("a\x82", 932), u"a・");
    EXPECT_EQ(os::from_utf8("a\xff-"), u"a\ufffd-");
    EXPECT_EQ(os::to_narrow(u"a가b", 932), "a?b");
    EXPECT_EQ(os::to_narrow(u"aあb", os::us_ascii), "a?b");
    EXPECT_EQ(os::to_utf8(u"\xd800"), "\xef\xbf\xbd");
    // An unknown code page yields no value at all, unlike a character that cannot be converted.
    EXPECT_EQ(os::decode(12345, "a"), std::nullopt);
    EXPECT_EQ(os::encode(12345, u"a"), std::nullopt);
    EXPECT_EQ(os::decode_into(12345, "a", {}), std::nullopt);
    EXPECT_EQ(os::encode_into(12345, u"a", {}), std::nullopt);
}

TEST(CodePage, NarrowTextFollowsTheLanguageOnEveryThread) {
    os::set_thread_code_page(1252);
    // The setting made here also holds on a new thread, while naming CP_ACP still gives the
    // Japanese reading.
    EXPECT_EQ(std::async(std::launch::async, [] { return os::to_wide("\xb1"); }).get(), u"±");
    EXPECT_EQ(os::to_wide("\xb1", CP_ACP), u"ｱ");
    EXPECT_FALSE(os::is_lead_byte('\x82'));

    // An unknown code page brings back the Japanese default instead of keeping 1252.
    os::set_thread_code_page(12345);
    EXPECT_EQ(os::to_wide("\xb1"), u"ｱ");
    EXPECT_TRUE(os::is_lead_byte('\x82'));
}
