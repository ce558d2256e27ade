#pragma once

#include "platform/font/log_font.h"

#include <functional>
#include <optional>
#include <string_view>

namespace dialog {

/// What a responder sees of the font chooser: the dialog's id and its two lists.
inline constexpr int font_chooser_id = 1543;
inline constexpr int font_family_list_id = 1136;
inline constexpr int font_style_list_id = 1137;

/// Offers the installed families that can write the character set of `initial`, with those of their styles that
/// `offers_style` accepts by name. The result differs from `initial` in face, weight and slant; nothing when cancelled.
[[nodiscard]] std::optional<font::log_font_t>
choose_font(const font::log_font_t& initial, const std::function<bool(std::u16string_view)>& offers_style = {});

} // namespace dialog
