#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scenario {

// The script variables that a choice answers in.
inline constexpr std::string_view result_variable = "Result";
inline constexpr std::string_view code_variable = "Code";

/// Those two as text: 0 and 1 signed, 2 and 3 unsigned, 4 and 5 as reals. Any other kind is logged, and empty.
[[nodiscard]] std::u16string GetGlobalWord(std::int32_t kind);
/// Replaces each '#' and the number after it, 0 if there is none, by that word.
[[nodiscard]] std::u16string expand_global_words(std::u16string_view text);

} // namespace scenario
