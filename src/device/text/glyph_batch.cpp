/*
 * Turns glyphs into screen quads and draws them in as few calls as their textures and filters
 * allow. Each glyph is placed, cut to the target and copied once per offset into a vertex buffer
 * that all batches share. The buffer is drawn when the texture or filter changes, when it is full,
 * or when the owner calls for it. Every quad also reports its corners to the innermost living
 * bounds object, which passes its box outward when it ends.
 */
#include "device/text/glyph_batch.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/text/font.h"
#include "settings/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using vertex_t = gfx::textured_screen_vertex_t;

// The highest vertex number is 4095, well within the 16-bit indices.
constexpr std::size_t max_quads = 1024;
constexpr std::size_t corners_per_quad = 4;
// Corners come as top left, top right, bottom left, bottom right; these are the two triangles
// between them. add_quad() must keep that order.
constexpr std::array<std::uint16_t, 6> quad_triangles{0, 1, 3, 3, 2, 0};
constexpr math::vec2_t unscaled{1, 1};
// Direct3D 9 has pixel centres at whole coordinates, so quads move by half a pixel to lay texels
// exactly on pixels.
constexpr math::vec2_t to_pixel_edges{-0.5f, -0.5f};

// The same pattern for every quad, worked out once. Index 7 is entry 1 of quad 1, which gives 1 *
// 4 + 1 = 5.
constexpr auto quad_indices = [] {
    std::array<std::uint16_t, max_quads * quad_triangles.size()> indices{};
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::size_t quad = i / quad_triangles.size();
        indices[i] = static_cast<std::uint16_t>(quad * corners_per_quad + quad_triangles[i % quad_triangles.size()]);
    }
    return indices;
}();

// Kept between texts, so that its storage is used again.
std::vector<vertex_t> vertex_memory;

glyph_bounds_t* innermost_bounds = nullptr;

/// Cuts one axis of a rectangle to the range from 0 to `limit`.
void cut(float& from, float& to, float& source_from, float& source_to, float limit, float scale) {
    // The source shrinks along, or the glyph would be squeezed instead of cut. At a scale of 2, a
    // start of -4 skips 2 texels.
    if (from < 0) {
        source_from -= from / scale;
        from = 0;
    }
    if (to > limit) {
        source_to -= (to - limit) / scale;
        to = limit;
    }
}

float truncated(float value) {
    return static_cast<float>(math::to_int(value));
}

} // namespace

glyph_batch_t::glyph_batch_t(math::extent_t target, math::vec2_t scale, std::span<const math::vec2_t> offsets)
    : clip_(math::rectf_t::from(math::rect_t::at({}, target))), scale_(scale), offsets_(offsets),
      depth_(settings::depth_2d()), vertices_(vertex_memory) {
    vertices_.clear();
}

bool glyph_batch_t::clip(math::rectf_t& destination, math::rectf_t& source) const {
    // Rejecting what lies wholly outside, or only touches the edge, means that cut() is left with
    // a part that can be seen.
    if (destination.right <= 0 || destination.bottom <= 0 || destination.left >= clip_.right ||
        destination.top >= clip_.bottom) {
        return false;
    }
    cut(destination.left, destination.right, source.left, source.right, clip_.right, scale_.x);
    cut(destination.top, destination.bottom, source.top, source.bottom, clip_.bottom, scale_.y);
    return true;
}

void glyph_batch_t::DrawGlyphQuads(const glyph_t& glyph, math::vec2_t pen, gfx::color_t color,
                                   const std::optional<glyph_transform_t>& transform) {
    // The overhang is the part of the picture left of the pen, in texels, so it is scaled too.
    pen.x -= static_cast<float>(glyph.overhang) * scale_.x;
    math::rectf_t source = math::rectf_t::from(glyph.source);
    math::rectf_t at = math::rectf_t{0, 0, source.width() * scale_.x, source.height() * scale_.y}.moved(
        transform ? pen + transform->shift : pen);
    if (!clip(at, source)) {
        return;
    }
    // Whole pixels keep unscaled glyphs sharp, as each texel then meets one pixel.
    if (scale_ == unscaled) {
        at = {truncated(at.left), truncated(at.top), truncated(at.right), truncated(at.bottom)};
    }
    // Once scaled or transformed, texels no longer match pixels one to one, so they are blended.
    const bool filtered = transform || scale_ != unscaled;
    if (glyph.texture != texture_ || filtered != filtered_) {
        // Must come before the two assignments, because flush() draws the waiting quads with the
        // old texture and filter.
        flush();
        texture_ = glyph.texture;
        filtered_ = filtered;
    }
    const math::rectf_t uv = texture_->coordinates_of(source);
    for (const math::vec2_t offset : offsets_) {
        add_quad(at.moved(offset + to_pixel_edges), uv, color, transform ? transform->angle : 0);
    }
}

void glyph_batch_t::add_quad(const math::rectf_t& at, const math::rectf_t& uv, gfx::color_t color, float angle) {
    // The index table covers no more quads than this.
    if (vertices_.size() == max_quads * corners_per_quad) {
        flush();
    }
    std::array<vertex_t, corners_per_quad> corners{{
        {at.left, at.top, depth_, 1, color, uv.left, uv.top},
        {at.right, at.top, depth_, 1, color, uv.right, uv.top},
        {at.left, at.bottom, depth_, 1, color, uv.left, uv.bottom},
        {at.right, at.bottom, depth_, 1, color, uv.right, uv.bottom},
    }};
    // Each quad turns about its own centre, not about the pen.
    if (angle != 0) {
        const math::vec2_t centre = at.center();
        const math::matrix_t turn = math::matrix_t::rotation_z(angle);
        for (vertex_t& corner : corners) {
            const math::vec2_t turned = centre + math::transform_coord(math::vec2_t{corner.x, corner.y} - centre, turn);
            corner.x = turned.x;
            corner.y = turned.y;
        }
    }
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
    // Taken after the turn, so that the box covers the quad where it really lies.
    if (glyph_bounds_t* bounds = glyph_bounds_t::active()) {
        std::array<math::vec2_t, corners_per_quad> places;
        std::ranges::transform(corners, places.begin(), [](const vertex_t& corner) {
            return math::vec2_t{corner.x, corner.y};
        });
        bounds->add(places);
    }
}

void glyph_batch_t::flush() {
    // Also keeps the null texture of a new batch from being used below, since a texture is set
    // before the first quad is added.
    if (vertices_.empty()) {
        return;
    }
    velmora::graphic::saved_states_t states;
    // This format has no colour of its own; constant white stands in for it.
    if (texture_->format() == D3DFMT_A8) {
        states.stage(0, D3DTSS_COLORARG1, D3DTA_CONSTANT).stage(0, D3DTSS_CONSTANT, 0xffffffff);
    }
    if (filtered_) {
        states.sampler(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR).sampler(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }
    gfx::device_t& device = D3D_Device();
    D3D_SetTexture(0, texture_);
    device.set_fvf(vertex_t::fvf);
    // Only the front of the table is needed: 3 quads have 12 vertices and use 18 indices.
    const std::span<const std::uint16_t> indices(quad_indices.data(),
                                                 vertices_.size() / corners_per_quad * quad_triangles.size());
    note(device.draw_indexed(D3DPT_TRIANGLELIST, vertices_, indices));
    vertices_.clear();
}

void glyph_batch_t::note(HRESULT result) {
    if (FAILED(result) && SUCCEEDED(result_)) {
        result_ = result;
    }
}

// The living objects form a chain through outer_, so they must end in the reverse order of their
// making.
glyph_bounds_t::glyph_bounds_t() : outer_(std::exchange(innermost_bounds, this)) {}

glyph_bounds_t::~glyph_bounds_t() {
    innermost_bounds = outer_;
    if (outer_) {
        outer_->box_ = outer_->box_.united(box_);
    }
}

glyph_bounds_t* glyph_bounds_t::active() {
    return innermost_bounds;
}

void glyph_bounds_t::add(std::span<const math::vec2_t> corners) {
    if (corners.empty()) {
        return;
    }
    math::vec2_t least = corners.front();
    math::vec2_t most = corners.front();
    for (const math::vec2_t corner : corners) {
        least = {std::min(least.x, corner.x), std::min(least.y, corner.y)};
        most = {std::max(most.x, corner.x), std::max(most.y, corner.y)};
    }
    // A pixel is drawn when its centre, a whole number, lies inside; one more on each side covers every rounding.
    const auto low = [](float value) { return math::to_int(std::floor(value)) - 1; };
    const auto high = [](float value) { return math::to_int(std::ceil(value)) + 2; };
    // Corners from 9.5 to 19.5 give a range from 8 to 22.
    box_ = box_.united({low(least.x), low(least.y), high(most.x), high(most.y)});
}
