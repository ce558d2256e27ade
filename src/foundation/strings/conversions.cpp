#include "foundation/strings/conversions.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace {

constexpr HRESULT insufficient_buffer = os::result_from_error(122);

std::optional<std::string> recode(os::code_page_t from, os::code_page_t to, std::string_view text) {
    if (ResolveCodePage(from) == ResolveCodePage(to)) {
        return std::string(text);
    }
    const std::optional<std::u16string> wide = os::decode(from, text);
    return wide ? os::encode(to, *wide) : std::nullopt;
}

template <class Char>
TRANS_CODE::result_t fill_field(const std::optional<std::basic_string<Char>>& text, std::span<Char> field) {
    if (field.empty()) {
        return text ? TRANS_CODE::result_t{text->size()} : TRANS_CODE::result_t{0, E_INVALIDARG};
    }
    if (!text || text->size() >= field.size()) {
        field.front() = Char();
        return {0, text ? insufficient_buffer : E_INVALIDARG};
    }
    *std::ranges::copy(*text, field.begin()).out = Char();
    return {text->size()};
}

template <class Char>
constexpr std::string_view type_name = std::is_same_v<Char, char>      ? "char"
                                       : std::is_same_v<Char, char8_t> ? "char8_t"
                                                                       : "wchar_t";

template <class Char>
constexpr os::code_page_t code_page_of = std::is_same_v<Char, char8_t> ? CP_UTF8 : CP_THREAD_ACP;

template <class To, class From>
auto cast_text(std::basic_string_view<From> text) {
    if constexpr (std::is_same_v<From, char16_t>) {
        return os::to_narrow(text, code_page_of<To>);
    } else {
        const std::string_view bytes(reinterpret_cast<const char*>(text.data()), text.size());
        if constexpr (std::is_same_v<To, char16_t>) {
            return os::to_wide(bytes, code_page_of<From>);
        } else {
            return convert_code_page(code_page_of<From>, code_page_of<To>, bytes);
        }
    }
}

} // namespace

namespace TRANS_CODE {

result_t MultiByteToWide(os::code_page_t code_page, std::string_view text, std::span<char16_t> field) {
    return fill_field(os::decode(code_page, text), field);
}

result_t Utf8ToWide(std::string_view text, std::span<char16_t> field) {
    return MultiByteToWide(CP_UTF8, text, field);
}

result_t WideToMultiByte(os::code_page_t code_page, std::u16string_view text, std::span<char> field) {
    return fill_field(os::encode(code_page, text), field);
}

result_t MultiByteToMultiByte(os::code_page_t from, os::code_page_t to, std::string_view text, std::span<char> field) {
    return fill_field(recode(from, to, text), field);
}

} // namespace TRANS_CODE

std::string convert_code_page(os::code_page_t from, os::code_page_t to, std::string_view text) {
    return recode(from, to, text).value_or(std::string());
}

template <class To, class From>
velmora::basic_string_t<To> string_cast_t<To, From>::operator()(std::basic_string_view<From> text) const {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error(
            os::format("string_cast_t<%s,%s>::work_t<R> length limit is std::numeric_limits<int>::max().",
                       type_name<To>, type_name<From>));
    }
    const auto cast = cast_text<To>(text);
    return std::basic_string<To>(cast.begin(), cast.end());
}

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

std::u8string sjis_to_u8string(std::string_view text) {
    return os::to_u8string(convert_code_page(os::shift_jis, CP_UTF8, text));
}
