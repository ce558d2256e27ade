/*
 * Converts text between UTF-16, UTF-8 and other code pages, going through UTF-16 when two code
 * pages differ. The functions that fill a fixed field do the converting; write_into runs them
 * against a writer and work_into against a work buffer, and the functions that return strings
 * build on those two. They share one contract: an empty field asks only for the length, and any
 * other must hold the text and its NUL. Failures travel as a status beside a count of 0.
 */
#include "foundation/strings/conversions.h"

#include "foundation/system/error_names.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace {

constexpr HRESULT insufficient_buffer = os::result_from_error(122);

constexpr std::size_t largest_length = std::numeric_limits<int>::max();
/// Enough for any conversion without a counting pass.
constexpr std::size_t estimate_for(std::size_t length) {
    // Three characters get 22. The constant part leaves space for the NUL even when the length is
    // 0.
    return length * 4 + 10;
}

template <class Char>
TRANS_CODE::result_t refuse(HRESULT status, std::span<Char> field) {
    // The field is cut to an empty text, so a caller that ignores the status does not read stale
    // or half-converted characters. A field of no size has no place for the NUL. The status may
    // also be S_OK, which is how empty_text uses this.
    if (!field.empty()) {
        field.front() = Char();
    }
    return {0, status};
}

/// The result for a field that a conversion of the whole length has written into, when it fitted.
template <class Char>
TRANS_CODE::result_t answer_field(std::optional<std::size_t> length, std::span<Char> field) {
    if (!length) {
        return refuse(E_INVALIDARG, field);
    }
    // The counting case: the length is reported without the NUL, and nothing is written.
    if (field.empty()) {
        return {*length};
    }
    // Equality is already too long, because the NUL needs a place: 5 characters are refused by a
    // field of 5, and in a field of 6 the NUL goes to index 5.
    if (*length >= field.size()) {
        return refuse(insufficient_buffer, field);
    }
    field[*length] = Char();
    return {*length};
}

/// A copy, when the text fits with its NUL.
template <class Char>
TRANS_CODE::result_t copy_field(std::basic_string_view<Char> text, std::span<Char> field) {
    // The same limit as in answer_field, which turns a text that was not copied into a failure or,
    // for an empty field, into a count. The two tests must stay in agreement.
    if (text.size() < field.size()) {
        std::ranges::copy(text, field.begin());
    }
    return answer_field(text.size(), field);
}

/// An empty text needs no converter.
template <class Char>
TRANS_CODE::result_t empty_text(std::span<Char> field) {
    return refuse(S_OK, field);
}

/// The wide text between the two steps of a conversion from one code page to another. It only grows.
std::u16string& scratch_for(std::size_t length) {
    // One scratch per thread needs no lock, but the next conversion between code pages on the same
    // thread overwrites it. Its size is compared, not its capacity, since MultiByteToMultiByte
    // passes it on as a span of that size.
    thread_local std::u16string scratch(1024, u' ');
    if (scratch.size() < estimate_for(length)) {
        scratch.resize(estimate_for(length) + 128);
    }
    return scratch;
}

/// The room that a conversion into a writer asks for: by a counting pass, or so many characters more than the
/// source holds, or the generous estimate.
struct room_t {
    TRANS_CODE::sizing_t sizing = TRANS_CODE::sizing_t::estimate;
    // When set, this overrides the sizing.
    std::optional<std::size_t> extra;

    // Left implicit so that a plain sizing_t can be passed to write_into.
    room_t(TRANS_CODE::sizing_t sizing) : sizing(sizing) {}
    static room_t beyond_length(std::size_t extra) {
        room_t room(TRANS_CODE::sizing_t::estimate);
        room.extra = extra;
        return room;
    }
};

/// A conversion into a writer: size the destination, convert into it, then commit or discard.
template <class Char, class Convert>
TRANS_CODE::result_t write_into(TRANS_CODE::Writer<Char>& writer, std::size_t length, room_t room, Convert convert) {
    TRANS_CODE::result_t result;
    try {
        // The ways to size, for a text of 5: with an extra of 10 it asks for 15, by the estimate
        // for 30, and by counting 5 characters for 7. The last runs the conversion twice, first
        // with an empty field.
        if (length > largest_length) {
            result = {0, E_INVALIDARG};
        } else if (room.extra) {
            result = {length + *room.extra};
        } else if (room.sizing == TRANS_CODE::sizing_t::estimate) {
            result = {estimate_for(length)};
        } else if (result = convert(std::span<Char>()); SUCCEEDED(result.status)) {
            result.count += 2;
        }
        // Catches a refused length and a failed counting pass before the writer is asked for a
        // buffer.
        if (FAILED(result.status)) {
            writer.Discard();
            return {0, result.status};
        }
        const text_buffer_t<Char> buffer = writer.GetBuffer(result.count);
        // Data and capacity must be both there or both missing. Null data with a capacity would be
        // written through, and data without a capacity would be taken for a counting run. With
        // neither, the conversion only counts, and Commit receives the length alone.
        if ((buffer.data == nullptr) != (buffer.capacity == 0)) {
            result = {0, E_INVALIDARG};
        } else {
            // The capacity that the writer really gave is what counts. If it is too small for the
            // text and its NUL, the conversion fails and the writer is told to discard.
            result = convert(std::span<Char>(buffer.data, buffer.capacity));
        }
        if (SUCCEEDED(result.status)) {
            writer.Commit(result.count);
            return result;
        }
    } catch (const std::exception& exception) {
        // An exception from the writer or the conversion becomes a status, and control goes on to
        // Discard, so the writer learns of the failure and the caller sees no throw from that
        // step.
        result = {0, HResultFromException(exception)};
    } catch (...) {
        result = {0, E_FAIL};
    }
    writer.Discard();
    return {0, result.status};
}

/// A conversion into a work buffer of the generous size. The empty text after a failure.
template <class Char, class Convert>
work_text_t<Char> work_into(std::size_t length, Convert convert) {
    // Static, because the result points at it after this function has returned.
    static constexpr Char empty[1] = {};
    if (length > largest_length) {
        return {empty, 0, E_INVALIDARG};
    }
    text_buffer_t<Char> buffer;
    if constexpr (std::is_same_v<Char, char16_t>) {
        buffer = GetWorkStringBuffer(estimate_for(length));
    } else if constexpr (std::is_same_v<Char, char8_t>) {
        buffer = GetWorkUtf8Buffer(estimate_for(length));
    } else {
        buffer = GetWorkNarrowBuffer(estimate_for(length));
    }
    TRANS_CODE::result_t result;
    try {
        result = convert(std::span<Char>(buffer.data, buffer.capacity));
    } catch (const std::exception& exception) {
        result = {0, HResultFromException(exception)};
    }
    if (FAILED(result.status)) {
        return {empty, 0, result.status};
    }
    // The result points into the work buffer and owns nothing. Whoever needs the text for longer
    // has to copy it, as wide_to_utf8 does.
    return {buffer.data, result.count, result.status};
}

// A string_view must not be built from a null pointer, so null counts as the empty text.
std::string_view c_text(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

// Only for characters of one byte: the size is passed on unchanged, which would be wrong for
// char16_t.
template <class Char>
std::string_view as_bytes(std::basic_string_view<Char> text) {
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// Used for the text of an exception only. char16_t is reported as wchar_t.
template <class Char>
constexpr std::string_view type_name = std::is_same_v<Char, char>      ? "char"
                                       : std::is_same_v<Char, char8_t> ? "char8_t"
                                                                       : "wchar_t";

// The character type alone tells the encoding: char8_t is UTF-8, and char is in the thread code
// page.
template <class Char>
constexpr os::code_page_t code_page_of = std::is_same_v<Char, char8_t> ? CP_UTF8 : CP_THREAD_ACP;

/// One of the six conversions between the kinds of text, sized exactly.
template <class To, class From>
void cast_into(std::basic_string_view<From> text, TRANS_CODE::Writer<To>& writer) {
    using TRANS_CODE::sizing_t;
    // The branches go by the pair of types, and the last one is left with char8_t to char. A
    // char8_t target needs the Writer8 adapter here, as wide_writer_convert takes a writer of
    // char. The statuses are dropped, so a caller sees a failure only in what the writer leaves
    // behind after Discard.
    if constexpr (std::is_same_v<From, char16_t> && std::is_same_v<To, char8_t>) {
        TRANS_CODE::Writer8 bytes(writer);
        (void)TRANS_CODE::wide_writer_convert(CP_UTF8, text, bytes, sizing_t::exact);
    } else if constexpr (std::is_same_v<From, char16_t>) {
        (void)TRANS_CODE::wide_writer_convert(CP_THREAD_ACP, text, writer, sizing_t::exact);
    } else if constexpr (std::is_same_v<To, char16_t>) {
        (void)TRANS_CODE::codepage_writer_convert(code_page_of<From>, as_bytes(text), writer, sizing_t::exact);
    } else if constexpr (std::is_same_v<To, char8_t>) {
        (void)TRANS_CODE::codepage_to_utf8_writer(CP_THREAD_ACP, as_bytes(text), writer);
    } else {
        (void)TRANS_CODE::codepage_to_codepage_writer(CP_UTF8, CP_THREAD_ACP, as_bytes(text), writer);
    }
}

template <class To, class From>
std::basic_string<To> cast_text(std::basic_string_view<From> text) {
    std::basic_string<To> cast;
    TRANS_CODE::StringWriter<To> to_string(cast);
    cast_into(text, to_string);
    return cast;
}

} // namespace

namespace TRANS_CODE {

result_t MultiByteToWide(os::code_page_t code_page, std::string_view text, std::span<char16_t> field) {
    if (text.size() > largest_length) {
        return refuse(E_INVALIDARG, field);
    }
    // Success with a count of 0, also when the field is empty and only the length is wanted.
    if (text.empty()) {
        return empty_text(field);
    }
    return answer_field(os::decode_into(code_page, text, field), field);
}

result_t Utf8ToWide(std::string_view text, std::span<char16_t> field) {
    return MultiByteToWide(CP_UTF8, text, field);
}

result_t WideToMultiByte(os::code_page_t code_page, std::u16string_view text, std::span<char> field) {
    if (text.size() > largest_length) {
        return refuse(E_INVALIDARG, field);
    }
    if (text.empty()) {
        return empty_text(field);
    }
    return answer_field(os::encode_into(code_page, text, field), field);
}

result_t MultiByteToMultiByte(os::code_page_t from, os::code_page_t to, std::string_view text, std::span<char> field) {
    if (text.size() > largest_length) {
        return refuse(E_INVALIDARG, field);
    }
    // Resolved first, so that a symbolic code page and the number it stands for count as equal.
    // The bytes are then copied as they are, without a check that they are valid in that code
    // page.
    if (ResolveCodePage(from) == ResolveCodePage(to)) {
        return copy_field(text, field);
    }
    std::u16string& scratch = scratch_for(text.size());
    // The whole scratch is the field, and its size is at least the estimate for this text. An
    // empty outer field changes nothing here: the first step still converts in full, and only the
    // second one counts.
    const result_t wide = MultiByteToWide(from, text, scratch);
    if (FAILED(wide.status)) {
        return refuse(wide.status, field);
    }
    // The scratch is longer than the text, so it is cut to the converted length; otherwise
    // leftovers of earlier conversions would follow.
    return WideToMultiByte(to, std::u16string_view(scratch).substr(0, wide.count), field);
}

result_t codepage_writer_convert(os::code_page_t code_page, std::string_view text, Writer<char16_t>& writer,
                                 sizing_t sizing) {
    return write_into(writer, text.size(), sizing,
                      [&](std::span<char16_t> field) { return MultiByteToWide(code_page, text, field); });
}

result_t utf8_writer_convert(std::string_view text, Writer<char16_t>& writer, sizing_t sizing) {
    return codepage_writer_convert(CP_UTF8, text, writer, sizing);
}

result_t wide_writer_convert(os::code_page_t code_page, std::u16string_view text, Writer<char>& writer,
                             sizing_t sizing) {
    return write_into(writer, text.size(), sizing,
                      [&](std::span<char> field) { return WideToMultiByte(code_page, text, field); });
}

result_t wide_to_utf8_writer(std::u16string_view text, Writer<char8_t>& writer) {
    Writer8 bytes(writer);
    return wide_writer_convert(CP_UTF8, text, bytes, sizing_t::estimate);
}

result_t wide_copy_writer(std::u16string_view text, Writer<char16_t>& writer, sizing_t sizing) {
    return write_into(writer, text.size(), sizing, [&](std::span<char16_t> field) { return copy_field(text, field); });
}

result_t codepage_to_codepage_writer(os::code_page_t from, os::code_page_t to, std::string_view text,
                                     Writer<char>& writer) {
    // Without a change of code page the result is as long as the source, so its length and a few
    // characters more suffice and no counting pass is needed.
    if (ResolveCodePage(from) == ResolveCodePage(to)) {
        constexpr std::size_t copy_extra = 10;
        return write_into(writer, text.size(), room_t::beyond_length(copy_extra),
                          [&](std::span<char> field) { return MultiByteToMultiByte(from, to, text, field); });
    }
    result_t wide;
    try {
        std::u16string& scratch = scratch_for(text.size());
        StringWriter<char16_t> to_scratch(scratch);
        // Here the scratch is filled through a writer and passed on whole in the second step, so
        // this relies on Commit leaving the string at the converted length. The second step does
        // not use the scratch itself; if it did, it would overwrite its own source.
        wide = codepage_writer_convert(from, text, to_scratch, sizing_t::exact);
        if (SUCCEEDED(wide.status)) {
            // The second step commits or discards the writer itself. The Discard below serves only
            // a failure before that, when the writer has not been touched.
            return wide_writer_convert(to, scratch, writer, sizing_t::exact);
        }
    } catch (const std::exception& exception) {
        // The scratch text could not grow.
        wide = {0, HResultFromException(exception)};
    }
    writer.Discard();
    return wide;
}

result_t codepage_to_utf8_writer(os::code_page_t from, std::string_view text, Writer<char8_t>& writer) {
    Writer8 bytes(writer);
    return codepage_to_codepage_writer(from, CP_UTF8, text, bytes);
}

} // namespace TRANS_CODE

work_text_t<char> wide_to_codepage_work(os::code_page_t code_page, std::u16string_view text) {
    return work_into<char>(text.size(),
                           [&](std::span<char> field) { return TRANS_CODE::WideToMultiByte(code_page, text, field); });
}

work_text_t<char8_t> wide_to_utf8_work(std::u16string_view text) {
    return work_into<char8_t>(text.size(), [&](std::span<char8_t> field) {
        // Both character types are one byte wide, so the field's size carries over unchanged.
        return TRANS_CODE::WideToMultiByte(CP_UTF8, text,
                                           std::span<char>(reinterpret_cast<char*>(field.data()), field.size()));
    });
}

work_text_t<char16_t> wide_copy_work(std::u16string_view text) {
    return work_into<char16_t>(text.size(), [&](std::span<char16_t> field) { return copy_field(text, field); });
}

work_text_t<char> codepage_to_codepage_work(os::code_page_t from, os::code_page_t to, std::string_view text) {
    return work_into<char>(
        text.size(), [&](std::span<char> field) { return TRANS_CODE::MultiByteToMultiByte(from, to, text, field); });
}

work_text_t<char16_t> cp_to_wide_work(os::code_page_t code_page, std::string_view text) {
    return work_into<char16_t>(
        text.size(), [&](std::span<char16_t> field) { return TRANS_CODE::MultiByteToWide(code_page, text, field); });
}

// Only the pointer is returned, so a null text, an empty text and a failed conversion look alike
// to the caller.
const char16_t* utf8_to_wide_work(const char* text) {
    return cp_to_wide_work(CP_UTF8, c_text(text)).text;
}

const char16_t* acp_string_to_wide_work(const std::string& text) {
    return cp_to_wide_work(CP_THREAD_ACP, text).text;
}

std::size_t narrow_to_wide_work(os::code_page_t code_page, std::span<char16_t, file_name_capacity> output,
                                const char* text) {
    return narrow_to_wide_work(code_page, output, c_text(text));
}

std::size_t narrow_to_wide_work(os::code_page_t code_page, std::span<char16_t, file_name_capacity> output,
                                std::string_view text) {
    // A text that does not fit with its NUL is not cut short: the output becomes empty and the
    // count is 0, the same as for an empty text.
    return TRANS_CODE::MultiByteToWide(code_page, text, output).count;
}

std::string convert_code_page(os::code_page_t from, os::code_page_t to, std::string_view text) {
    std::string converted;
    TRANS_CODE::StringWriter<char> to_string(converted);
    (void)TRANS_CODE::codepage_to_codepage_writer(from, to, text, to_string);
    return converted;
}

std::u16string utf8_to_wide(std::string_view text) {
    // The bytes are relabelled as char8_t because cast_into chooses the code page by type. As
    // plain char, the same bytes would be read in the thread code page.
    return cast_text<char16_t, char8_t>(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::u16string acp_to_wide(std::string_view text) {
    return cast_text<char16_t, char>(text);
}

// Converted in a work buffer, which needs no counting pass, then copied once.
std::string wide_to_utf8(std::u16string_view text) {
    return std::string(wide_to_codepage_work(CP_UTF8, text).view());
}

std::string wide_to_acp(std::u16string_view text) {
    return std::string(wide_to_codepage_work(CP_THREAD_ACP, text).view());
}

template <class To, class From>
velmora::basic_string_t<To> string_cast_t<To, From>::operator()(std::basic_string_view<From> text) const {
    // This operator returns a bare string with no status, so too long a text is reported by a
    // throw, unlike in the functions above, which answer E_INVALIDARG. Other failures are not
    // thrown here, as cast_into drops its statuses.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error(
            os::format("string_cast_t<%s,%s>::work_t<R> length limit is std::numeric_limits<int>::max().",
                       type_name<To>, type_name<From>));
    }
    velmora::basic_string_t<To> cast;
    velmora::string_detail::TStringWriter<To> to_string(cast);
    cast_into(text, to_string);
    return cast;
}

// The operator is defined in this source file, so other files can link only to the pairs listed
// here. A new pair needs a line here and a fitting branch in cast_into.
template struct string_cast_t<char16_t, char>;
template struct string_cast_t<char16_t, char8_t>;
template struct string_cast_t<char, char16_t>;
template struct string_cast_t<char8_t, char16_t>;
template struct string_cast_t<char8_t, char>;
template struct string_cast_t<char, char8_t>;

velmora::wstring_t u8_to_wide(std::u8string_view text) {
    return string_cast_t<char16_t, char8_t>()(text);
}

velmora::wstring_t narrow_to_wide(std::string_view text) {
    return string_cast_t<char16_t, char>()(text);
}

velmora::string_t u8_to_narrow(std::u8string_view text) {
    return string_cast_t<char, char8_t>()(text);
}

velmora::u8string_t narrow_to_u8(std::string_view text) {
    return string_cast_t<char8_t, char>()(text);
}

velmora::u8string_t wstring_to_u8(std::u16string_view text) {
    return string_cast_t<char8_t, char16_t>()(text);
}

// Names its code page outright, so unlike narrow_to_u8 the result does not depend on the thread's
// setting.
std::u8string sjis_to_u8string(std::string_view text) {
    std::u8string utf8;
    TRANS_CODE::StringWriter<char8_t> to_string(utf8);
    (void)TRANS_CODE::codepage_to_utf8_writer(os::shift_jis, text, to_string);
    return utf8;
}
