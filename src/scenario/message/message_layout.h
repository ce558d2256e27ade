#pragma once

#include "device/text/font.h"
#include "platform/graphics/color.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// From a message to the places of its glyphs. message_text.h lists the tags.
namespace scenario {

inline constexpr std::int32_t default_text_column = 28;

struct placed_glyph_t {
    enum class kind_t { text, icon, ruby };

    kind_t kind = kind_t::text;
    math::point_t at;
    font_ptr font;
    gfx::color_t color = 0xffffffff;
    /// One grapheme, or an icon's tag.
    std::u16string text;
};

struct text_format_t {
    math::point_t origin;
    /// Never null. Lines are line_height_for() its height apart.
    font_ptr font;
    /// Without it, no readings are shown.
    font_ptr ruby_font{};
    gfx::color_t color = 0xffffffff;
    /// A line holds two more full-width characters of the default size than this.
    std::int32_t columns = default_text_column;
};

struct laid_out_text_t {
    /// In the order of reading; a ruby follows its base.
    std::vector<placed_glyph_t> glyphs;
    /// Where one more glyph would go.
    math::point_t end;
    /// Of the line below the text.
    std::int32_t next_y = 0;
    /// Those of the readings do not count.
    std::int32_t characters = 0;
    /// Something that cannot be broken is wider than a line.
    bool overflows = false;
};

[[nodiscard]] laid_out_text_t LayoutMessageText(std::u16string_view message, const text_format_t& format);

// Both use the device's target and blend states.

void draw_glyphs(std::span<const placed_glyph_t> glyphs, math::point_t shift = {}, std::uint8_t alpha = 0xff);
/// In one colour, without the icons, at each of the offsets.
void draw_glyph_shapes(std::span<const placed_glyph_t> glyphs, gfx::color_t color,
                       std::span<const math::vec2_t> offsets = {});

} // namespace scenario
