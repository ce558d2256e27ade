#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

/// The code point at the position, which then moves past it. A lone surrogate is a code point of its own.
char32_t next_code_point(std::u16string_view text, std::size_t& position);
void append_code_point(std::u16string& text, char32_t code_point);

/// Where each grapheme cluster of the text ends, in order; nothing when the break rules cannot be loaded.
[[nodiscard]] std::optional<std::vector<int>> grapheme_ends(std::u16string_view text);
[[nodiscard]] std::optional<std::vector<int>> grapheme_ends_utf8(std::string_view text);

/// Where a line may begin again inside the text, in order and ending with its length: the line breaking rules of the
/// language (a tag such as "ja-JP" or "en"). Japanese keeps its phrases whole. Nothing when the rules cannot be
/// loaded.
[[nodiscard]] std::optional<std::vector<int>> line_break_positions(std::u16string_view text, std::string_view language);

enum class char_class_t { lower, upper, title, digit, alpha, alnum, xdigit, punct, graph, blank, space, cntrl, print };

[[nodiscard]] bool is_in_class(char32_t code_point, char_class_t char_class);

// Case goes one character for one, and is the same in every language.
[[nodiscard]] char32_t to_upper(char32_t code_point);
[[nodiscard]] char32_t to_lower(char32_t code_point);
[[nodiscard]] std::u16string to_upper(std::u16string_view text);
[[nodiscard]] std::u16string to_lower(std::u16string_view text);

/// Below, at or above zero, as the lower-cased texts compare unit by unit.
[[nodiscard]] int compare_ignoring_case(std::u16string_view a, std::u16string_view b);
[[nodiscard]] bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);

} // namespace os
