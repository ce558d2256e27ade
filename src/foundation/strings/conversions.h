#pragma once

#include "foundation/strings/counted_string.h"
#include "platform/os/code_page.h"
#include "platform/os/result.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Conversions between wide text (char16_t), UTF-8 (char8_t) and narrow text in the thread code page (char).
// A conversion that fails gives the empty text. For standard strings there is platform/os/code_page.h.

[[nodiscard]] inline os::code_page_t ResolveCodePage(os::code_page_t code_page) {
    return os::resolve_code_page(code_page);
}

/// Conversions into a fixed field, which gets a NUL after the text. A text that does not fit leaves the field empty.
/// An empty span asks only for the count.
namespace TRANS_CODE {

struct result_t {
    std::size_t count = 0; ///< without the NUL
    HRESULT status = S_OK;

    bool operator==(const result_t&) const = default;
};

result_t MultiByteToWide(os::code_page_t code_page, std::string_view text, std::span<char16_t> field);
result_t Utf8ToWide(std::string_view text, std::span<char16_t> field);
result_t WideToMultiByte(os::code_page_t code_page, std::u16string_view text, std::span<char> field);
result_t MultiByteToMultiByte(os::code_page_t from, os::code_page_t to, std::string_view text, std::span<char> field);

} // namespace TRANS_CODE

/// Within one code page the bytes are copied unchecked.
[[nodiscard]] std::string convert_code_page(os::code_page_t from, os::code_page_t to, std::string_view text);

/// The six conversions between the three kinds of text, into a counted string.
/// Throws std::length_error for a text longer than the largest int.
template <class To, class From>
struct string_cast_t {
    [[nodiscard]] velmora::basic_string_t<To> operator()(std::basic_string_view<From> text) const;
};

[[nodiscard]] velmora::wstring_t u8_to_wide(std::u8string_view text);
[[nodiscard]] velmora::wstring_t narrow_to_wide(std::string_view text);
[[nodiscard]] velmora::string_t u8_to_narrow(std::u8string_view text);
[[nodiscard]] velmora::u8string_t narrow_to_u8(std::string_view text);
[[nodiscard]] velmora::u8string_t wstring_to_u8(std::u16string_view text);

[[nodiscard]] inline std::u16string utf8_to_wide(std::string_view text) {
    return os::from_utf8(text);
}

[[nodiscard]] inline std::u16string acp_to_wide(std::string_view text) {
    return os::to_wide(text);
}

[[nodiscard]] inline std::string wide_to_utf8(std::u16string_view text) {
    return os::to_utf8(text);
}

[[nodiscard]] inline std::string wide_to_acp(std::u16string_view text) {
    return os::to_narrow(text);
}

[[nodiscard]] std::u8string sjis_to_u8string(std::string_view text);
