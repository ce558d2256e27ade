#include "ui/menu2/look/scroll_bar.h"

#include "ui/menu2/look/frame_textures.h"

#include <algorithm>
#include <cmath>

namespace menu2 {
namespace {

/// Half of the picture, when there is none.
constexpr math::vec2_t default_half_size{8, 8};

// The upper left quarter of the picture holds the two caps, and the upper right one the middle.
constexpr math::rectf_t top_cap_uv{0, 0, 0.5f, 0.25f};
constexpr math::rectf_t bottom_cap_uv{0, 0.25f, 0.5f, 0.5f};

/// A short thumb takes fewer rows, so that they are not squeezed.
math::rectf_t middle_uv(float picture_height, float length) {
    const float rows = std::min(std::trunc(picture_height / 2 - 2.5f), length);
    return {0.5f, 1 / picture_height, 1, (2 + rows) / picture_height};
}

} // namespace

float CScrollBarAppearance::thumb_length() const {
    // A thumb never outgrows its track, whatever its owner says.
    const float share = model_.visible_fraction;
    return track_length_ * (share > 0 ? std::min(share, 1.0f) : 0.0f);
}

float CScrollBarAppearance::thumb_start() const {
    // Owners may hand over a model whose maximum lies below its minimum, or a position beyond either end: the thumb
    // then stays at the nearer end of the track instead of running off it.
    const std::int64_t range = std::int64_t{model_.maximum} - model_.minimum;
    if (range <= 0) {
        return 0;
    }
    const std::int64_t offset = std::clamp(std::int64_t{model_.position} - model_.minimum, std::int64_t{0}, range);
    const float room = std::max(track_length_ - thumb_length(), 0.0f);
    return static_cast<float>(offset) * room / static_cast<float>(range);
}

CStandardScrollBarAppearance::CStandardScrollBarAppearance(orientation_t orientation, float track_length,
                                                           math::vec2_t offset, const math::rectf_t& margins)
    : CScrollBarAppearance(orientation, track_length), offset_(offset), margins_(margins),
      texture_(frame_texture(frame_texture_t::scroll_bar)) {}

math::vec2_t CStandardScrollBarAppearance::turned(math::vec2_t point) const {
    return orientation() == orientation_t::horizontal ? math::vec2_t{point.y, -point.x} : point;
}

math::rectf_t CStandardScrollBarAppearance::GetRect(part_t part, const draw_param_t& param) const {
    const math::vec2_t half = texture_ ? picture_size(*texture_) / 2 : default_half_size;
    const float before = half.y * margins_.top;
    const float after = half.y * margins_.bottom;
    const float thumb_top = thumb_start() - before;
    const float thumb_bottom = thumb_start() + thumb_length() + after;
    const float top = part == part_t::thumb ? thumb_top : part == part_t::after_thumb ? thumb_bottom : -before;
    const float bottom = part == part_t::thumb          ? thumb_bottom
                         : part == part_t::before_thumb ? thumb_top
                                                        : track_length() + after;
    return bounds_of(param.transform(turned({-half.x * margins_.left, top})),
                     param.transform(turned({half.x * margins_.right, bottom})));
}

void CStandardScrollBarAppearance::Prepare() {
    quads_.clear();
    if (!texture_) {
        return;
    }
    const math::vec2_t picture = picture_size(*texture_);
    const auto add = [&](float top, float length, const math::rectf_t& uv) {
        const math::vec2_t start = offset_ + math::vec2_t{-std::trunc(picture.x / 4), top};
        screen_quad_t quad = screen_quad_t::covering(snap_to_pixels(start, {picture.x / 2, length}), uv);
        std::ranges::transform(quad.corners, quad.corners.begin(), [this](math::vec2_t at) { return turned(at); });
        quads_.push_back(quad);
    };
    const float start = thumb_start();
    const float middle = std::max(std::trunc(thumb_length() + 0.5f), 0.0f);
    const float cap = picture.y / 4;
    if (middle > 0) {
        add(start, middle, middle_uv(picture.y, middle));
    }
    add(start - cap, cap, top_cap_uv);
    add(start + middle, cap, bottom_cap_uv);
}

void CStandardScrollBarAppearance::Draw(const draw_param_t& param) {
    draw_quads(texture_.get(), quads_, param);
}

} // namespace menu2
