/*
 * Text is converted between code pages, UTF-8 and UTF-16 through each route on offer: returned
 * strings, fixed fields, writer objects and work buffers. Most samples use "aあ", which is three
 * bytes in code page 932, four in UTF-8 and two UTF-16 units, so a wrong count shows which
 * encoding was measured. Failures use the unknown code page 12345 or views that claim more than
 * the largest int. A writer is asked for room, then told either to commit the length produced or
 * to discard.
 */
#include "foundation/strings/conversions.h"

#include <gmock/gmock.h>

using testing::IsEmpty;
using TRANS_CODE::result_t;

TEST(Conversions, GoBetweenAllThreeKindsOfText) {
    const std::string narrow = "a\x82\xa0";
    EXPECT_EQ(narrow_to_wide(narrow), u"aあ");
    EXPECT_EQ(narrow_to_u8(narrow), u8"aあ");
    EXPECT_EQ(u8_to_wide(u8"aあ"), u"aあ");
    EXPECT_EQ(u8_to_narrow(u8"aあ"), narrow);
    EXPECT_EQ(wstring_to_u8(u"aあ"), u8"aあ");
    EXPECT_EQ((string_cast_t<char, char16_t>()(u"aあ")), narrow);
    EXPECT_EQ(wide_to_acp(u"aあ"), narrow);
    EXPECT_EQ(wide_to_utf8(u"aあ"), "aあ");
    const std::u16string long_text(100'000, u'あ');
    // Each あ takes three bytes in UTF-8.
    EXPECT_EQ(wide_to_utf8(long_text).size(), 300'000u) << "beyond any one block of the fallback";

    // The thread's code page decides what narrow text means, but sjis_to_u8string keeps to 932
    // whatever is set. It is put back below because the setting would outlast this test.
    os::set_thread_code_page(1252);
    EXPECT_EQ(u8_to_narrow(u8"é"), "\xe9");
    EXPECT_EQ(sjis_to_u8string(narrow), u8"aあ");
    os::set_thread_code_page(CP_ACP);
}

TEST(Conversions, AFieldNeedsRoomForTheNul) {
    constexpr HRESULT too_small = os::make_result(0x8007007a);
    char16_t wide[3] = u"xx";
    // An empty field only asks for the length, which leaves out the NUL.
    EXPECT_EQ(TRANS_CODE::Utf8ToWide("あいう", {}), (result_t{3, S_OK}));
    EXPECT_EQ(TRANS_CODE::Utf8ToWide("あい", wide), (result_t{2, S_OK}));
    EXPECT_EQ(std::u16string(wide), u"あい");
    // Three units would fill the field and leave no place for the NUL. The call then empties the
    // field instead of cutting the text short.
    EXPECT_EQ(TRANS_CODE::Utf8ToWide("あいう", wide), (result_t{0, too_small}));
    EXPECT_EQ(wide[0], 0);

    char narrow[3];
    // The thread's code page is 932 here, so source and target agree and the bytes are copied,
    // even the lone lead byte \x82.
    EXPECT_EQ(TRANS_CODE::MultiByteToMultiByte(CP_THREAD_ACP, 932, "\xff\x82", narrow), (result_t{2, S_OK}));
    EXPECT_STREQ(narrow, "\xff\x82") << "within one code page nothing is replaced";
    char ten[10];
    // Ten characters and the NUL fit exactly; one element less is refused.
    char eleven[11];
    EXPECT_EQ(TRANS_CODE::MultiByteToMultiByte(932, 932, "0123456789", eleven), (result_t{10, S_OK}));
    EXPECT_STREQ(eleven, "0123456789");
    EXPECT_EQ(TRANS_CODE::MultiByteToMultiByte(932, 932, "0123456789", ten), (result_t{0, too_small}));
    EXPECT_STREQ(ten, "");
    EXPECT_EQ(TRANS_CODE::WideToMultiByte(12345, u"a", narrow), (result_t{0, E_INVALIDARG}));
    EXPECT_STREQ(narrow, "");
}

TEST(Conversions, RefuseATextLongerThanTheLargestInt) {
    EXPECT_THAT(
        [] {
            // The view claims one unit more than the largest int over an empty literal, so the
            // length must be refused before any unit is read.
            return u8_to_wide({u8"", 0x80000000});
        },
        testing::ThrowsMessage<std::length_error>(testing::StrEq(
            "string_cast_t<wchar_t,char8_t>::work_t<R> length limit is std::numeric_limits<int>::max().")));
}

namespace {

/// Writes into a string, and records what the conversion asked of it.
template <class Char>
class recording_writer_t final : public TRANS_CODE::Writer<Char> {
public:
    // Records the request even when it then fails, so tests can tell a refused request from one
    // never made.
    text_buffer_t<Char> GetBuffer(std::size_t length) override {
        asked.push_back(length);
        if (fail) {
            throw std::bad_alloc();
        }
        if (no_room) {
            // Claims the length without giving memory, so a conversion has to check the pointer as
            // well.
            return {nullptr, length};
        }
        // The filler would show up in the text if a conversion committed more than it wrote.
        text.assign(length, Char('#'));
        return {text.data(), length};
    }
    // Room is asked for generously, so the text is cut to what was really produced.
    void Commit(std::size_t length) override { text.resize(length); }
    void Discard() override {
        text.clear();
        ++discards;
    }

    std::basic_string<Char> text;
    std::vector<std::size_t> asked;
    int discards = 0;
    bool fail = false;
    bool no_room = false;
};

} // namespace

TEST(Conversions, WritersGetWhatTheConversionProduced) {
    using TRANS_CODE::sizing_t;
    const std::string_view sjis = "a\x82\xa0";

    recording_writer_t<char16_t> wide;
    // An exact request counts the result first: two units and two spare make 4.
    EXPECT_EQ(TRANS_CODE::codepage_writer_convert(932, sjis, wide, sizing_t::exact), (result_t{2, S_OK}));
    EXPECT_EQ(wide.text, u"aあ");
    EXPECT_THAT(wide.asked, testing::ElementsAre(4u)) << "the count and two";
    EXPECT_EQ(TRANS_CODE::utf8_writer_convert("aあ", wide), (result_t{2, S_OK}));
    EXPECT_EQ(wide.text, u"aあ");
    // The estimate skips the counting pass and works from the four UTF-8 bytes, asking for 26
    // units.
    EXPECT_EQ(wide.asked.back(), 4u * 4 + 10) << "the estimate";
    EXPECT_EQ(TRANS_CODE::wide_copy_writer(u"xyz", wide, sizing_t::exact), (result_t{3, S_OK}));
    EXPECT_EQ(wide.text, u"xyz");

    recording_writer_t<char> narrow;
    EXPECT_EQ(TRANS_CODE::wide_writer_convert(932, u"aあ", narrow), (result_t{3, S_OK}));
    EXPECT_EQ(narrow.text, sjis);
    EXPECT_EQ(TRANS_CODE::codepage_to_codepage_writer(932, 1252, "caf\x82\xa0", narrow), (result_t{4, S_OK}));
    EXPECT_EQ(narrow.text, "caf?") << "1252 has no あ";
    EXPECT_EQ(narrow.asked.back(), 4u + 2) << "counted through the wide text first";
    // Only the count is checked here, not what é turns into.
    EXPECT_EQ(TRANS_CODE::codepage_to_codepage_writer(1252, 932, "caf\xe9", narrow), (result_t{4, S_OK}));
    EXPECT_EQ(TRANS_CODE::codepage_to_codepage_writer(932, 932, "\xff\x82", narrow), (result_t{2, S_OK}));
    EXPECT_EQ(narrow.text, "\xff\x82");
    // No counting is needed when bytes are merely copied, so the request is the input length and
    // ten.
    EXPECT_EQ(narrow.asked.back(), 2u + 10) << "within one code page";

    std::u8string utf8;
    TRANS_CODE::StringWriter<char8_t> to_utf8(utf8);
    EXPECT_EQ(TRANS_CODE::wide_to_utf8_writer(u"aあ", to_utf8), (result_t{4, S_OK}));
    EXPECT_EQ(utf8, u8"aあ");
    EXPECT_EQ(TRANS_CODE::codepage_to_utf8_writer(932, sjis, to_utf8), (result_t{4, S_OK}));
    EXPECT_EQ(utf8, u8"aあ");

    velmora::wstring_t counted = u"old";
    // Shares its text with counted, so the writer below has to give counted a text of its own
    // before writing.
    const velmora::wstring_t kept = counted;
    velmora::string_detail::TStringWriter<char16_t> to_counted(counted);
    EXPECT_EQ(TRANS_CODE::codepage_writer_convert(932, sjis, to_counted), (result_t{2, S_OK}));
    EXPECT_EQ(counted.view(), u"aあ");
    EXPECT_EQ(kept.view(), u"old") << "a shared text is never changed";
    // The failed conversion discards, and that clears the previous result too.
    EXPECT_EQ(TRANS_CODE::codepage_writer_convert(12345, sjis, to_counted), (result_t{0, E_INVALIDARG}));
    EXPECT_TRUE(counted.empty());

    std::unique_ptr<char16_t[]> array;
    UniquePtrWriter to_array(array);
    EXPECT_EQ(TRANS_CODE::codepage_writer_convert(932, sjis, to_array), (result_t{2, S_OK}));
    // Read up to its NUL, so the writer has to have put one after the two units.
    EXPECT_EQ(std::u16string(array.get()), u"aあ");
    EXPECT_EQ(TRANS_CODE::codepage_writer_convert(12345, sjis, to_array), (result_t{0, E_INVALIDARG}));
    EXPECT_EQ(array, nullptr);
}

TEST(Conversions, WritersAreDiscardedWhenAConversionFails) {
    recording_writer_t<char16_t> unknown_code_page;
    EXPECT_EQ(TRANS_CODE::codepage_writer_convert(12345, "a", unknown_code_page), (result_t{0, E_INVALIDARG}));
    EXPECT_EQ(unknown_code_page.discards, 1);
    recording_writer_t<char> unknown_between;
    // Going between code pages passes through wide text, so either end can be the unknown one.
    // Each failure must discard exactly once, which makes 2 for the loop.
    for (const auto& [from, to] : {std::pair(12345u, 932u), std::pair(932u, 12345u)}) {
        EXPECT_EQ(TRANS_CODE::codepage_to_codepage_writer(from, to, "a", unknown_between), (result_t{0, E_INVALIDARG}));
    }
    EXPECT_EQ(unknown_between.discards, 2);
    EXPECT_THAT(unknown_between.text, IsEmpty());

    recording_writer_t<char> too_long;
    const char byte = 'a';
    // Only one byte exists behind the claimed length, so the check has to come before any reading.
    EXPECT_EQ(TRANS_CODE::codepage_to_codepage_writer(932, 932, {&byte, 0x80000000}, too_long),
              (result_t{0, E_INVALIDARG}));
    EXPECT_EQ(TRANS_CODE::wide_writer_convert(932, {u"", 0x80000000}, too_long), (result_t{0, E_INVALIDARG}));
    EXPECT_EQ(too_long.discards, 2);
    EXPECT_THAT(too_long.asked, IsEmpty()) << "refused before any room is made";

    recording_writer_t<char16_t> out_of_memory;
    out_of_memory.fail = true;
    // The exception thrown by the writer must come back as a result code, not escape to the
    // caller.
    EXPECT_EQ(TRANS_CODE::utf8_writer_convert("abc", out_of_memory), (result_t{0, E_OUTOFMEMORY}));
    EXPECT_EQ(out_of_memory.discards, 1);

    recording_writer_t<char16_t> no_room;
    no_room.no_room = true;
    EXPECT_EQ(TRANS_CODE::utf8_writer_convert("abc", no_room), (result_t{0, E_INVALIDARG}));
    EXPECT_EQ(no_room.discards, 1);
}

TEST(Conversions, WorkBufferTextIsTheEmptyTextAfterAFailure) {
    const std::string_view sjis = "a\x82\xa0";
    const work_text_t<char> narrow = wide_to_codepage_work(932, u"aあ");
    EXPECT_EQ(narrow.view(), sjis);
    EXPECT_EQ(narrow.status, S_OK);
    // The count leaves out the NUL, which still has to follow the text.
    EXPECT_EQ(narrow.text[narrow.count], '\0');
    EXPECT_EQ(wide_to_utf8_work(u"aあ").view(), u8"aあ");
    EXPECT_EQ(wide_copy_work(u"xyz").view(), u"xyz");
    EXPECT_EQ(codepage_to_codepage_work(932, CP_UTF8, sjis).view(), "aあ");
    EXPECT_EQ(std::u16string_view(utf8_to_wide_work("aあ")), u"aあ");
    EXPECT_EQ(std::u16string_view(acp_string_to_wide_work(std::string(sjis))), u"aあ");
    EXPECT_EQ(cp_to_wide_work(932, sjis).view(), u"aあ");

    const work_text_t<char> failed = wide_to_codepage_work(12345, u"a");
    // A failed conversion gives an empty text and not a null pointer, so callers may pass it on
    // without a check.
    EXPECT_STREQ(failed.text, "");
    EXPECT_EQ(failed.status, E_INVALIDARG);
    // EXPECT_STREQ does not take char16_t, so the text is viewed as bytes; a leading NUL unit
    // reads as empty.
    EXPECT_STREQ(reinterpret_cast<const char*>(cp_to_wide_work(12345, "a").text), "");
    EXPECT_EQ(std::u16string_view(utf8_to_wide_work(nullptr)), u"");
}

TEST(Conversions, FileNamesFitTheirBufferOrComeOutEmpty) {
    std::array<char16_t, file_name_capacity> name;
    // Ten bytes become nine units, because あ takes two bytes but one unit.
    EXPECT_EQ(narrow_to_wide_work(CP_THREAD_ACP, name, "bmp\\\x82\xa0.png"), 9u);
    EXPECT_EQ(std::u16string_view(name.data()), u"bmp\\あ.png");
    EXPECT_EQ(narrow_to_wide_work(CP_THREAD_ACP, name, nullptr), 0u);
    EXPECT_EQ(name[0], u'\0');
    // As long as the buffer itself, which leaves no place for the NUL.
    const std::string long_name(file_name_capacity, 'a');
    EXPECT_EQ(narrow_to_wide_work(CP_THREAD_ACP, name, long_name.c_str()), 0u);
    EXPECT_EQ(name[0], u'\0');
}
