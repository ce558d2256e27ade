#include "ui/menu2/look/button.h"

#include "ui/menu2/look/frame_textures.h"

namespace menu2 {
namespace {

/// By state.
constexpr std::array<math::vec2_t, 3> nudges{{{0, 0}, {1, 2}, {-1, -2}}};

bool is_vertical(arrow_t arrow) {
    return arrow == arrow_t::up || arrow == arrow_t::down;
}

/// The arrow's cell of its picture, less a pixel all round so that filtering takes nothing from the neighbours.
math::rectf_t source_of(arrow_t arrow, math::vec2_t picture) {
    const math::vec2_t half = picture / 2;
    const float left = arrow == arrow_t::up || arrow == arrow_t::right ? half.x : 0;
    const float top = is_vertical(arrow) ? half.y : 0;
    return {left + 1, top + 1, left + half.x - 1, picture.y - 1};
}

} // namespace

CStandardButtonAppearance::CStandardButtonAppearance(arrow_t arrow) {
    const texture_ptr texture =
        frame_texture(is_vertical(arrow) ? frame_texture_t::scroll_bar : frame_texture_t::side_arrows);
    if (!texture) {
        return;
    }
    const math::rectf_t source = source_of(arrow, picture_size(*texture));
    for (std::size_t index = 0; index < images_.size(); ++index) {
        images_[index].SetTexture(texture, source);
        images_[index].SetPosition(nudges[index] - math::vec2_t{source.width(), source.height()} / 2);
    }
}

} // namespace menu2
