/*
 * Turns a number or a list of glyph indices into a row of placed pictures and draws it. The
 * setters record content, transform() rebuilds the boxes when the content has changed and places
 * them when the geometry has, and draw() only paints the stored quads. So transform() has to run
 * after a change before the new row appears. Sizes are gathered unscaled; the scale comes in when
 * the pen is placed.
 */
#include "ui/widget/image_text.h"

#include "device/d3d/guards.h"
#include "foundation/util/numeric.h"
#include "ui/widget/image_font.h"
#include "ui/widget/primitive.h"

#include <cmath>
#include <limits>
#include <string>

namespace velmora::widget {
namespace {

/// Keeps glyphs that start half-way between two pixels from rounding some this way and some that.
constexpr float tie_breaker = 0.15f;

} // namespace

image_text_t::image_text_t(std::int32_t font_id, math::vec2_t position, double alpha, float scale)
    : writable_position_t(position), writable_scale_t(scale), writable_color_t(0xffffffff, alpha),
      writable_round_t(false), font_(image_font_t::get(font_id)) {}

// Starts from the current number or an empty one, so the value and the glyphs around it can be set
// in any order. After set_glyphs() this brings a number back, and build_glyphs() then takes the
// row from it.
template <class Field>
image_text_t& image_text_t::set_number_field(Field number_t::*field, Field value) {
    number_t number = number_.value_or(number_t{});
    number.*field = value;
    change(number_, std::optional(number), content_count_);
    return *this;
}

image_text_t& image_text_t::set_number(std::uint32_t value) {
    return set_number_field(&number_t::value, std::optional(value));
}

image_text_t& image_text_t::set_leading_glyph(std::int32_t glyph) {
    return set_number_field(&number_t::prefix, glyph);
}

image_text_t& image_text_t::set_trailing_glyph(std::int32_t glyph) {
    return set_number_field(&number_t::suffix, glyph);
}

image_text_t& image_text_t::set_glyphs(const std::vector<std::uint32_t>& glyphs) {
    // The number has to go, or build_glyphs() would overwrite the given row with its digits.
    change(number_, {}, content_count_);
    change(glyphs_, glyphs, content_count_);
    return *this;
}

// 305 with prefix 10 and no suffix gives 10, 3, 0, 5. Without a value, prefix and suffix alone
// give nothing.
std::vector<std::uint32_t> image_text_t::number_t::glyphs() const {
    std::vector<std::uint32_t> glyphs;
    if (!value) {
        return glyphs;
    }
    if (prefix != no_glyph) {
        glyphs.push_back(static_cast<std::uint32_t>(prefix));
    }
    for (const char digit : std::to_string(*value)) {
        glyphs.push_back(static_cast<std::uint32_t>(digit - '0'));
    }
    if (suffix != no_glyph) {
        glyphs.push_back(static_cast<std::uint32_t>(suffix));
    }
    return glyphs;
}

void image_text_t::transform(const draw::draw_param_t& /*param*/) {
    if (seen_content_.catch_up(content_count())) {
        build_glyphs();
        seen_geometry_.invalidate();
    }
    // pen_start() reads the first and last box, so an empty row must not get there.
    if (seen_geometry_.catch_up(geometry_count()) && !boxes_.empty()) {
        place_glyphs();
    }
}

void image_text_t::build_glyphs() {
    if (number_) {
        glyphs_ = number_->glyphs();
    }
    // The old boxes stay until the new ones are made, so that the font's picture is not dropped and loaded again.
    std::vector<glyph_box_t> boxes;
    bounds_ = {.top = std::numeric_limits<float>::max(), .bottom = std::numeric_limits<float>::lowest()};
    float last_overhang = 0;
    auto previous = static_cast<std::uint32_t>(no_glyph);
    for (const std::uint32_t index : glyphs_) {
        // A glyph the font lacks still becomes the left neighbour of the next one, though it gets
        // no box.
        const float kerning = font_->kerning(std::exchange(previous, index), index);
        const auto glyph = font_->glyph(index);
        if (!glyph) {
            continue;
        }
        const imageinf_t* record = find_imageinf(glyph->image_id);
        if (record) {
            const float top = image_offset(*record).y;
            bounds_.top = std::fmin(bounds_.top, top);
            bounds_.bottom = std::fmax(bounds_.bottom, top + (record->bottom - record->top));
        }
        boxes.push_back({image_t(record), kerning, glyph->offset_x, glyph->advance});
        bounds_.width += kerning + glyph->advance;
        // Overwritten for each box, so just the last one counts: two glyphs of width 12 and
        // advance 10 without kerning make 10 + 10 + 2 = 22.
        last_overhang = glyph->width - glyph->advance;
    }
    bounds_.width += last_overhang;
    boxes_ = std::move(boxes);
}

math::vec2_t image_text_t::pen_start() const {
    const float first = boxes_.front().offset_x;
    const float last = boxes_.back().offset_x;
    const auto [horizontal, vertical] = align();
    const float left = horizontal == align_t::start    ? -first
                       : horizontal == align_t::centre ? bounds_.width * 0.5f - (first + last) * 0.5f
                                                       : bounds_.width - last;
    // With top -20 and bottom 4, centre gives 12 - 20 = -8, so at scale 1 the pen stands 8 below
    // the position.
    const float up = vertical == align_t::start      ? bounds_.top
                     : vertical == align_t::centre   ? (bounds_.bottom - bounds_.top) * 0.5f + bounds_.top
                     : vertical == align_t::baseline ? 0
                                                     : bounds_.bottom;
    const float whole_x = round_half_even(position().x);
    // 100.3 becomes 100.15 and 100.7 becomes 100.85: the nudge goes to the side the position was
    // rounded from.
    const float x = whole_x > position().x ? whole_x - tie_breaker : whole_x + tie_breaker;
    return {x - scale() * left, round_half_even(position().y - scale() * up)};
}

void image_text_t::place_glyphs() {
    math::vec2_t pen = pen_start();
    for (glyph_box_t& box : boxes_) {
        pen.x += scale() * box.kerning;
        box.quad = box.image.placed(pen, {scale(), scale()});
        pen.x += scale() * box.advance;
    }
}

void image_text_t::draw(const draw::draw_param_t& param) {
    // Stays empty for a rounded text, which is drawn with the filter already set.
    std::optional<graphic::sampler_filter_guard_t> filter;
    if (!round()) {
        filter.emplace(D3DTEXF_LINEAR);
    }
    const gfx::color_t tint = effective_color(color(), alpha() * param.alpha);
    for (const glyph_box_t& box : boxes_) {
        box.image.draw(box.quad, tint, {scale(), scale()}, round(), param);
    }
}

} // namespace velmora::widget
