#pragma once

#include "core/draw/node.h"
#include "ui/widget/base.h"
#include "ui/widget/image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::widget {

class image_font_t;

/// A number, or any row of glyphs, in a font made of images. Glyphs 0 to 9 are the digits. It shows nothing until
/// it is given one or the other.
class image_text_t : public draw::node_t,
                     public writable_position_t<image_text_t>,
                     public writable_scale_t<image_text_t, float>,
                     public writable_align_t<image_text_t>,
                     public writable_color_t<image_text_t>,
                     public writable_round_t<image_text_t> {
public:
    static constexpr std::int32_t no_glyph = -1;
    /// Where fonts keep the sign that goes before their numbers.
    static constexpr std::int32_t prefix_glyph = 10;

    explicit image_text_t(std::int32_t font_id, math::vec2_t position = {}, double alpha = 1, float scale = 1);

    using writable_align_t::set_align;
    /// Standing on its baseline.
    image_text_t& set_align(std::int32_t horizontal) { return set_align({horizontal, align_t::baseline}); }

    image_text_t& set_number(std::uint32_t value);
    image_text_t& set_leading_glyph(std::int32_t glyph = prefix_glyph);
    image_text_t& set_trailing_glyph(std::int32_t glyph);
    /// In place of a number.
    image_text_t& set_glyphs(const std::vector<std::uint32_t>& glyphs);

    /// The number it shows, if it shows one.
    [[nodiscard]] std::optional<std::uint32_t> number() const { return number_ ? number_->value : std::nullopt; }

    /// Unscaled, as of the last transform().
    [[nodiscard]] float total_width() const { return bounds_.width; }

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& param) override;

private:
    struct number_t {
        std::optional<std::uint32_t> value;
        std::int32_t prefix = no_glyph;
        std::int32_t suffix = no_glyph;

        [[nodiscard]] std::vector<std::uint32_t> glyphs() const;
        friend bool operator==(const number_t&, const number_t&) = default;
    };

    struct glyph_box_t {
        image_t image;
        float kerning;
        float offset_x;
        float advance;
        image_t::quad_t quad{};
    };

    struct bounds_t {
        float width = 0;
        float top = 0;
        float bottom = 0;
    };

    template <class Field>
    image_text_t& set_number_field(Field number_t::*field, Field value);
    void build_glyphs();
    [[nodiscard]] math::vec2_t pen_start() const;
    void place_glyphs();

    std::shared_ptr<const image_font_t> font_;
    std::optional<number_t> number_;
    std::vector<std::uint32_t> glyphs_;

    seen_count_t seen_content_;
    seen_count_t seen_geometry_;
    std::vector<glyph_box_t> boxes_;
    bounds_t bounds_;
};

} // namespace velmora::widget
