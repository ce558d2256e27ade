/*
 * Turns strips of points into triangles and draws them with the device under a fixed set of
 * blending states. Points in space are first taken to clip space, cut at the near plane and
 * projected to pixels; from there both kinds of strip share the same path. A stroke lays parallel
 * rails beside each segment and fills the gaps between them. The saved device state also tells
 * whether a begin is open: without one, a draw call opens and closes its own.
 */
#include "platform/graphics/line.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace gfx {
namespace {

// Gouraud shading carries the fade between rails of different alpha. The alpha test drops pixels
// with alpha 0, so the clear edges leave no depth behind.
constexpr std::pair<D3DRENDERSTATETYPE, std::uint32_t> line_states[] = {
    {D3DRS_ALPHABLENDENABLE, true},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SEPARATEALPHABLENDENABLE, false},
    {D3DRS_ALPHATESTENABLE, true},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_FOGENABLE, false},
};

/// A line along the stroke: how far it lies beside the middle, and its colour.
struct rail_t {
    float offset;
    color_t color;
};

/// Turns segments into triangles.
class stroke_t {
public:
    stroke_t(float width, bool antialias, color_t color) {
        if (!antialias) {
            rails_ = {{-width / 2, color}, {width / 2, color}};
            return;
        }
        // Each edge fades over one pixel. A line thinner than that gets fainter instead.
        const float core = std::max(width - 1, 0.0f) / 2;
        // A width of 3 gives rails at -2, -1, 1 and 2. A width of 0.5 gives a core of 0, so the
        // two solid rails meet in the middle with half the alpha.
        const color_t solid = with_alpha(color, channel_to_byte(alpha_of(color) / 255.0f * std::min(width, 1.0f)));
        const color_t clear = with_alpha(color, 0);
        rails_ = {{-core - 1, clear}, {-core, solid}, {core, solid}, {core + 1, clear}};
    }

    /// The ends are in pixels, with their depths.
    void add(math::vec3_t from, math::vec3_t to) {
        const math::vec2_t along{to.x - from.x, to.y - from.y};
        // Rejects a length of zero, and infinite or NaN ones, which give no direction to
        // normalize.
        if (!std::isnormal(math::length(along))) {
            return;
        }
        const math::vec2_t across = math::normalize(math::vec2_t{-along.y, along.x});
        const auto corner = [across](math::vec3_t end, rail_t rail) {
            return screen_vertex_t{end.x + across.x * rail.offset, end.y + across.y * rail.offset, end.z, 1,
                                   rail.color};
        };
        // Each pair of neighbouring rails bounds a quad of two triangles: 6 vertices a segment for
        // 2 rails, 18 for 4.
        for (std::size_t i = 0; i + 1 < rails_.size(); ++i) {
            const rail_t a = rails_[i];
            const rail_t b = rails_[i + 1];
            vertices_.insert(vertices_.end(), {corner(from, a), corner(to, a), corner(from, b), corner(from, b),
                                               corner(to, a), corner(to, b)});
        }
    }

    [[nodiscard]] std::span<const screen_vertex_t> vertices() const { return vertices_; }

private:
    std::vector<rail_t> rails_;
    std::vector<screen_vertex_t> vertices_;
};

/// Cuts off what lies before the near plane. False when nothing is left.
bool clip_to_near_plane(math::vec4_t& a, math::vec4_t& b) {
    if (a.z < 0 && b.z < 0) {
        return false;
    }
    if (a.z < 0 || b.z < 0) {
        math::vec4_t& hidden = a.z < 0 ? a : b;
        // With depths -1 and 3 the share is -1 / -4 = 0.25, which lands on depth 0. Rounding may
        // leave a trace, so the depth is then set exactly.
        hidden = math::lerp(a, b, a.z / (a.z - b.z));
        hidden.z = 0;
    }
    // to_pixels divides by w, so both ends need a positive one.
    return a.w > 0 && b.w > 0;
}

math::vec3_t to_pixels(math::vec4_t clip, const viewport_t& viewport) {
    return math::project(clip.xyz() / clip.w, viewport, {});
}

} // namespace

void line_t::set_width(float width) {
    if (width > 0) {
        width_ = width;
    }
}

HRESULT line_t::begin() {
    if (saved_) {
        return D3DERR_INVALIDCALL;
    }
    // The copy must be taken before the first state changes, since end puts back what it holds.
    saved_ = *device_;
    for (const auto& [state, value] : line_states) {
        device_->set_render_state(state, value);
    }
    device_->set_texture_stage_state(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    return S_OK;
}

HRESULT line_t::end() {
    if (!saved_) {
        return D3DERR_INVALIDCALL;
    }
    device_->restore(*saved_);
    saved_.reset();
    return S_OK;
}

HRESULT line_t::draw(std::span<const math::vec2_t> points, color_t color) {
    if (points.size() < 2) {
        return D3DERR_INVALIDCALL;
    }
    stroke_t stroke(width_, antialias_, color);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        stroke.add({points[i].x, points[i].y, 0}, {points[i + 1].x, points[i + 1].y, 0});
    }
    return draw_triangles(stroke.vertices());
}

HRESULT line_t::draw_transform(std::span<const math::vec3_t> points, const math::matrix_t& transform, color_t color) {
    if (points.size() < 2) {
        return D3DERR_INVALIDCALL;
    }
    stroke_t stroke(width_, antialias_, color);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        math::vec4_t from = math::transform(points[i], transform);
        math::vec4_t to = math::transform(points[i + 1], transform);
        if (clip_to_near_plane(from, to)) {
            stroke.add(to_pixels(from, device_->viewport()), to_pixels(to, device_->viewport()));
        }
    }
    return draw_triangles(stroke.vertices());
}

HRESULT line_t::draw_triangles(std::span<const screen_vertex_t> vertices) {
    const bool alone = !saved_;
    if (alone) {
        begin();
    }
    device_->set_fvf(screen_vertex_t::fvf);
    // The result is kept so that end still restores the states when drawing fails.
    const HRESULT result = device_->draw(D3DPT_TRIANGLELIST, vertices);
    if (alone) {
        end();
    }
    return result;
}

} // namespace gfx
