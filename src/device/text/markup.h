#pragma once

#include "platform/graphics/color.h"
#include "platform/math/vector.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The tags that a text may hold. A doubled opening mark stands for the mark itself.
//
//     [RRGGBB]  [AARRGGBB]  []      a colour, and the base colour again
//     {1F}                          an icon, by its hexadecimal number
//     <30>  <0:20>  <0:-10,20>  <>  degrees of turn, and a shift (y, or x and y) in percent of the font's height

/// How a font treats the tags. The three lowest bits belong to font::description_t, and mean nothing here.
namespace text_flags {
inline constexpr std::uint32_t layout_bits = 0x7;
inline constexpr std::uint32_t ignore_colors = 0x100;
/// Icons take their room but are not drawn.
inline constexpr std::uint32_t hide_icons = 0x200;
/// Icons are drawn at every offset, as glyphs are, rather than once.
inline constexpr std::uint32_t offset_icons = 0x400;
/// Icons are as light or dark as the text.
inline constexpr std::uint32_t grey_icons = 0x800;
inline constexpr std::uint32_t measure_icons = 0x10000;
inline constexpr std::uint32_t angle_tags = 0x2000000;
/// Brackets are ordinary text.
inline constexpr std::uint32_t no_tags = 0x4000000;
} // namespace text_flags

/// Tells GRAPHEME::ParseText which characters open a tag.
class D3DFont_QualifySelector {
public:
    explicit D3DFont_QualifySelector(std::uint32_t flags)
        : tags_((flags & text_flags::no_tags) == 0), angle_tags_((flags & text_flags::angle_tags) != 0) {}

    /// The closing mark, or 0.
    [[nodiscard]] int operator()(int opening) const;

private:
    bool tags_;
    bool angle_tags_;
};

/// What an angle tag does to the glyphs after it.
struct glyph_transform_t {
    /// In radians, about each glyph's centre.
    float angle = 0;
    math::vec2_t shift;
};

// These three take what lies between a tag's marks.

/// The tag's alpha is scaled by the base colour's.
[[nodiscard]] gfx::color_t read_color_tag(std::u16string_view tag, gfx::color_t base);
[[nodiscard]] std::int32_t read_icon_tag(std::u16string_view tag);
/// Nothing for the empty tag.
[[nodiscard]] std::optional<glyph_transform_t> read_angle_tag(std::u16string_view tag, std::int32_t font_height);

/// The tint of icons in text of this colour: white or its lightness, with its alpha.
[[nodiscard]] gfx::color_t GreyColour(gfx::color_t color, bool grey);

/// The text without its tags and with LF for every line break, cut to what a field of `capacity` units holds beside
/// its NUL.
[[nodiscard]] std::u16string CopyGraphemes(std::size_t capacity, std::u16string_view text, std::uint32_t flags = 0);
