#include "foundation/strings/conversions.h"

#include <gmock/gmock.h>

using TRANS_CODE::result_t;

TEST(Conversions, GoBetweenAllThreeKindsOfText) {
    const std::string narrow = "a\x82\xa0";
    EXPECT_EQ(narrow_to_wide(narrow), u"aあ");
    EXPECT_EQ(narrow_to_u8(narrow), u8"aあ");
    EXPECT_EQ(u8_to_wide(u8"aあ"), u"aあ");
    EXPECT_EQ(u8_to_narrow(u8"aあ"), narrow);
    EXPECT_EQ(wstring_to_u8(u"aあ"), u8"aあ");
    EXPECT_EQ((string_cast_t<char, char16_t>()(u"aあ")), narrow);

    os::set_thread_code_page(1252);
    EXPECT_EQ(u8_to_narrow(u8"é"), "\xe9");
    EXPECT_EQ(sjis_to_u8string(narrow), u8"aあ");
    os::set_thread_code_page(CP_ACP);
}

TEST(Conversions, AFieldNeedsRoomForTheNul) {
    constexpr HRESULT too_small = os::make_result(0x8007007a);
    char16_t wide[3] = u"xx";
    EXPECT_EQ(TRANS_CODE::Utf8ToWide("あいう", {}), (result_t{3, S_OK}));
    EXPECT_EQ(TRANS_CODE::Utf8ToWide("あい", wide), (result_t{2, S_OK}));
    EXPECT_EQ(std::u16string(wide), u"あい");
    EXPECT_EQ(TRANS_CODE::Utf8ToWide("あいう", wide), (result_t{0, too_small}));
    EXPECT_EQ(wide[0], 0);

    char narrow[3];
    EXPECT_EQ(TRANS_CODE::MultiByteToMultiByte(CP_THREAD_ACP, 932, "\xff\x82", narrow), (result_t{2, S_OK}));
    EXPECT_STREQ(narrow, "\xff\x82") << "within one code page nothing is replaced";
    EXPECT_EQ(TRANS_CODE::WideToMultiByte(12345, u"a", narrow), (result_t{0, E_INVALIDARG}));
    EXPECT_STREQ(narrow, "");
}

TEST(Conversions, RefuseATextLongerThanTheLargestInt) {
    EXPECT_THAT(
        [] {
            return u8_to_wide({u8"", 0x80000000});
        },
        testing::ThrowsMessage<std::length_error>(testing::StrEq(
            "string_cast_t<wchar_t,char8_t>::work_t<R> length limit is std::numeric_limits<int>::max().")));
}
