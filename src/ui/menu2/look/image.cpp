/*
 * Draws a rectangle of a picture as one quad. SetTexture() keeps the source in pixels of the
 * picture's file, Prepare() turns it into a snapped quad with texture coordinates, and Draw()
 * places and fades that quad by the draw parameters.
 */
#include "ui/menu2/look/image.h"

#include "ui/menu2/look/frame_textures.h"

#include <algorithm>
#include <utility>

namespace menu2 {
namespace {

/// Texture coordinates for each pixel of the picture, which may have been loaded reduced.
math::vec2_t uv_per_pixel(const D3DTexture& texture) {
    // A picture of 200 pixels, loaded as 100 into a texture 128 wide, gives 100 / 200 / 128; its
    // right edge is then at 200 times that, 0.78125.
    const auto step = [](int image, int source, int stored) {
        return static_cast<float>(image) / static_cast<float>(std::max(source, 1)) / static_cast<float>(stored);
    };
    return {step(texture.image_size().width, texture.source_size().width, texture.texture_size().width),
            step(texture.image_size().height, texture.source_size().height, texture.texture_size().height)};
}

} // namespace

bool CImageAppearance::SetTexture(texture_ptr texture, const std::optional<math::rectf_t>& source) {
    mark_changed();
    // A texture object without a native texture counts as none, so the other methods need only
    // test the pointer.
    texture_ = texture && texture->native() ? std::move(texture) : nullptr;
    if (!texture_) {
        source_ = {};
        return false;
    }
    const math::vec2_t picture = picture_size(*texture_);
    source_ = source.value_or(math::rectf_t{0, 0, picture.x, picture.y});
    return true;
}

math::rectf_t CImageAppearance::GetRect(const draw_param_t& param) const {
    return param.transform(math::rectf_t{0, 0, source_.width(), source_.height()}.moved(position_));
}

void CImageAppearance::Prepare() {
    if (texture_) {
        const math::vec2_t step = uv_per_pixel(*texture_);
        quad_ = screen_quad_t::covering(
            snap_to_pixels(position_, {source_.width(), source_.height()}),
            {source_.left * step.x, source_.top * step.y, source_.right * step.x, source_.bottom * step.y});
    }
}

void CImageAppearance::Draw(const draw_param_t& param) {
    if (texture_) {
        draw_quads(texture_.get(), {&quad_, 1}, param);
    }
}

} // namespace menu2
