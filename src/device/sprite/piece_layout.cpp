/*
 * Turns a piece of a cell into what both draws need: mirrored rectangles, a blend mode, a mip
 * filter and turned corners. The layout comes first, then the caller places its area on the
 * screen, and a cell_turner_t turns the placed rectangle. One turner has to serve a whole cell,
 * since it remembers the centre that its pieces share.
 */
#include "device/sprite/piece_layout.h"

#include "settings/settings.h"

#include <utility>

namespace {

// The product applies from left to right: the centre goes to the origin, the turn acts there, and
// the last translation puts it back.
math::matrix_t about(math::vec2_t centre, const math::matrix_t& turn) {
    const math::vec3_t pivot{centre.x, centre.y, 0};
    return math::matrix_t::translation(-pivot) * turn * math::matrix_t::translation(pivot);
}

} // namespace

piece_layout_t::piece_layout_t(const SpritePiece& piece, std::uint32_t flags)
    : source(math::rectf_t::from(piece.source)),
      area(math::rectf_t::from(math::rect_t::at(piece.offset, piece.source.size()))) {
    if ((flags & sprite_flags::mirror_x) != 0) {
        std::swap(source.left, source.right);
        // Negating swaps which edge is the lesser, so an area from 2 to 10 becomes -10 to -2 and
        // stays in order. Only the source is left with crossed edges, which is what reverses the
        // picture.
        area = {-area.right, area.top, -area.left, area.bottom};
    }
    if ((flags & sprite_flags::mirror_y) != 0) {
        std::swap(source.top, source.bottom);
        area = {area.left, -area.bottom, area.right, -area.top};
    }
}

std::uint32_t effective_blend_mode(const sprite_properties_t& sprite, const SpritePiece& piece) {
    const bool texture_wins = sprite.blend_mode == sprite_blend::by_texture ||
                              piece.blend_mode == sprite_blend::additive || piece.blend_mode == sprite_blend::multiply;
    return texture_wins ? piece.blend_mode : sprite.blend_mode;
}

D3DTEXTUREFILTERTYPE sprite_mip_filter(std::uint32_t min_filter, std::uint32_t flags) {
    // The comparison takes in D3DTEXF_NONE as well as D3DTEXF_POINT.
    if (min_filter <= D3DTEXF_POINT || !settings::graphics().mip_map) {
        return D3DTEXF_NONE;
    }
    return (flags & sprite_flags::point_mip_filter) != 0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
}

corners_t cell_turner_t::corners(const SpritePiece& piece, const math::rectf_t& rect) {
    corners_t corners{
        {{rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}}};
    if (turns(piece)) {
        const math::matrix_t turn = about(rect.center(), piece_rotation(piece)) *
                                    about({origin_.x, centre_y(rect)}, math::matrix_t::rotation_z(sprite_.angle));
        for (math::vec2_t& corner : corners) {
            corner = math::transform_coord(corner, turn);
        }
    }
    return corners;
}

math::matrix_t cell_turner_t::piece_rotation(const SpritePiece& piece) const {
    const bool mirror_x = (sprite_.flags & sprite_flags::mirror_x) != 0;
    const bool mirror_y = (sprite_.flags & sprite_flags::mirror_y) != 0;
    const auto [x, y, z] = piece.rotation;
    // A single mirror reverses the sense of the roll, while two cancel out, hence the comparison
    // of the flags for z.
    return math::matrix_t::rotation_yaw_pitch_roll(mirror_y ? -y : y, mirror_x ? x : -x, mirror_x != mirror_y ? z : -z);
}

float cell_turner_t::centre_y(const math::rectf_t& rect) {
    if (sprite_.pivot_y) {
        // With a pivot of 10, a zoom of 2 and the origin at 100, the centre is at 80, or at 120
        // when mirrored.
        const float rise = *sprite_.pivot_y * zoom_;
        return (sprite_.flags & sprite_flags::mirror_y) != 0 ? origin_.y + rise : origin_.y - rise;
    }
    if (!first_middle_) {
        first_middle_ = rect.center().y;
    }
    return *first_middle_;
}
