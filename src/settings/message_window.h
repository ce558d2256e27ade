#pragma once

#include "platform/font/log_font.h"

#include <cstdint>

/// The colour and the font of the scenario's message window.
namespace settings {

struct hsv_t {
    std::int32_t hue = 0; ///< 0 to 359; the others 0 to 255.
    std::int32_t saturation = 0;
    std::int32_t value = 0;
    std::int32_t alpha = 0;

    friend constexpr bool operator==(const hsv_t&, const hsv_t&) = default;
};

/// One colour in both forms. Neither conversion is exact, so both are kept and stored.
struct window_color_t {
    std::uint32_t argb = 0x99FFFFFF;
    hsv_t hsv{.value = 255, .alpha = 0x99};
};

/// A hue out of range wraps round, and the other parts are clamped.
[[nodiscard]] std::uint32_t HsvToArgb(const hsv_t& color);
[[nodiscard]] hsv_t ArgbToHsv(std::uint32_t argb);

[[nodiscard]] const window_color_t& window_color();
void set_window_color(const hsv_t& color);
void load_window_color();
/// The default colour creates no values.
void store_window_color();
/// Deletes the stored colour and goes back to the default.
void restore_default_window_color();

/// Without a height.
[[nodiscard]] const font::description_t& message_font();
/// Takes the stored choice, else the language's message font.
void load_message_font();
/// Stores a choice and takes it. The language's own face and weight count as no choice.
void store_message_font(font::log_font_t chosen);
/// Deletes the stored choice and takes the language's font.
void restore_default_message_font();

void reset_message_window();

} // namespace settings
