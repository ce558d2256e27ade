/*
 * Draws runs of glyphs into a texture twice, as flat grey shapes in the upper half and in their
 * own colours in the lower, then blends both halves over the scene in three passes. Runs add up
 * until clear() wipes them. Along the way the code keeps a box around all glyphs and the ink of
 * their lines, both in upper-half coordinates, and draw() uses these to skip blank texels. draw()
 * shows nothing while the box is empty, and the cut-up line ink is worked out anew after each run
 * that is drawn.
 */
#include "scenario/message/message_texture.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/text/font.h"
#include "platform/graphics/blank_texels.h"
#include "platform/math/rect_cover.h"

#include <algorithm>
#include <cmath>

namespace scenario {
namespace {

using velmora::graphic::sampler_filter_guard_t;
using velmora::graphic::saved_states_t;

// Black is neutral in both blends of draw(): multiplying the scene by one minus black keeps it,
// and adding black changes nothing.
constexpr gfx::color_t blank_color = 0xff000000;
// At full level a covered pixel keeps 1 - 192/255, about a quarter, of the scene per darkening
// pass, and about 6% where shadow and mask overlap.
constexpr gfx::color_t coverage_color = 0xffc0c0c0;
constexpr float shadow_distance = 2;
constexpr float fade_drift = 4;

/// With room for slanted and overhanging shapes.
math::rect_t box_around(const placed_glyph_t& glyph) {
    // With a height of 24, a glyph at (100, 50) gets the box from (88, 38) to (160, 86). Glyphs of
    // one height on one line thus share top and bottom, which add_to_line relies on.
    const std::int32_t size = glyph.font->height();
    return math::rect_t::at(glyph.at - math::point_t{size / 2, size / 2}, {3 * size, 2 * size});
}

/// Joins the glyph's ink into the line whose glyphs' boxes have its box's top and bottom, or starts a line.
void add_to_line(std::vector<message_texture_t::line_t>& lines, const math::rect_t& box, const math::rect_t& ink) {
    if (box.empty() || ink.empty()) {
        return;
    }
    const auto line = std::ranges::find_if(lines, [&](const message_texture_t::line_t& known) {
        return known.top == box.top && known.bottom == box.bottom;
    });
    if (line != lines.end()) {
        line->ink = line->ink.united(ink);
    } else {
        lines.push_back({box.top, box.bottom, ink});
    }
}

gfx::color_t grey(std::uint32_t level) {
    return gfx::argb(0xff, level, level, level);
}

} // namespace

std::shared_ptr<message_texture_t> message_texture_t::make(const math::rect_t& area, std::u16string_view name) {
    if (!D3D_HasDevice() || area.empty()) {
        return nullptr;
    }
    // An area of 600 by 150 gets a texture of 600 by 300.
    const texture_ptr texture =
        D3D_CreateTexture({area.width(), 2 * area.height()}, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8).object;
    if (!texture) {
        return nullptr;
    }
    texture->SetName(name);
    // A new render target has undefined contents, and whatever is not black would show up in
    // draw().
    texture->Fill({}, blank_color);
    return std::make_shared<message_texture_t>(area, texture);
}

void message_texture_t::clear() {
    lines_.clear();
    line_cover_.clear();
    if (!std::exchange(used_, {}).empty()) {
        texture_->Fill({}, blank_color);
    }
}

void message_texture_t::DrawMessageRun(std::span<const placed_glyph_t> glyphs) {
    if (glyphs.empty() || FAILED(D3D_SetRenderTarget(texture_.get()))) {
        return;
    }
    const math::rect_t upper_half = math::rect_t::at({}, area_.size());
    const math::point_t to_lower_half{0, area_.height()};
    // Each glyph's own run of the font, as before, so that its quads can be told apart.
    std::vector<math::rect_t> inks(glyphs.size());
    {
        const velmora::graphic::scope_2d_t scope;
        const sampler_filter_guard_t filter(D3DTEXF_POINT);
        saved_states_t states;
        // The scissor keeps the halves apart: a glyph hanging below the upper half would otherwise
        // leave its grey shape among the colours.
        states.render(D3DRS_ALPHATESTENABLE, false).render(D3DRS_SCISSORTESTENABLE, true);

        D3D_Device().set_scissor_rect(upper_half);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const glyph_bounds_t bounds;
            draw_glyph_shapes(glyphs.subspan(i, 1), coverage_color);
            inks[i] = bounds.box().intersected(upper_half);
        }
        const math::rect_t lower_half = upper_half.moved(to_lower_half);
        D3D_Device().set_scissor_rect(lower_half);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const glyph_bounds_t bounds;
            draw_glyphs(glyphs.subspan(i, 1), to_lower_half);
            // Brought back to upper-half coordinates: with an area 150 high, ink at 160 to 180
            // counts as 10 to 30. The two drawings are united because one box has to serve both
            // halves.
            inks[i] = inks[i].united(bounds.box().intersected(lower_half).moved({0, -area_.height()}));
        }
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const math::rect_t box = box_around(glyphs[i]).intersected(upper_half);
        used_ = used_.united(box);
        // Icons are not drawn as glyph quads, so only their boxes are known.
        add_to_line(lines_, box, glyphs[i].kind == placed_glyph_t::kind_t::icon ? box : inks[i]);
    }
    std::vector<math::rect_t> line_inks;
    for (const line_t& line : lines_) {
        // The one box shows nothing outside itself.
        line_inks.push_back(line.ink.intersected(used_));
    }
    // Made from all lines again, since a new run may widen the ink of an old line. The pieces must
    // not overlap, or the blends would darken or brighten the shared pixels twice.
    line_cover_ = math::disjoint_cover(line_inks);
    D3D_SetRenderTarget(nullptr);
}

void message_texture_t::draw(const look_t& look, coverage_t coverage) const {
    if (used_.empty()) {
        return;
    }
    const sampler_filter_guard_t filter(look.fade > 0 ? D3DTEXF_LINEAR : D3DTEXF_POINT);
    const std::span<const math::rect_t> whole(&used_, 1);
    const auto layer = [&](std::int32_t source_top, float shift, gfx::color_t color, D3DBLEND source, D3DBLEND scene) {
        saved_states_t states;
        states.render(D3DRS_SRCBLEND, source).render(D3DRS_DESTBLEND, scene);
        // Each box is drawn once, as the one box would draw it, so the pixels left out are those of black texels.
        const gfx::device_t& device = D3D_Device();
        // With a fractional shift, linear filtering mixes in neighbouring texels, so the cut edges
        // could differ from those of the one box.
        const bool lines = coverage == coverage_t::lines && std::fmod(shift, 1.0f) == 0 &&
                           gfx::black_texels_keep_target(device, device.render_target().format());
        for (const math::rect_t& box : lines ? std::span<const math::rect_t>(line_cover_) : whole) {
            D3DTexture::Draw(texture_.get(), math::rectf_t::from(box.moved(look.position)).moved({shift, shift}),
                             math::rectf_t::from(box.moved({0, source_top})), color);
        }
    };
    // The fade 0 gives level 255, and 1 gives level 0, at which none of the passes changes the
    // scene.
    const auto level = static_cast<std::uint32_t>(math::to_int(255 - 255 * look.fade));
    // The shadow's shift goes from 2 to -2 while the text's goes from 0 to 4; at a fade of 0.25
    // both are 1.
    const float drift = fade_drift * look.fade;
    layer(0, shadow_distance - drift, grey(level), D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR);
    layer(0, drift, grey(level), D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR);
    // Added last, as the mask would darken the text too if it came later. It shares the mask's
    // drift to stay on the darkened spot, and dimming halves the text's level but not the
    // shadow's.
    layer(area_.height(), drift, grey(look.dimmed ? level / 2 : level), D3DBLEND_ONE, D3DBLEND_ONE);
}

} // namespace scenario
