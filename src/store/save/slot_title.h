#pragma once

#include <string>
#include <string_view>

namespace velmora::data {

/// Of each "{base/reading}" only the base.
[[nodiscard]] std::u16string strip_ruby(std::u16string_view text);
/// Without anything in square brackets.
[[nodiscard]] std::u16string strip_colour_tags(std::u16string_view text);

/// A title or a page's text as one plain line.
[[nodiscard]] std::u16string slot_title_text(std::u16string_view title);

} // namespace velmora::data
