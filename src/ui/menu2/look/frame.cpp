/*
 * Builds a menu's frame from textures for the background, the sides, the ends and the corners.
 * Prepare lays out their quads around the inner area, whose top left is the origin, so the left
 * and top borders have negative coordinates. The border thickness decides the size of the pieces
 * and, less the inset, how far the background reaches out. Draw uses the stored quads, so Show has
 * to prepare them first, and whatever changes the geometry has to mark the appearance as changed.
 */
#include "ui/menu2/look/frame.h"

#include "device/d3d/guards.h"
#include "settings/screen.h"
#include "ui/main_frame.h"
#include "ui/menu2/look/frame_textures.h"

#include <cmath>

namespace menu2 {
namespace {

/// The chosen thickness, else the frame definition's, else half of the picture's side.
float thickness(std::optional<std::int32_t> chosen, std::int32_t defined, std::int32_t picture_side) {
    // A defined 0 means that none is given, while a chosen 0 is kept. With neither, a picture side
    // of 32 gives 16.
    return static_cast<float>(chosen.value_or(defined != 0 ? defined : picture_side / 2));
}

} // namespace

CFrameAppearance::CFrameAppearance(math::vec2_t size)
    : size_(size), scale_(static_cast<float>(settings::screen().scale)) {}

math::rectf_t CFrameAppearance::GetRect(const draw_param_t& param) const {
    return param.transform(math::rectf_t{0, 0, size_.x, size_.y});
}

CStandardFrameAppearance::CStandardFrameAppearance(math::vec2_t size)
    : CFrameAppearance(size), background_{frame_texture(frame_texture_t::background)}, sides_{frame_texture(
                                                                                           frame_texture_t::sides)},
      ends_{frame_texture(frame_texture_t::ends)}, corners_{frame_texture(frame_texture_t::corners)} {}

// A null texture counts as a picture of side 0, but a chosen or defined thickness still applies.
// Callers that need one axis pass null for the other.
math::vec2_t CStandardFrameAppearance::border(const texture_ptr& for_x, const texture_ptr& for_y) const {
    const math::point_t defined = mainframe_data().edge;
    return {thickness(layout_.border_x, defined.x, for_x ? for_x->source_size().width : 0),
            thickness(layout_.border_y, defined.y, for_y ? for_y->source_size().height : 0)};
}

math::rectf_t CStandardFrameAppearance::overhang() const {
    const texture_ptr& corners = corners_.texture;
    // A corner picture sets both axes. Without it, the sides give the width and the ends the
    // height.
    const math::vec2_t edge = corners ? border(corners, corners) : border(sides_.texture, ends_.texture);
    const math::rect_t& defined = mainframe_data().inset;
    const math::rectf_t inset = math::rectf_t::from(
        {layout_.inset_left.value_or(defined.left), layout_.inset_top.value_or(defined.top),
         layout_.inset_right.value_or(defined.right), layout_.inset_bottom.value_or(defined.bottom)});
    // The left and top pieces start at negative coordinates, which snap one pixel inward.
    return {(edge.x - inset.left) * scale() - 1, (edge.y - inset.top) * scale() - 1, (edge.x - inset.right) * scale(),
            (edge.y - inset.bottom) * scale()};
}

math::rectf_t CStandardFrameAppearance::GetOuterRect(const draw_param_t& param) const {
    const math::rectf_t beyond = overhang();
    return param.transform(math::rectf_t{-beyond.left, -beyond.top, size().x + beyond.right, size().y + beyond.bottom});
}

void CStandardFrameAppearance::Prepare() {
    // The pieces get the same rounded size, so that their edges meet.
    const math::vec2_t inner{std::round(size().x), std::round(size().y)};
    background_.quads = background_quads(inner);
    sides_.quads = side_quads(inner);
    ends_.quads = end_quads(inner);
    corners_.quads = corner_quads(inner);
}

std::vector<screen_quad_t> CStandardFrameAppearance::background_quads(math::vec2_t inner) const {
    const math::rectf_t beyond = overhang();
    // A large inset can make this zero or negative, and then there is no background.
    const math::vec2_t extent{inner.x + beyond.left + beyond.right, inner.y + beyond.top + beyond.bottom};
    if (!background_.texture || extent.x <= 0 || extent.y <= 0) {
        return {};
    }
    // Coordinates above 1 repeat the picture: an extent of 320 over a tile of 128 runs to 2.5.
    const math::vec2_t tile = picture_size(*background_.texture) * scale();
    return {screen_quad_t::covering(snap_to_pixels({-beyond.left, -beyond.top}, extent),
                                    {0, 0, extent.x / tile.x, extent.y / tile.y})};
}

std::vector<screen_quad_t> CStandardFrameAppearance::side_quads(math::vec2_t inner) const {
    if (!sides_.texture || inner.y <= 0) {
        return {};
    }
    const math::vec2_t picture = picture_size(*sides_.texture);
    const float texels = border(sides_.texture, nullptr).x;
    // The top corners cover the first row.
    const math::vec2_t extent{texels * scale(), inner.y - 1};
    const float u = texels / picture.x;
    const float v = inner.y / picture.y;
    // The left side takes the left edge of the picture and the right side the right edge. A border
    // of 16 in a picture 64 wide uses 0 to 0.25 and 0.75 to 1.
    return {screen_quad_t::covering(snap_to_pixels({-extent.x, 1}, extent), {0, 0, u, v}),
            screen_quad_t::covering(snap_to_pixels({inner.x, 1}, extent), {1 - u, 0, 1, v})};
}

std::vector<screen_quad_t> CStandardFrameAppearance::end_quads(math::vec2_t inner) const {
    if (!ends_.texture || inner.x <= 0) {
        return {};
    }
    const math::vec2_t picture = picture_size(*ends_.texture);
    const float texels = border(nullptr, ends_.texture).y;
    // The left corners cover the first column.
    const math::vec2_t extent{inner.x - 1, texels * scale()};
    const float u = inner.x / picture.x;
    const float v = texels / picture.y;
    // The upper end takes the top strip of the picture and the lower end the bottom strip. Across,
    // u above 1 repeats it.
    return {screen_quad_t::covering(snap_to_pixels({1, -extent.y}, extent), {0, 0, u, v}),
            screen_quad_t::covering(snap_to_pixels({1, inner.y}, extent), {0, 1 - v, u, 1})};
}

std::vector<screen_quad_t> CStandardFrameAppearance::corner_quads(math::vec2_t inner) const {
    if (!corners_.texture) {
        return {};
    }
    const math::vec2_t picture = picture_size(*corners_.texture);
    const math::vec2_t texels = border(corners_.texture, corners_.texture);
    const math::vec2_t extent = texels * scale();
    // With the default thickness, half the picture's side, u and v are 0.5 and each corner shows
    // its own quarter.
    const float u = texels.x / picture.x;
    const float v = texels.y / picture.y;
    return {screen_quad_t::covering(snap_to_pixels(-extent, extent), {0, 0, u, v}),
            screen_quad_t::covering(snap_to_pixels({inner.x, -extent.y}, extent), {1 - u, 0, 1, v}),
            screen_quad_t::covering(snap_to_pixels({-extent.x, inner.y}, extent), {0, 1 - v, u, 1}),
            screen_quad_t::covering(snap_to_pixels(inner, extent), {1 - u, 1 - v, 1, 1})};
}

math::rect_t CStandardFrameAppearance::backdrop_area(const draw_param_t& param) const {
    if (background_.quads.empty()) {
        // For an empty area the bokeh draws nothing, so a frame without a background has no blur
        // either.
        return {};
    }
    const screen_quad_t& quad = background_.quads.front();
    const math::rectf_t bounds = bounds_of(param.transform(quad.corners[0]), param.transform(quad.corners[2]));
    // Rounding goes outward so that partly covered pixels are included: 10.5 to 20.2 becomes 10 to
    // 21.
    return {math::to_int(std::floor(bounds.left)), math::to_int(std::floor(bounds.top)),
            math::to_int(std::ceil(bounds.right)), math::to_int(std::ceil(bounds.bottom))};
}

void CStandardFrameAppearance::piece_t::draw(const draw_param_t& param) const {
    draw_quads(texture.get(), quads, param);
}

void CStandardFrameAppearance::Draw(const draw_param_t& param) {
    const draw_param_t shown{param.position, param.scale, param.alpha * alpha()};
    if (shown.alpha <= 0) {
        return;
    }
    velmora::graphic::saved_states_t states;
    // The background, sides and ends repeat their pictures through coordinates above 1, which
    // needs wrapping.
    states.sampler(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP).sampler(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    if (backdrop && !suppress_backdrop) {
        // The blur captures what is on the screen, so it has to come before the frame's own
        // pieces.
        draw_bokeh(bokeh_, backdrop_area(shown), shown.alpha);
    }
    background_.draw(shown);
    // At a total scale of 1, texels fall on pixels and point sampling keeps them sharp; otherwise
    // they are smoothed. The guard starts after the background, which is drawn with the filter
    // already set.
    const velmora::graphic::sampler_filter_guard_t filter(shown.scale * scale() == 1 ? D3DTEXF_POINT : D3DTEXF_LINEAR);
    sides_.draw(shown);
    ends_.draw(shown);
    corners_.draw(shown);
}

} // namespace menu2
