#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// A key's display name, as the input device gives it, the way that it stands in a line of text: a language that does
/// not divide its words by spaces gets it without any.
[[nodiscard]] std::u16string format_text_line(std::u16string_view key_name);

} // namespace velmora
