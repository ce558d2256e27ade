#pragma once

#include "platform/os/code_page.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

/// printf for narrow and wide formats, safe for formats that come from content files and scripts.
///
/// Every argument carries its type, so no format can read what is not there:
///  - %s and %S both take any text, and %c and %C any character. Narrow text (char) is in the thread code page,
///    char8_t text is UTF-8, and each is converted to the format's own kind.
///  - Integers are 32 bits wide, also under l and I32. They are 64 bits under ll, I64, I, z, j and t.
///  - An argument of the wrong kind is printed as what it is: a number for %s, a text for %d.
///  - A conversion that is not known (%n is one), or has no argument left, is printed as it stands.
namespace os {

/// One argument. It refers to a text and does not copy it.
class format_arg_t {
public:
    using value_t = std::variant<std::int64_t, std::uint64_t, double, char, std::string_view, std::u8string_view,
                                 std::u16string_view>;

    template <std::integral T>
    format_arg_t(T number) : value_(std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>{number}) {}

    template <class T>
    requires std::is_enum_v<T> format_arg_t(T number) : format_arg_t(static_cast<std::underlying_type_t<T>>(number)) {}

    template <std::floating_point T>
    format_arg_t(T number) : value_(static_cast<double>(number)) {}

    template <class T>
    requires std::is_class_v<T> && std::convertible_to<const T&, std::string_view> format_arg_t(const T& text)
        : value_(std::string_view(text)) {}

    template <class T>
    requires std::is_class_v<T> && std::convertible_to<const T&, std::u8string_view> format_arg_t(const T& text)
        : value_(std::u8string_view(text)) {}

    template <class T>
    requires std::is_class_v<T> && std::convertible_to<const T&, std::u16string_view> format_arg_t(const T& text)
        : value_(std::u16string_view(text)) {}

    format_arg_t(char character) : value_(character) {}
    format_arg_t(const char* text) : value_(std::string_view(text ? text : "(null)")) {}
    format_arg_t(const char8_t* text) : value_(std::u8string_view(text ? text : u8"(null)")) {}
    format_arg_t(const char16_t* text) : value_(std::u16string_view(text ? text : u"(null)")) {}
    format_arg_t(const void* address) : value_(std::uint64_t{reinterpret_cast<std::uintptr_t>(address)}) {}
    format_arg_t(const wchar_t*) = delete;

    [[nodiscard]] const value_t& value() const { return value_; }

private:
    value_t value_;
};

using format_args_t = std::span<const format_arg_t>;

/// An argument list for vformat(), to be used within the expression that makes it.
template <class... Args>
[[nodiscard]] std::array<format_arg_t, sizeof...(Args)> make_format_args(const Args&... args) {
    return {format_arg_t(args)...};
}

[[nodiscard]] std::u16string vformat(std::u16string_view format, format_args_t args);
/// Narrow arguments are copied as they are; the others are converted to the code page.
[[nodiscard]] std::string vformat(std::string_view format, format_args_t args, code_page_t code_page = CP_THREAD_ACP);

template <class... Args>
[[nodiscard]] std::u16string format(std::u16string_view format, const Args&... args) {
    return vformat(format, os::make_format_args(args...));
}

template <class... Args>
[[nodiscard]] std::string format(std::string_view format, const Args&... args) {
    return vformat(format, os::make_format_args(args...));
}

/// For a narrow format and narrow arguments that hold UTF-8.
template <class... Args>
[[nodiscard]] std::string format_utf8(std::string_view format, const Args&... args) {
    return vformat(format, os::make_format_args(args...), CP_UTF8);
}

} // namespace os
