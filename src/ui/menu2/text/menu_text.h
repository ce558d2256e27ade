#pragma once

#include "platform/graphics/color.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class D3DFont;

namespace menu2 {

/// How a text sits in its cell: without any bit, on the left and centred vertically. Items hold these in their flags.
namespace text_mode {
/// Brackets are ordinary text.
inline constexpr std::uint32_t no_tags = 0x800;
inline constexpr std::uint32_t shrink_x = 0x1000;
inline constexpr std::uint32_t shrink_y = 0x2000;
inline constexpr std::uint32_t center = 0x10000;
inline constexpr std::uint32_t right = 0x20000;
inline constexpr std::uint32_t horizontal_bits = center | right;
inline constexpr std::uint32_t top = 0x100000;
inline constexpr std::uint32_t bottom = 0x200000;
inline constexpr std::uint32_t vertical_bits = top | bottom;
inline constexpr std::uint32_t all_bits = no_tags | shrink_x | shrink_y | horizontal_bits | vertical_bits;
} // namespace text_mode

struct text_cell_t {
    math::vec2_t position{};
    math::vec2_t size{};
};

struct text_look_t {
    gfx::color_t color = 0xffffffff;
    /// 0 for none. Its alpha follows from the text's.
    gfx::color_t outline = 0;
    /// text_mode.
    std::uint32_t mode = 0;
    math::vec2_t offset{};
};

/// The scale and the place within its cell that a text is drawn with.
struct text_fit_t {
    math::vec2_t scale{1, 1};
    math::vec2_t offset{};
};

/// `measured` is the text's size before the font's scale.
[[nodiscard]] text_fit_t fit_text(math::vec2_t measured, math::vec2_t font_scale, math::vec2_t cell,
                                  std::uint32_t mode);

/// Spares measuring a text again while it, its font and its cell stay the same.
class text_cache_t {
public:
    [[nodiscard]] const text_fit_t& fit(const D3DFont& font, std::u16string_view text, math::vec2_t cell,
                                        std::uint32_t mode);

private:
    struct key_t {
        const D3DFont* font;
        std::int32_t font_height;
        std::uint32_t font_flags;
        math::vec2_t font_scale;
        math::vec2_t cell;
        std::uint32_t mode;

        friend bool operator==(const key_t&, const key_t&) = default;
    };

    std::optional<key_t> key_;
    std::u16string text_;
    text_fit_t fit_;
};

/// Draws in the font's style, which it leaves as it is. Without a cache, or with text_mode::top as the only
/// placement, the text is not measured and starts at the cell's corner.
void DrawMenuText(D3DFont& font, const text_cell_t& cell, std::u16string_view text, const text_look_t& look,
                  text_cache_t* cache = nullptr);

/// The alpha of the outline of a text with this alpha.
[[nodiscard]] std::uint8_t outline_alpha(std::uint8_t text_alpha);
/// A full-width comma or full stop at the end of a text is mostly empty room. This gives it its half-width form.
[[nodiscard]] std::u16string with_narrow_ending(std::u16string_view text);

} // namespace menu2
