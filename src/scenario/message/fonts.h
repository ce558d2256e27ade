#pragma once

#include "device/text/font.h"
#include "platform/font/log_font.h"

#include <cstdint>

// The sizes and fonts of message text.
namespace scenario {

using text_style_t = font::description_t;

/// Of the default font, in pixels. It is also the width of a full-width character, and the unit of the layout.
[[nodiscard]] std::int32_t message_font_size();
[[nodiscard]] std::int32_t message_line_height();
/// For text of another size: the gap between its lines is the same.
[[nodiscard]] std::int32_t line_height_for(std::int32_t font_size);

/// The player's message font at that size.
[[nodiscard]] text_style_t default_text_style();
/// Whether the two look alike. A height of 0 stands for the default size.
[[nodiscard]] bool SameStyle(const text_style_t& style, const text_style_t& other);

/// Null when it cannot be made.
[[nodiscard]] font_ptr FontForStyle(text_style_t style);
/// The small font for readings above the text.
[[nodiscard]] font_ptr make_ruby_font();

// The cache holds the fonts of back-log pages in styles of their own.

/// Null when it holds none of this style.
[[nodiscard]] font_ptr FindCachedFont(const text_style_t& style);
void AddCachedFont(text_style_t style, font_ptr font);
/// Keeps the four that were last used.
void TrimFontCache();
void ReleaseFontCache();

} // namespace scenario
