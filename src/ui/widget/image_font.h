#pragma once

#include "data/tables/image.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace velmora::widget {

/// The glyphs and kerning pairs of one font of the glyph table.
class image_font_t {
public:
    using glyph_t = char_slot_t::glyph_t;

    /// All who use a font share it. An unknown id gives one without glyphs.
    [[nodiscard]] static std::shared_ptr<const image_font_t> get(std::int32_t font_id);

    explicit image_font_t(std::int32_t font_id);

    /// Nothing beyond the last glyph. A gap before that is a glyph of all zeros.
    [[nodiscard]] std::optional<glyph_t> glyph(std::uint32_t index) const;
    /// How far the right glyph is moved when it follows the left one.
    [[nodiscard]] float kerning(std::uint32_t left, std::uint32_t right) const;

private:
    std::map<std::uint32_t, glyph_t> glyphs_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, float> kerning_;
};

} // namespace velmora::widget
