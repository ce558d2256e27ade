#pragma once

#include "platform/dialog/control.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace dialog {

/// In the order of the localisation's dialog languages.
enum class language_t { english, japanese, simplified_chinese, traditional_chinese };

/// What all dialogs and menus share. Assign `{}` to reset it.
struct appearance_t {
    /// Picks the font, and the words on the standard buttons.
    language_t language = language_t::english;
    /// How long the pointer rests on a control before its tooltip shows; nothing switches tooltips off. Unset, it is
    /// half a second.
    std::function<std::optional<std::chrono::milliseconds>()> tooltip_delay;
    std::shared_ptr<const image_t> window_icon;
};

[[nodiscard]] appearance_t& appearance();

enum class word_t { ok, cancel, yes, no, font, font_style, font_sample };

/// In the dialogs' language.
[[nodiscard]] std::u16string_view word(word_t which);

/// The font of dialogs and menus.
[[nodiscard]] font::log_font_t standard_font();

/// How much larger than usual dialogs and menus are drawn, for a monitor with very many pixels.
[[nodiscard]] float ui_scale();

} // namespace dialog
