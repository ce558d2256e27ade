/*
 * Holds os::format against snprintf where both must agree, and against written-out results where
 * they differ: a 32-bit long, text of several kinds, and arguments that do not fit their
 * conversions. The last test also feeds it damaged formats.
 */
#include "platform/os/format.h"

#include "support/damage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>

using namespace std::literals;

namespace {

template <class T>
void expect_as_the_c_library(std::initializer_list<const char*> formats, std::initializer_list<T> values) {
    for (const char* format : formats) {
        for (const T value : values) {
            // The longest result is 1.7e308 under %f: 309 digits, a point and six decimals, 316
            // characters.
            char expected[400];
            std::snprintf(expected, sizeof expected, format, value);
            EXPECT_EQ(os::format(format, value), expected) << format;
            EXPECT_EQ(os::format(os::from_utf8(format), value), os::from_utf8(expected)) << format;
        }
    }
}

} // namespace

TEST(Format, AgreesWithTheCLibrary) {
    expect_as_the_c_library(
        {"%d%%", "%+03d", "% d", "%-6d|", "%-06d|", "%08.3d", "%.0d", "%u", "%06x", "%#08X", "%#o", "%hd", "%hhu"},
        {0, 7, -7, 70000, INT_MAX, INT_MIN});
    expect_as_the_c_library({"%lld", "%02llu", "%llx"}, {0LL, LLONG_MAX, LLONG_MIN});
    expect_as_the_c_library({"%f", "%.02f", "%+09.1f", "%.0f", "%e", "%G", "%-12g|"},
                            {0.0, -0.0, 2.5, -1234.5678, 1e-7, 1.7e308, HUGE_VAL});
    expect_as_the_c_library({"%s", "%5s", "%-5s|", "%.2s"}, {"", "abc", "abcdefg"});
}

TEST(Format, LongIsThirtyTwoBits) {
    // Where long has 64 bits, snprintf can't serve as the model, so the results are spelled out.
    EXPECT_EQ(os::format("%lu %ld %I32i", -1, 0xffffffffu, -5), "4294967295 -1 -5");
    EXPECT_EQ(os::format("%I64d %zu", -1, std::size_t{1} << 32), "-1 4294967296");
}

TEST(Format, ConvertsEachKindOfText) {
    EXPECT_EQ(os::format(u"%s %S %s %c%C", u"あ"s, "\x82\xa2", u8"う", u'え', 'x'), u"あ い う えx");
    // The byte ff passes through narrow text unchanged.
    EXPECT_EQ(os::format("%S%s", u"あ", "\xff"), "\x82\xa0\xff");
    EXPECT_EQ(os::format_utf8("%S%s", u"あ", "い"), "あい");
    // A negative width taken from an argument pads on the right, so b becomes "b  ".
    EXPECT_EQ(os::format(u"%*s%*s|%.*s", 3, u"あ", -3, u"b", 1, u"cd"), u"  あb  |c");
}

TEST(Format, SurvivesArgumentsThatDoNotMatch) {
    // The argument's own type decides: a number under %s is still printed, and 2.9 under %d is cut
    // to 2.
    EXPECT_EQ(os::format(u"%s %s %d %d %.1f", -12, 1.5, u"text", 2.9, 3), u"-12 1.5 text 2 3.0");
    EXPECT_EQ(os::format(u"%d %s %-5d", 1), u"1 %s %-5d");
    // %n stays as text and uses up no argument, so the 1 goes to %d.
    EXPECT_EQ(os::format(u"%n 50%の%d 100%", 1), u"%n 50%の1 100%");
    EXPECT_EQ(os::format("%s", static_cast<const char*>(nullptr)), "(null)");
    // Widths have to be capped: the first does not fit an int, and neither does INT_MIN with its
    // sign turned.
    EXPECT_LT(os::format("%99999999999d%*d", 1, INT_MIN, 2).size(), 100000u);

    test::feed_damaged(os::as_bytes("%-08.3lld %*.*s %+#9.2e %c %I64x %p %%"), [](os::byte_view_t format) {
        (void)os::format(os::as_text(format), INT_MIN, 4, NAN, u"text", 1e300, 'c', u8"é", &format);
    });
}
