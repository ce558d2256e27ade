#pragma once

#include "device/d3d/texture.h"
#include "scenario/message/message_layout.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace scenario {

/// A page's text, kept as a picture so that each glyph is drawn once.
///
/// The upper half of the texture holds the glyphs' coverage and the lower half their colours, both on black. On the
/// screen the first darkens the scene twice, as a shadow and as a mask, and the second is added to that.
class message_texture_t {
public:
    /// Blank, for this area of the screen. Null when it cannot be made.
    [[nodiscard]] static std::shared_ptr<message_texture_t> make(const math::rect_t& area, std::u16string_view name);
    message_texture_t(const math::rect_t& area, texture_ptr texture) : area_(area), texture_(std::move(texture)) {}

    [[nodiscard]] const math::rect_t& area() const { return area_; }

    void clear();
    /// Their places count from the area's top left corner. The back buffer is the target afterwards.
    void DrawMessageRun(std::span<const placed_glyph_t> glyphs);

    struct look_t {
        /// Of the top left corner.
        math::point_t position;
        /// 0 is fully there, and 1 gone. On the way, shadow and text drift apart.
        float fade = 0;
        bool dimmed = false;
    };

    /// Which parts of the picture the three passes cover. Both give the same pixels.
    enum class coverage_t {
        /// Only the boxes around each line's ink, where the states show that the blank around them would change
        /// nothing.
        lines,
        /// The one box around all glyphs.
        whole,
    };

    void draw(const look_t& look, coverage_t coverage = coverage_t::lines) const;

    /// The glyphs whose boxes share a top and bottom, and the box around the pixels that their quads touched.
    struct line_t {
        std::int32_t top = 0;
        std::int32_t bottom = 0;
        math::rect_t ink;
    };

private:
    math::rect_t area_;
    texture_ptr texture_;
    /// Covers all glyphs. Most of the area is blank, and not worth blending three times a frame.
    math::rect_t used_;
    std::vector<line_t> lines_;
    /// The lines' ink, cut so that no two pieces overlap: the blank around and between the lines is not worth
    /// blending either.
    std::vector<math::rect_t> line_cover_;
};

} // namespace scenario
