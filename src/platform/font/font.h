#pragma once

#include "platform/font/log_font.h"
#include "platform/math/geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace font {

/// A picture of how much ink covers each pixel: 0 none, 255 all.
struct bitmap_t {
    explicit bitmap_t(math::extent_t extent);

    [[nodiscard]] std::uint8_t at(std::int32_t x, std::int32_t y) const { return coverage[offset(x, y)]; }
    [[nodiscard]] std::uint8_t& at(std::int32_t x, std::int32_t y) { return coverage[offset(x, y)]; }

    math::extent_t size;
    std::vector<std::uint8_t> coverage; ///< Row by row from the top, without padding.

private:
    [[nodiscard]] std::size_t offset(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(x);
    }
};

/// All in pixels.
struct metrics_t {
    float em_size = 0;
    float line_spacing = 0;
    std::int32_t height = 0; ///< ascent + descent.
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t internal_leading = 0; ///< height less the em size.
    std::int32_t average_char_width = 0;
    std::int32_t max_char_width = 0;
    /// False when the Latin letters are all equally wide, even if ideographs are twice that.
    bool variable_pitch = true;
};

/// A part of a line's layout, measured from the point that draw() is given.
struct box_t {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

enum class smoothing_t { single_bit, anti_aliased };

/// One face at one size, which measures and draws single lines. Use each object on one thread at a time.
///
/// A line is laid out with a margin of a sixth of the em size on either side, which leaves room for overhanging
/// glyphs. Text is shaped, so a grapheme cluster comes out whole; what the face lacks is taken from another face.
class font_t {
public:
    static constexpr std::int32_t max_em_size = 2048;

    /// The size of the request's height, whatever its sign, is the em size. Its width, angles and lines are not used.
    /// The language, a tag such as "ja-JP", picks regional glyph forms. Null when no font can be loaded.
    [[nodiscard]] static std::shared_ptr<font_t> open(const log_font_t& request, std::string_view language = {});

    virtual ~font_t() = default;

    [[nodiscard]] virtual const metrics_t& metrics() const = 0;

    /// The whole layout, with both margins. Trailing blanks take no room, so a lone space measures a third of the
    /// em size. An ideographic space is no blank.
    [[nodiscard]] virtual box_t measure_string(std::u16string_view text) = 0;

    /// The characters alone: from the left margin, as wide as they advance. Empty for blanks.
    [[nodiscard]] virtual box_t measure_characters(std::u16string_view text) = 0;

    /// Adds the text's ink to the bitmap, with the layout's top left corner at (x, y). What falls outside is dropped.
    virtual void draw(bitmap_t& target, std::u16string_view text, float x, float y, smoothing_t smoothing) = 0;
};

} // namespace font
