/*
 * Places a text in its cell and draws it, with an outline beneath if one is asked for.
 * DrawMenuText gets the scale and offset from the cache, which measures the text and calls
 * fit_text only when something in its key or the text has changed. The outline is the same text
 * drawn at eight small offsets, with an alpha derived from the text's.
 */
#include "ui/menu2/text/menu_text.h"

#include "data/locale/localize_info.h"
#include "data/locale/messages.h"
#include "device/text/font.h"
#include "platform/math/convert.h"
#include "platform/os/unicode.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace menu2 {
namespace {

// The two messages are read as parallel lists: a character found at an index of the first is
// replaced by the one at the same index of the second.
constexpr std::int32_t wide_stops_message = 227;
constexpr std::int32_t narrow_stops_message = 228;

/// For a font of this height; they grow with it.
constexpr float outline_font_height = 24;
// Eight points around the text, each about one unit away (0.92² + 0.38² is about 0.99). At a font
// height of 36 they are scaled by 36 / 24, so 0.92 becomes 1.38.
constexpr std::array<math::vec2_t, 8> outline_offsets{{{-0.92f, -0.38f},
                                                       {0.92f, -0.38f},
                                                       {-0.92f, 0.38f},
                                                       {0.92f, 0.38f},
                                                       {-0.38f, -0.92f},
                                                       {0.38f, -0.92f},
                                                       {-0.38f, 0.92f},
                                                       {0.38f, 0.92f}}};

/// What a text that is shrunk to fit leaves free of its cell's width.
constexpr float shrink_margin = 2;

std::uint32_t flags_for(const D3DFont& font, std::uint32_t mode) {
    return font.style.flags | ((mode & text_mode::no_tags) != 0 ? text_flags::no_tags : 0);
}

math::vec2_t measure(const D3DFont& font, std::u16string_view text, std::uint32_t mode) {
    const bool narrow_ending = GetLocalizeInfo().halfwidth && (font.style.flags & text_flags::offset_icons) != 0;
    // The narrowed copy serves only the measuring; the text is drawn as it was given. The
    // temporary string lives until the end of this statement, so the view must not be kept beyond
    // it.
    const math::extent_t extent =
        font.GetTextExtent(narrow_ending ? std::u16string_view(with_narrow_ending(text)) : text,
                           flags_for(font, mode) | text_flags::measure_icons, nullptr, font.style.user_icons.get());
    return {static_cast<float>(extent.width), static_cast<float>(extent.height)};
}

void draw_outline(D3DFont& font, math::point_t at, std::u16string_view text, font_style_t style, gfx::color_t color) {
    style.color = gfx::with_alpha(color, outline_alpha(gfx::alpha_of(style.color)));
    if (gfx::alpha_of(style.color) == 0) {
        return;
    }
    style.flags |= text_flags::ignore_colors | text_flags::grey_icons;
    auto offsets = outline_offsets;
    for (math::vec2_t& offset : offsets) {
        offset *= std::max(static_cast<float>(font.height()) / outline_font_height, 0.0f);
    }
    font.Draw(at.x, at.y, text, style, offsets);
}

} // namespace

std::uint8_t outline_alpha(std::uint8_t text_alpha) {
    // The copies pile up under the text, so they must fade faster than it does.
    const double copies = outline_offsets.size();
    // With 8 copies the exponent is about 1.68 and the divisor about 2.83: a text alpha of 255
    // gives 90, and 128 gives 14. From 47 down the result is cut to 0, and draw_outline draws
    // nothing.
    const double fade = std::pow(text_alpha / 255.0, std::pow(copies, 0.25));
    return static_cast<std::uint8_t>(text_alpha * fade / std::sqrt(copies));
}

std::u16string with_narrow_ending(std::u16string_view text) {
    std::u16string result(text);
    const auto last = std::find_if_not(result.rbegin(), result.rend(),
                                       [](char16_t unit) { return os::is_in_class(unit, os::char_class_t::space); });
    if (last != result.rend()) {
        const std::u16string_view narrow = system_message(narrow_stops_message);
        // A character that is not in the list gives npos, which fails the same test as an index
        // past the end of the narrow list, and the text stays unchanged.
        if (const std::size_t index = system_message(wide_stops_message).find(*last); index < narrow.size()) {
            *last = narrow[index];
        }
    }
    return result;
}

text_fit_t fit_text(math::vec2_t measured, math::vec2_t font_scale, math::vec2_t cell, std::uint32_t mode) {
    text_fit_t fit{.scale = font_scale};
    math::vec2_t size{measured.x * font_scale.x, measured.y * font_scale.y};
    if (const float room = std::max(cell.x - shrink_margin, 0.0f); (mode & text_mode::shrink_x) != 0 && size.x > room) {
        // Replaces the font's scale, since `measured` does not include it. A text 200 wide in a
        // cell of 102 has a room of 100 and gets 0.5. The lower limit of 1 avoids a division by
        // zero.
        fit.scale.x = room / std::max(measured.x, 1.0f);
        size.x = room;
    }
    if ((mode & text_mode::shrink_y) != 0 && size.y > cell.y) {
        fit.scale.y = cell.y / std::max(measured.y, 1.0f);
        size.y = cell.y;
    }
    // Negative when the text is larger than its cell and may not shrink: 120 in a cell of 100,
    // centred, starts at -10 and overhangs both sides equally.
    const math::vec2_t spare = cell - size;
    const std::uint32_t across = mode & text_mode::horizontal_bits;
    const std::uint32_t down = mode & text_mode::vertical_bits;
    fit.offset.x = across == text_mode::center ? spare.x / 2 : across == text_mode::right ? spare.x : 0;
    fit.offset.y = down == text_mode::top ? 0 : down == text_mode::bottom ? spare.y : spare.y / 2;
    return fit;
}

const text_fit_t& text_cache_t::fit(const D3DFont& font, std::u16string_view text, math::vec2_t cell,
                                    std::uint32_t mode) {
    // The font's address is not enough, because its style can be changed in place.
    const key_t key{&font, font.height(), font.style.flags, font.style.scale, cell, mode};
    if (key_ != key || text_ != text) {
        key_ = key;
        text_ = text;
        fit_ = fit_text(measure(font, text, mode), font.style.scale, cell, mode);
    }
    return fit_;
}

void DrawMenuText(D3DFont& font, const text_cell_t& cell, std::u16string_view text, const text_look_t& look,
                  text_cache_t* cache) {
    if (text.empty() || gfx::alpha_of(look.color) == 0) {
        return;
    }
    // no_tags has no say in the placement, so it is masked out. Mode 0 does need measuring, as it
    // centres the text vertically.
    const bool at_corner = !cache || (look.mode & ~text_mode::no_tags) == text_mode::top;
    const text_fit_t fit =
        at_corner ? text_fit_t{.scale = font.style.scale} : cache->fit(font, text, cell.size, look.mode);
    const math::vec2_t start = cell.position + fit.offset + look.offset;
    // Rounded once, so that outline and text start from the same whole pixel.
    const math::point_t at{math::to_int(start.x + 0.5f), math::to_int(start.y + 0.5f)};

    font_style_t style{.flags = flags_for(font, look.mode),
                       .color = look.color,
                       .user_icons = font.style.user_icons,
                       .scale = fit.scale};
    // Drawn first, so that the text lies on top of the copies.
    if (look.outline != 0) {
        draw_outline(font, at, text, style, look.outline);
    }
    font.Draw(at.x, at.y, text, style);
}

} // namespace menu2
