#pragma once

#include <cstdint>

/// The look of dialogs and menus. For use inside this folder.
namespace dialog::theme {

inline constexpr float pixels_per_unit = 2;

/// An opaque 0xRRGGBB in the byte order that the drawing lists use.
[[nodiscard]] constexpr std::uint32_t colour(std::uint32_t rgb) {
    return 0xFF000000 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

inline constexpr std::uint32_t background = colour(0xF5F6F8);
inline constexpr std::uint32_t field = colour(0xFFFFFF);
inline constexpr std::uint32_t text = colour(0x1C1E22);
inline constexpr std::uint32_t faded_text = colour(0x989DA6);
inline constexpr std::uint32_t line = colour(0xD6D9DF);
inline constexpr std::uint32_t border = colour(0xA9AFB9);
inline constexpr std::uint32_t accent = colour(0x2563C9);
inline constexpr std::uint32_t hover = colour(0xE6EEFB);
inline constexpr std::uint32_t pressed = colour(0xCBDCF7);
inline constexpr std::uint32_t tooltip = colour(0xFFFDEB);
inline constexpr std::uint32_t warning = colour(0xE39B12);
inline constexpr std::uint32_t error = colour(0xD23B35);
inline constexpr std::uint32_t shadow = 0x30000000;

} // namespace dialog::theme
