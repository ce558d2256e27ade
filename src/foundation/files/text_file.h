#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The text of a loose or packed file. A byte-order mark (UTF-7, UTF-8, UTF-16) decides the encoding. Without one, the
/// default code page does; or, when a pattern is given, the number that its first group finds in the first line.
/// A missing or undecodable file is logged and gives the empty text.
[[nodiscard]] std::u16string LoadTextFile(std::u16string_view path, std::uint32_t default_code_page,
                                          std::string_view first_line_pattern = {});
