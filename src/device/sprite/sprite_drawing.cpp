// Drawing a sprite flat on the screen.

#include "device/d3d/app.h"
#include "device/sprite/piece_layout.h"
#include "device/sprite/sprite.h"
#include "settings/screen.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::int32_t far_away = std::numeric_limits<std::int32_t>::max();
// Inside out, so that the first piece replaces every edge: the lesser of far_away and 5 is 5, and
// the greater of -far_away and 9 is 9.
constexpr math::rect_t nothing_covered{far_away, far_away, -far_away, -far_away};

// Both multiplying modes drop the source term, so the texture's alpha has no say in them: the
// screen is scaled by the colour or by its complement. Any other mode, by_texture included, gets
// ordinary alpha blending.
std::pair<D3DBLEND, D3DBLEND> blend_factors(std::uint32_t mode) {
    switch (mode) {
    case sprite_blend::additive: return {D3DBLEND_SRCALPHA, D3DBLEND_ONE};
    case sprite_blend::multiply: return {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR};
    case sprite_blend::inverse_multiply: return {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR};
    default: return {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
    }
}

math::rectf_t on_screen(const sprite_properties_t& sprite, const math::rectf_t& area) {
    const bool exact = (sprite.flags & sprite_flags::exact) != 0;
    // Position and offset are snapped apart, so that a moving sprite keeps its shape.
    const auto snap = [exact](float value) { return exact ? value : static_cast<float>(math::to_int(value)); };
    const float x = snap(sprite.position.x);
    const float y = snap(sprite.position.y);
    // Each edge is scaled before it is snapped. Two pieces that share an edge in the sheet's
    // pixels therefore still meet on the screen, without a gap or an overlap.
    return {x + snap(area.left * sprite.scale.x), y + snap(area.top * sprite.scale.y),
            x + snap(area.right * sprite.scale.x), y + snap(area.bottom * sprite.scale.y)};
}

void draw_turned(const D3DTexture& texture, const corners_t& at, const math::rectf_t& source, gfx::color_t color) {
    const math::rectf_t uv = texture.coordinates_of(source);
    const float z = settings::depth_2d();
    // The corners come in the order that a triangle strip wants. An rhw of 1 for all maps the
    // texture without perspective, and a mirrored source simply arrives with its coordinates
    // reversed.
    const gfx::textured_screen_vertex_t corners[] = {
        {at[0].x, at[0].y, z, 1, color, uv.left, uv.top},
        {at[1].x, at[1].y, z, 1, color, uv.right, uv.top},
        {at[2].x, at[2].y, z, 1, color, uv.left, uv.bottom},
        {at[3].x, at[3].y, z, 1, color, uv.right, uv.bottom},
    };
    D3DTexture::DrawStrip(&texture, gfx::textured_screen_vertex_t::fvf, corners);
}

math::rect_t grown(const math::rect_t& bounds, const math::rectf_t& rect) {
    return {std::min(bounds.left, math::to_int(rect.left)), std::min(bounds.top, math::to_int(rect.top)),
            std::max(bounds.right, math::to_int(rect.right)), std::max(bounds.bottom, math::to_int(rect.bottom))};
}

} // namespace

void ISprite::Draw(bool set_blend) {
    if (!sheet_) {
        return;
    }
    // Done ahead of the test for pieces, so an empty cell counts as drawn and does not keep the
    // bounds of the cell before.
    bounds_ = nothing_covered;
    drawn_ = true;
    const std::span<const SpritePiece> pieces = sheet_->cell(cell);
    if (pieces.empty()) {
        return;
    }

    // Thousands are drawn in a frame, so the two states are kept by hand: a guard would allocate.
    gfx::device_t& device = D3D_Device();
    // D3DTexture::Draw() is not given a depth, and draw_turned() reads this setting. From here to
    // the end of the method a return would have to put back both the depth and the mip filter.
    const float saved_depth = std::exchange(settings::depth_2d(), (flags & sprite_flags::use_z) != 0 ? position.z : 0);
    const std::uint32_t saved_mip_filter = device.sampler_state(0, D3DSAMP_MIPFILTER);
    // Set even when the sprite's filter is D3DTEXF_NONE, which turns the mip maps off while the
    // other two filters stay as they were.
    device.set_sampler_state(0, D3DSAMP_MIPFILTER, sprite_mip_filter(filter, flags));
    if (filter != D3DTEXF_NONE) {
        device.set_sampler_state(0, D3DSAMP_MINFILTER, filter);
        device.set_sampler_state(0, D3DSAMP_MAGFILTER, filter);
    }

    // Made once for the cell, so that the pieces turn about one centre. The pivot is a height,
    // hence the vertical scale as its zoom.
    cell_turner_t turner(*this, {position.x, position.y}, scale.y);
    for (const SpritePiece& piece : pieces) {
        if (set_blend) {
            const auto [source, destination] = blend_factors(effective_blend_mode(*this, piece));
            device.set_render_state(D3DRS_SRCBLEND, source);
            device.set_render_state(D3DRS_DESTBLEND, destination);
        }
        const piece_layout_t layout(piece, flags);
        const math::rectf_t rect = on_screen(*this, layout.area);
        if (turner.turns(piece)) {
            draw_turned(*piece.texture, turner.corners(piece, rect), layout.source, color);
        } else {
            D3DTexture::Draw(piece.texture.get(), rect, layout.source, color);
        }
        bounds_ = grown(bounds_, rect);
    }

    // The minification and magnification filters are not put back, nor are the blend factors.
    device.set_sampler_state(0, D3DSAMP_MIPFILTER, saved_mip_filter);
    settings::depth_2d() = saved_depth;
}
