/*
 * Byte strings are written to a sandbox file and loaded back as UTF-16, to pin down how the
 * encoding is chosen and how refusals are reported. A byte order mark is tried, then a code page
 * number captured by the caller's pattern, then the default of 1252. A refused file loads as empty
 * text with one logged reason.
 */
#include "foundation/files/text_file.h"

#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace {

using namespace std::literals;

struct TextFile : testing::Test {
    std::u16string load(std::string_view bytes, std::string_view pattern = {}) {
        files.write("t", bytes);
        return LoadTextFile(u"t", 1252, pattern);
    }

    // The first capture group must yield the code page digits.
    static constexpr std::string_view declaration = R"(^\s*//\s*codepage\s+(\d+).*$)";

    test::game_files_t files;
    test::log_capture_t log;
};

TEST_F(TextFile, FollowsTheMarkThenTheDeclarationThenTheDefault) {
    // Literals with embedded NULs need the sv suffix, or they would end at the first one. In
    // "+/v8wQg-z" the UTF-7 mark and あ share one base64 run, so the mark cannot simply be cut off
    // as bytes.
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"", u""},
        {"\xef\xbb\xbf", u""},
        {"\xef\xbb\xbf\xe3\x81\x82", u"あ"},
        {"\xff\xfe\x42\x30z\0!"sv, u"あz"},
        {"\xfe\xff\x30\x42\0z"sv, u"あz"},
        {"+/v8-", u""},
        {"+/v8wQg-z", u"あz"},
        {"  //codepage 932\r\n\x82\xa0", u"  //codepage 932\r\nあ"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(load(bytes, declaration), text);
    }
    EXPECT_EQ(load("caf\xe9"), u"café");
    // The declaration and its blank are 15 characters, and the million after them must survive the
    // pattern match.
    EXPECT_EQ(load("//codepage 932 " + std::string(1'000'000, 'x'), declaration).size(), 1'000'015u);
    EXPECT_EQ(log.take(), "");
}

TEST_F(TextFile, SaysWhyItRefuses) {
    // The first case also begins with the UTF-16 mark ff fe, so the longer mark has to win. In the
    // third, a valid declaration on line two does not rescue a bad line one. The last pattern
    // matches only part of "page=x" and captures no number.
    const std::tuple<std::string_view, std::string_view, std::string> cases[] = {
        {"\xff\xfe\0\0"sv, "", "Unsupported UTF-XX."},
        {"\0\0\xfe\xff"sv, "", "Unsupported UTF-XX."},
        {"//codepage x\n//codepage 932", declaration, "Could not get codepage from line."},
        {"//codepage 4294967296", declaration, "stoul argument out of range"},
        {"page=x", "=(.*)", "invalid stoul argument"}};
    for (const auto& [bytes, pattern, reason] : cases) {
        EXPECT_EQ(load(bytes, pattern), u"");
        EXPECT_EQ(log.take(), reason + " \"" + (test::game_folder() / "t").string() + "\"\n");
    }
}

} // namespace
