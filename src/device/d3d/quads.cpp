// Drawing single quads in screen space: with a texture, and of one colour.

#include "device/d3d/app.h"
#include "device/d3d/color_fill.h"
#include "device/d3d/errors.h"
#include "device/d3d/texture.h"
#include "settings/screen.h"

namespace {

/// Pixel centres lie on whole numbers, so edges lie half a pixel before them.
constexpr math::vec2_t to_pixel_edges{-0.5f, -0.5f};

/// Texture coordinates for each pixel of the picture file, along one axis.
float texel_step(int source, int image, int texture) {
    // A 1024 pixel file kept as a 512 pixel image in a 512 pixel texture gives 0.5 / 512, so file
    // pixel 1024 lands on coordinate 1. A zero size must not divide: without a source size the
    // reduction counts as 1, and without a texture size the step is 0.
    const float reduction = source != 0 ? static_cast<float>(image) / static_cast<float>(source) : 1;
    return texture != 0 ? reduction / static_cast<float>(texture) : 0;
}

// Changes only x and y. Depth and texture coordinates stay, so the picture turns with its corners.
void rotate_about(std::span<gfx::textured_screen_vertex_t> corners, math::vec2_t centre, float angle) {
    const math::vec3_t pivot{centre.x, centre.y, 0};
    const math::matrix_t turn =
        math::matrix_t::translation(-pivot) * math::matrix_t::rotation_z(angle) * math::matrix_t::translation(pivot);
    for (auto& corner : corners) {
        const math::vec2_t turned = math::transform_coord(math::vec2_t{corner.x, corner.y}, turn);
        corner.x = turned.x;
        corner.y = turned.y;
    }
}

} // namespace

// Takes a rectangle in pixels of the picture file, so callers need not know whether loading has
// shrunk the picture or the texture is larger than it.
math::rectf_t D3DTexture::coordinates_of(const math::rectf_t& source) const {
    const math::extent_t size = texture_size();
    const float u = texel_step(source_size_.width, image_size_.width, size.width);
    const float v = texel_step(source_size_.height, image_size_.height, size.height);
    return {source.left * u, source.top * v, source.right * u, source.bottom * v};
}

// Without a source the coordinates run from 0 to 1 over the whole texture, including any part
// beyond the picture. A null texture takes the same path, as it has no sizes to ask for.
HRESULT D3DTexture::Draw(const D3DTexture* texture, const math::rectf_t& destination,
                         const std::optional<math::rectf_t>& source, gfx::color_t color, float angle) {
    const math::rectf_t at = destination.moved(to_pixel_edges);
    const math::rectf_t uv = texture && source ? texture->coordinates_of(*source) : math::rectf_t{0, 0, 1, 1};
    const float z = settings::depth_2d();
    gfx::textured_screen_vertex_t corners[] = {
        {at.left, at.top, z, 1, color, uv.left, uv.top},
        {at.right, at.top, z, 1, color, uv.right, uv.top},
        {at.left, at.bottom, z, 1, color, uv.left, uv.bottom},
        {at.right, at.bottom, z, 1, color, uv.right, uv.bottom},
    };
    if (angle != 0) {
        rotate_about(corners, destination.center(), angle);
    }
    return DrawStrip(texture, gfx::textured_screen_vertex_t::fvf, corners);
}

// Unlike Draw, a missing source here means the whole picture and not the whole texture. A 300
// pixel wide picture in a 512 pixel texture then ends at u = 300 / 512, about 0.59.
HRESULT D3DTexture::DrawRect(const math::rect_t& destination, const std::optional<math::rect_t>& source,
                             gfx::color_t color, float angle) const {
    return Draw(this, math::rectf_t::from(destination),
                math::rectf_t::from(source.value_or(math::rect_t::at({}, source_size_))), color, angle);
}

HRESULT D3DTexture::DrawStrip(const D3DTexture* texture, std::uint32_t fvf, os::byte_view_t vertices,
                              std::uint32_t stride) {
    gfx::device_t& device = D3D_Device();
    D3D_SetTexture(0, texture);
    device.set_fvf(fvf);
    // Two triangles of a strip read exactly four vertices, so `vertices` must hold at least four
    // of `stride` bytes, laid out as `fvf` says.
    return log_object_error(texture ? texture->name() : std::u16string_view(),
                            device.draw_primitive_up(D3DPT_TRIANGLESTRIP, 2, vertices, stride));
}

HRESULT D3D_ColorFill(const std::optional<math::rectf_t>& area, gfx::color_t color) {
    gfx::device_t& device = D3D_Device();
    // Only the full back buffer is shifted here. A given area is used as it stands, so a caller
    // who wants pixel edges passes them.
    const math::rectf_t at = area ? *area : math::rectf_t::from(device.back_buffer().bounds()).moved(to_pixel_edges);
    const float z = settings::depth_2d();
    const gfx::screen_vertex_t corners[] = {
        {at.left, at.top, z, 1, color},
        {at.right, at.top, z, 1, color},
        {at.left, at.bottom, z, 1, color},
        {at.right, at.bottom, z, 1, color},
    };
    device.set_fvf(gfx::screen_vertex_t::fvf);
    // Takes away whatever an earlier draw left on stage 0, as these vertices carry no texture
    // coordinates.
    device.set_texture(0, nullptr);
    return log_operation_error("D3D_ColorFill", device.draw(D3DPT_TRIANGLESTRIP, corners));
}

// Whole numbers pass unshifted, so the edges run through pixel centres. The rasteriser gives those
// to the left and top sides: 0 to 10 fills pixels 0 to 9.
HRESULT D3D_ColorFillRect(const std::optional<math::rect_t>& area, gfx::color_t color) {
    return D3D_ColorFill(area ? std::optional(math::rectf_t::from(*area)) : std::nullopt, color);
}
