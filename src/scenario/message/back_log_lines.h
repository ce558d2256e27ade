#pragma once

#include <string>
#include <string_view>
#include <vector>

// Fitting free text into an entry of the back-log. `blanks` are the language's blank characters.
namespace scenario {

/// The lines of a message, without its icons and empty lines; one empty line for the empty message.
[[nodiscard]] std::vector<std::u16string> split_log_lines(std::u16string_view message);

/// More than three lines lose the blank ones, and are then joined before and after the longest, if need be.
[[nodiscard]] std::vector<std::u16string> condense_log_lines(std::vector<std::u16string> lines,
                                                             std::u16string_view blanks);

/// The line, so that it does not go on in a colour that the one before has left open.
[[nodiscard]] std::u16string line_after(std::u16string_view previous, std::u16string_view line);

} // namespace scenario
