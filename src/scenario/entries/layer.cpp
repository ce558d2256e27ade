/*
 * Puts a colour, a picture file, another layer's texture or a captured surface on a quad and keeps
 * that quad ready to be drawn. One of fill, load, copy and capture supplies the contents and the
 * pose; from then on advance() scrolls the texture coordinates and picks the filter, and draw()
 * picks the addressing. A masked draw calls prepare_for_mask() first, which gives the quad a
 * second set of coordinates. There a layer in screen copy mode also gets its texture, which draw()
 * refills from the back buffer.
 */
#include "scenario/entries/layer.h"

#include "device/d3d/app.h"
#include "device/d3d/color_fill.h"
#include "scenario/entries/patches.h"
#include "scenario/entries/screen_units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <tuple>
#include <utility>

namespace scenario {
namespace {

// The index is the mode number, so the order must stay. Modes 3 and 4 have a source factor of zero
// and can just darken the scene: mode 4 turns a scene value of 0.25 into 0.25 * (1 - 0.25) =
// 0.1875, whatever the layer shows.
constexpr std::array<std::pair<D3DBLEND, D3DBLEND>, 5> blend_modes{{
    {D3DBLEND_ONE, D3DBLEND_ZERO},
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
    {D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR},
}};

math::vec2_t to_vector(math::extent_t size) {
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

math::vec2_t whole(math::vec2_t point) {
    return {std::trunc(point.x), std::trunc(point.y)};
}

// Rounds to the nearest whole number for coordinates from 0 up: 400.5 gives 401. The truncation
// goes towards zero, so this does not hold below 0.
math::vec2_t rounded(math::vec2_t point) {
    return whole(point + math::vec2_t{0.5f, 0.5f});
}

/// The texture coordinates of the far corner of a texture's picture.
math::vec2_t used_part(const D3DTexture& texture) {
    // A picture of 800 x 600 in a texture of 1024 x 1024 ends at 0.78125, 0.5859375.
    const math::vec2_t image = to_vector(texture.image_size()), all = to_vector(texture.texture_size());
    return {image.x / all.x, image.y / all.y};
}

/// Takes whole textures off one coordinate of all vertices, so that long scrolling does not lose precision.
void unwind(std::span<plane_vertex_t> vertices, float plane_vertex_t::*coordinate) {
    // Needs at least one vertex. Coordinates from 1.3 to 2.3 become 0.3 to 1.3; all vertices shift
    // by the same whole number, so a wrapped texture looks the same.
    const auto [lowest, highest] = std::ranges::minmax(vertices, {}, coordinate);
    const float nearest = lowest.*coordinate > 1     ? lowest.*coordinate
                          : highest.*coordinate < -1 ? highest.*coordinate
                                                     : 0;
    for (plane_vertex_t& vertex : vertices) {
        vertex.*coordinate -= std::trunc(nearest);
    }
}

/// How far a mask's coordinates reach beyond it on each side, on a screen that is not 16 : 9.
math::vec2_t mask_overhang() {
    constexpr float wide = 16.0f / 9;
    const auto aspect = static_cast<float>(settings::screen().aspect);
    return aspect > wide ? math::vec2_t{(aspect / wide - 1) / 2, 0} : math::vec2_t{0, (1 - aspect / wide) / 2 / aspect};
}

} // namespace

CLayer::CLayer() {
    filter = D3DTEXF_LINEAR;
    set_pixel_centred(true);
}

HRESULT CLayer::fill(gfx::color_t fill_color, math::vec2_t size) {
    pixel_size_ = size * display_scale();
    set_color(fill_color);
    move_to(screen_origin());
    return CreateVB(D3DPT_TRIANGLESTRIP, plane_vertex_t::fvf_one_set, standard_quad(pixel_size_));
}

HRESULT CLayer::load(std::u16string_view path, math::vec2_t repeat, float zoom) {
    // A failure leaves before the pivot, the position and the quad are touched.
    if (const HRESULT loaded = LoadTexture(path, {.fresh = true}); FAILED(loaded)) {
        return loaded;
    }
    const math::vec2_t size = to_vector(image_size()) * zoom;
    const math::vec2_t used = used_part(*texture());
    // A picture 101 pixels wide gets the pivot 50, not 50.5, because is_pixel_exact() refuses a
    // pivot between pixels.
    set_pivot(whole(size / 2));
    // The pivot is the point that lies at the position, so adding it puts the top left corner at
    // the screen's origin.
    move_to(screen_origin() + pivot());
    // Size and coordinates grow together, so the texels keep their size. If the picture fills its
    // texture, a repeat of 2 ends at u = 2, which makes tiles() ask for wrapping.
    return CreateVB(
        D3DPT_TRIANGLESTRIP, plane_vertex_t::fvf_one_set,
        standard_quad({size.x * repeat.x, size.y * repeat.y}, {0, 0, used.x * repeat.x, used.y * repeat.y}));
}

// Takes the source's vertices as they are now, scrolled coordinates included. The blend mode, the
// screen copy mode and the state of the mask are not handed over, nor is is_capture_, so
// recapture() refuses a copy and cannot overwrite the shared texture through it.
HRESULT CLayer::copy(const CLayer& source) {
    if (source.vertices().empty()) {
        return E_FAIL;
    }
    set_texture(source.texture());
    set_image_size(source.image_size());
    copy_motion(source);
    filter = source.filter;
    scroll = source.scroll;
    pixel_size_ = source.pixel_size_;
    return CreateVB(D3DPT_TRIANGLESTRIP, source.fvf(), source.vertices());
}

HRESULT CLayer::capture(const gfx::surface_t& source, float zoom) {
    const math::vec2_t size = to_vector(source.size()) * zoom;
    // Direct3D 9 can stretch into a texture's surface only if the texture is a render target.
    const HRESULT created =
        CreateTexture({math::to_int(size.x), math::to_int(size.y)}, D3DUSAGE_RENDERTARGET, source.format());
    if (FAILED(created)) {
        return created;
    }
    // Must be set before recapture(), which fails without it.
    is_capture_ = true;
    set_pivot(rounded(to_vector(image_size()) / 2));
    move_to(rounded(math::rectf_t::from(settings::screen().view).center()));
    return recapture(source);
}

HRESULT CLayer::recapture(const gfx::surface_t& source) {
    if (!is_capture_) {
        return E_FAIL;
    }
    const gfx::surface_t target = texture()->surface();
    // Equal sizes are copied texel for texel; any other size is smoothed.
    return D3D_Device().stretch_rect(source, {}, target, {},
                                     source.size() == target.size() ? D3DTEXF_POINT : D3DTEXF_LINEAR);
}

pose_t CLayer::pose() const {
    return {{position().x, position().y}, pivot(), scale(), angle(), color()};
}

void CLayer::set_pose(const pose_t& pose) {
    set_position({pose.position.x, pose.position.y, 0});
    set_pivot(pose.pivot);
    set_scale(pose.scale);
    set_angle(pose.angle);
    set_color(pose.color);
}

void CLayer::set_blend_mode(std::int32_t mode) {
    if (mode >= 0 && mode < std::ssize(blend_modes)) {
        std::tie(source_blend, destination_blend) = blend_modes[static_cast<std::size_t>(mode)];
    }
}

void CLayer::rebuild() {
    // A full rebuild would take the vertices' own colour.
    set_color(color());
    BuildTransform(true);
}

// Expects the frame's pose to be set already, since the choice of the filter reads the scale, the
// angle and the pivot.
void CLayer::advance(double seconds, bool transformed) {
    if (scroll != math::vec2_t{} && !vertices().empty()) {
        scroll_texture(seconds);
    }
    // Point sampling keeps a picture sharp when a texel falls on a pixel. In a frame that moves,
    // scales or turns the layer, linear filtering is used instead.
    filter = !transformed && is_pixel_exact() ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    if (const auto page = anime.advance(seconds); page && texture()) {
        apply_anime_page(*texture(), *page);
    }
}

void CLayer::scroll_texture(double seconds) {
    // A scroll of 0.5 moves the coordinates by 0.5 / 60 = 0.0083 in a frame of a sixtieth of a
    // second. Growing coordinates make the picture slide left and up.
    const math::vec2_t distance = scroll * static_cast<float>(seconds);
    for (plane_vertex_t& vertex : vertices()) {
        vertex.u += distance.x;
        vertex.v += distance.y;
    }
    unwind(vertices(), &plane_vertex_t::u);
    unwind(vertices(), &plane_vertex_t::v);
    rebuild();
}

bool CLayer::is_pixel_exact() const {
    return display_scale() == 1 && scale() == math::vec2_t{1, 1} && angle() == 0 && pivot() == whole(pivot());
}

bool CLayer::prepare_for_mask(const D3DTexture& mask) {
    // This has to come before the test of the mask state: it builds a new quad, which asks for the
    // mask's coordinates again.
    if (copies_screen() && !texture()) {
        make_screen_copy_texture();
    }
    // The coordinates are computed once for each expect_mask(). span_mask() writes to four
    // vertices, so other shapes are left alone and use their first set.
    if (mask_state_ == mask_state_t::expected && vertices().size() == 4) {
        span_mask(mask);
    }
    return mask_state_ == mask_state_t::spanned;
}

void CLayer::span_mask(const D3DTexture& mask) {
    ConvertToTex2();
    const math::vec2_t overhang = copies_screen() ? math::vec2_t{} : mask_overhang();
    const math::vec2_t end = used_part(mask) + overhang;
    // Serves for its texture coordinates alone, hence the empty size. The corners have the order
    // of the layer's own quad, which standard_quad() built as well.
    const auto corners = standard_quad({}, {-overhang.x, -overhang.y, end.x, end.y});
    for (std::size_t i = 0; i < corners.size(); ++i) {
        vertices()[i].u2 = corners[i].u;
        vertices()[i].v2 = corners[i].v;
    }
    rebuild();
    mask_state_ = mask_state_t::spanned;
}

// Clips the quad to the back buffer: 800 pixels from x = -100 leave 0 to 700. Pivot, scale and
// angle are not considered.
math::rect_t CLayer::covered_area() const {
    const math::vec2_t corner = pose().position, far_corner = corner + pixel_size_;
    return math::rect_t{math::to_int(corner.x), math::to_int(corner.y), math::to_int(far_corner.x),
                        math::to_int(far_corner.y)}
        .intersected(D3D_Device().back_buffer().bounds());
}

void CLayer::make_screen_copy_texture() {
    const math::rect_t area = covered_area();
    if (area.empty()) {
        return;
    }
    // The mode is the divisor. An area of 1920 x 1080 at a display scale of 1.5 and mode 2 is
    // divided by 3 and gets a texture of 640 x 360. Thin areas keep at least one texel.
    const math::vec2_t reduced = to_vector(area.size()) / (static_cast<float>(screen_copy_mode_) * display_scale());
    const math::extent_t size{std::max(math::to_int(reduced.x), 1), std::max(math::to_int(reduced.y), 1)};
    set_texture(D3D_CreateTexture(size, D3DUSAGE_RENDERTARGET).object);
    if (!texture()) {
        return;
    }
    // What lies off the screen cannot be copied, so the layer is cut to the rest.
    pixel_size_ = to_vector(area.size());
    move_to({static_cast<float>(area.left), static_cast<float>(area.top)});
    CreateVB(D3DPT_TRIANGLESTRIP, plane_vertex_t::fvf_one_set, standard_quad(pixel_size_));
    // The quad is new, so coordinates written for a mask earlier are lost.
    expect_mask();
}

bool CLayer::tiles() const {
    return std::ranges::any_of(vertices(), [](const plane_vertex_t& vertex) {
        return vertex.u < 0 || vertex.u > 1 || vertex.v < 0 || vertex.v > 1;
    });
}

void CLayer::draw(bool apply_blend) {
    // Filtering a wrapped texture would bleed each edge into the opposite one.
    const D3DTEXTUREADDRESS address = tiles() ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
    D3D_Device().set_sampler_state(0, D3DSAMP_ADDRESSU, address);
    D3D_Device().set_sampler_state(0, D3DSAMP_ADDRESSV, address);
    if (copies_screen()) {
        draw_screen_copy(apply_blend);
    } else {
        Draw(apply_blend);
    }
}

void CLayer::draw_screen_copy(bool apply_blend) {
    gfx::device_t& device = D3D_Device();
    const math::rect_t area = covered_area();
    // The back buffer holds what has been drawn so far in the frame, so the layer shows what lies
    // behind it. Linear filtering then smooths the enlarged copy.
    if (texture() &&
        SUCCEEDED(device.stretch_rect(device.back_buffer(), area, texture()->surface(), {}, D3DTEXF_POINT))) {
        filter = D3DTEXF_LINEAR;
        Draw(apply_blend);
        return;
    }
    // Without a texture, as before the first masked draw, or after a failed copy, the area is
    // filled with the layer's colour. Draw() is not called here, so the blend factors are set by
    // hand.
    if (apply_blend) {
        device.set_render_state(D3DRS_SRCBLEND, source_blend);
        device.set_render_state(D3DRS_DESTBLEND, destination_blend);
    }
    D3D_ColorFillRect(area, color());
}

} // namespace scenario
