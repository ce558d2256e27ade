#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Code pages go by their Windows numbers, which localisation files store.
inline constexpr std::uint32_t CP_ACP = 0;
inline constexpr std::uint32_t CP_OEMCP = 1;
inline constexpr std::uint32_t CP_MACCP = 2;
inline constexpr std::uint32_t CP_THREAD_ACP = 3;
inline constexpr std::uint32_t CP_SYMBOL = 42;
inline constexpr std::uint32_t CP_UTF8 = 65001;

namespace os {

using code_page_t = std::uint32_t;

inline constexpr code_page_t shift_jis = 932;
inline constexpr code_page_t us_ascii = 20127;
/// What CP_ACP stands for, whatever the user's locale is.
inline constexpr code_page_t ansi_code_page = shift_jis;

/// The code page of narrow ("ANSI") text, CP_THREAD_ACP: the current language's, and the same on every thread.
[[nodiscard]] code_page_t thread_code_page();
/// CP_ACP, or a code page that is not known, puts ansi_code_page back.
void set_thread_code_page(code_page_t code_page);

/// The real code page behind CP_ACP, CP_THREAD_ACP and their like. Any other number stands for itself.
[[nodiscard]] code_page_t resolve_code_page(code_page_t code_page);

// Bad bytes become a replacement character, and a character that the target lacks becomes '?'. NULs are kept.
// These two give nothing only for a code page that is not known.
[[nodiscard]] std::optional<std::u16string> decode(code_page_t code_page, std::string_view text);
[[nodiscard]] std::optional<std::string> encode(code_page_t code_page, std::u16string_view text);

/// As decode() and encode(), into a caller's field and without allocating: the length of the whole text, which is
/// in the field when it is shorter than that. An empty field asks only for the length.
[[nodiscard]] std::optional<std::size_t> decode_into(code_page_t code_page, std::string_view text,
                                                     std::span<char16_t> field);
[[nodiscard]] std::optional<std::size_t> encode_into(code_page_t code_page, std::u16string_view text,
                                                     std::span<char> field);

/// As decode() and encode(), with the empty text for a code page that is not known.
[[nodiscard]] std::u16string to_wide(std::string_view text, code_page_t code_page = CP_THREAD_ACP);
[[nodiscard]] std::string to_narrow(std::u16string_view text, code_page_t code_page = CP_THREAD_ACP);

[[nodiscard]] std::u16string from_utf8(std::string_view text);
[[nodiscard]] std::string to_utf8(std::u16string_view text);

/// Whether the byte opens a two-byte character, whose second byte may look like ASCII.
[[nodiscard]] bool is_lead_byte(char byte, code_page_t code_page = CP_THREAD_ACP);

// The same UTF-8 bytes under the other character type.
[[nodiscard]] inline std::string_view as_chars(std::u8string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

[[nodiscard]] inline std::u8string to_u8string(std::string_view utf8) {
    return {utf8.begin(), utf8.end()};
}

[[nodiscard]] inline std::u16string from_utf8(std::u8string_view text) {
    return from_utf8(as_chars(text));
}

} // namespace os
