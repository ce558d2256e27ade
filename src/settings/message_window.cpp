/*
 * Keeps the message window's current colour and font, and moves them between memory and the
 * registry. The colour is held as ARGB and as HSV; when it is loaded the HSV form comes first and
 * the ARGB is worked out from it, with the stored ARGB as the second choice. A font choice passes
 * through one function, which also decides how its text is laid out and falls back to the first
 * entry of the language's font set. The setter for the colour changes memory only, while storing a
 * font changes both.
 */
#include "settings/message_window.h"

#include "data/locale/font_sets.h"
#include "foundation/system/registry.h"
#include "settings/options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace settings {
namespace {

constexpr std::u16string_view argb_name = u"WndColor";
constexpr std::u16string_view hsv_name = u"WndColorHSV";
constexpr std::u16string_view font_name = u"MessageFont";

// Hue, saturation, value and alpha, four bytes each.
constexpr std::size_t stored_hsv_size = 16;
constexpr std::int32_t full = 255;
constexpr std::int32_t sector_degrees = 60;
constexpr std::int32_t circle_degrees = 360;

window_color_t current_color;
font::description_t current_font;

hsv_t in_range(const hsv_t& color) {
    // The remainder of a negative number is negative in C++, hence the added circle: -30 becomes
    // 330, and 725 becomes 5.
    return {(color.hue % circle_degrees + circle_degrees) % circle_degrees, std::clamp(color.saturation, 0, full),
            std::clamp(color.value, 0, full), std::clamp(color.alpha, 0, full)};
}

/// How text is laid out in a font that the player chose.
std::uint32_t layout_flags_for(const font::log_font_t& chosen) {
    using font::description_t;
    constexpr std::uint32_t measured = description_t::no_ascii_atlas | description_t::proportional;
    const description_t& standard = message_font_set().front();
    // The tests go in order: another weight than the standard font's is always measured, then a
    // face on the monostep list needs no flag at all. Any other face is measured if the standard
    // font is, and else has its pitch detected.
    if (chosen.weight != standard.font.weight) {
        return measured;
    }
    if (std::ranges::count(monostep_face_list(), chosen.face_name) != 0) {
        return 0;
    }
    return (standard.flags & measured) != 0 ? measured : description_t::detect_pitch;
}

// Needs a font set with at least one entry, for the flags as well as for the fallback.
void take_font(const std::optional<font::log_font_t>& chosen) {
    if (!chosen) {
        current_font = message_font_set().front();
        return;
    }
    current_font = {*chosen, layout_flags_for(*chosen)};
    current_font.font.height = 0;
    current_font.font.width = 0;
}

} // namespace

std::uint32_t HsvToArgb(const hsv_t& color) {
    // Wrapping the hue keeps the sector index below within 0 to 5.
    const auto [hue, saturation, v, alpha] = in_range(color);
    constexpr std::int32_t scale = sector_degrees * full;
    const std::int32_t into_sector = hue % sector_degrees;
    const std::int32_t p = (full - saturation) * v / full;
    // All in integers, multiplied before the division to lose little. Hue 30 at full saturation,
    // value and alpha gives t = (15300 - 30 * 255) * 255 / 15300 = 127, and sector 0 makes that
    // 0xFFFF7F00.
    const std::int32_t q = (scale - into_sector * saturation) * v / scale;
    const std::int32_t t = (scale - (sector_degrees - into_sector) * saturation) * v / scale;
    const std::array<std::int32_t, 3> sectors[] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const auto [red, green, blue] = sectors[hue / sector_degrees];
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
}

hsv_t ArgbToHsv(std::uint32_t argb) {
    const auto byte_at = [argb](int shift) { return static_cast<std::int32_t>(argb >> shift & 0xFF); };
    const std::int32_t red = byte_at(16);
    const std::int32_t green = byte_at(8);
    const std::int32_t blue = byte_at(0);
    const auto [lowest, highest] = std::minmax({red, green, blue});
    const std::int32_t spread = highest - lowest;
    // A grey has no hue, and the division by the spread below would fail. Past this point the
    // highest part is above zero too.
    if (spread == 0) {
        return {.value = highest, .alpha = byte_at(24)};
    }
    // The highest part picks the third of the circle, and the other two give the offset within it.
    // 0xFFFF7F00 gives 127 * 60 / 255 = 29, one degree less than the hue 30 that makes this
    // colour.
    const std::int32_t hue = highest == red     ? (green - blue) * sector_degrees / spread
                             : highest == green ? (blue - red) * sector_degrees / spread + 2 * sector_degrees
                                                : (red - green) * sector_degrees / spread + 4 * sector_degrees;
    // Red as the highest part with more blue than green falls below zero: red 255, green 0 and
    // blue 128 give -30, which is 330.
    return {hue < 0 ? hue + circle_degrees : hue, spread * full / highest, highest, byte_at(24)};
}

const window_color_t& window_color() {
    return current_color;
}

void set_window_color(const hsv_t& color) {
    current_color = {HsvToArgb(color), in_range(color)};
}

void load_window_color() {
    // An HSV value of any other size is passed over in favour of the ARGB. With neither stored,
    // the current colour stays.
    if (const auto stored = RegistryRead(main_section, hsv_name, stored_hsv_size);
        stored && stored->size() == stored_hsv_size) {
        os::byte_reader_t in(*stored);
        set_window_color({in.i32(), in.i32(), in.i32(), in.i32()});
    } else if (const auto stored_argb = RegistryReadDword(main_section, argb_name)) {
        const auto argb = static_cast<std::uint32_t>(*stored_argb);
        current_color = {argb, ArgbToHsv(argb)};
    }
}

void store_window_color() {
    constexpr window_color_t standard;
    RegistryWriteDwordUnlessDefault(main_section, argb_name, static_cast<std::int32_t>(current_color.argb),
                                    static_cast<std::int32_t>(standard.argb));
    // An HSV value that exists must be written even for the default colour, since loading prefers
    // it and would bring the older colour back.
    if (const hsv_t& hsv = current_color.hsv; hsv != standard.hsv || RegistryValue(main_section, hsv_name)) {
        os::byte_writer_t out;
        out.i32(hsv.hue).i32(hsv.saturation).i32(hsv.value).i32(hsv.alpha);
        RegistryWrite(main_section, hsv_name, REG_BINARY, out.view());
    }
}

void restore_default_window_color() {
    current_color = {};
    RegistryDelete(main_section, argb_name);
    RegistryDelete(main_section, hsv_name);
}

const font::description_t& message_font() {
    return current_font;
}

void load_message_font() {
    const std::optional<os::bytes_t> stored = RegistryRead(main_section, font_name, font::log_font_t::stored_size);
    // A value that cannot be decoded counts as no choice.
    take_font(stored ? font::decode_log_font(*stored) : std::nullopt);
}

void store_message_font(font::log_font_t chosen) {
    const font::log_font_t& standard = message_font_set().front().font;
    if (chosen.weight == standard.weight && chosen.face_name == standard.face_name) {
        restore_default_message_font();
        return;
    }
    // Cleared before both steps, so the font in use is the same as the one a later load gives.
    chosen.italic = chosen.underline = chosen.strike_out = false;
    RegistryWrite(main_section, font_name, REG_BINARY, font::encode_log_font(chosen));
    take_font(chosen);
}

void restore_default_message_font() {
    RegistryDelete(main_section, font_name);
    take_font(std::nullopt);
}

// Leaves the registry alone, so the stored choices come back with the next load.
void reset_message_window() {
    current_color = {};
    current_font = {};
}

} // namespace settings
