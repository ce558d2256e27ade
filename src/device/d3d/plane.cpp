/*
 * Builds textured quads in screen coordinates, transforms them on the CPU and draws them.
 * CreateVB() stores the untransformed vertices in source_, BuildTransform() derives built_ from
 * them, and Draw() sends built_ to the device. Setters such as set_color() only mark what is
 * stale, so the rebuild waits for the next Draw(). Every plane enters itself in one process-wide
 * list, in order of creation, which AnimateAll() and DrawOverlays() walk.
 */
#include "device/d3d/plane.h"

#include "device/d3d/app.h"
#include "device/d3d/errors.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/path.h"

#include <algorithm>
#include <limits>

namespace {

/// Never destroyed, as statics may hold planes.
std::vector<D3DPlane*>& plane_list() {
    static auto& planes = *new std::vector<D3DPlane*>;
    return planes;
}

math::vec2_t to_vector(math::extent_t size) {
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

/// The texture coordinates of an area given in texels.
math::rectf_t coordinates_of(const math::rect_t& area, const D3DTexture& texture) {
    const math::rectf_t texels = math::rectf_t::from(area);
    const math::vec2_t size = to_vector(texture.texture_size());
    return {texels.left / size.x, texels.top / size.y, texels.right / size.x, texels.bottom / size.y};
}

math::rectf_t bounds_of(std::span<const plane_vertex_t> vertices) {
    constexpr float far = std::numeric_limits<float>::max();
    math::rectf_t box{far, far, -far, -far};
    for (const plane_vertex_t& vertex : vertices) {
        box = {std::min(box.left, vertex.x), std::min(box.top, vertex.y), std::max(box.right, vertex.x),
               std::max(box.bottom, vertex.y)};
    }
    return box;
}

} // namespace

std::array<plane_vertex_t, 4> standard_quad(math::vec2_t size, const math::rectf_t& uv, gfx::color_t color) {
    // Direct3D 9 puts pixel centres at whole coordinates, so a quad 4 wide runs from -0.5 to 3.5
    // to cover pixels 0 to 3 and map texels one to one. The corners go top left, top right, bottom
    // left, bottom right, as a triangle strip needs.
    constexpr float edge = -0.5f;
    return {{
        {edge, edge, 0, 1, color, uv.left, uv.top},
        {size.x + edge, edge, 0, 1, color, uv.right, uv.top},
        {edge, size.y + edge, 0, 1, color, uv.left, uv.bottom},
        {size.x + edge, size.y + edge, 0, 1, color, uv.right, uv.bottom},
    }};
}

D3DPlane::D3DPlane() {
    plane_list().push_back(this);
}

D3DPlane::~D3DPlane() {
    std::erase(plane_list(), this);
}

gfx::created_t<std::shared_ptr<D3DPlane>> D3DPlane::Create(std::u16string_view path, bool as_texture,
                                                           const texture_request_t& request, bool mirrored) {
    auto plane = std::make_shared<D3DPlane>();
    const HRESULT result = as_texture ? plane->LoadTexture(path, request, mirrored)
                                      : plane->LoadSurface(path, request.format, request.pool);
    // The plane is returned even when loading failed, so callers must check the result and not the
    // pointer.
    return {result, std::move(plane)};
}

std::shared_ptr<D3DPlane> D3DPlane::CreateFromTexture(texture_ptr texture, const std::optional<math::rect_t>& area) {
    auto plane = std::make_shared<D3DPlane>();
    if (texture) {
        const math::rect_t texels = area.value_or(texture->surface().bounds());
        plane->CreateVB(D3DPT_TRIANGLESTRIP, plane_vertex_t::fvf_one_set,
                        standard_quad(to_vector(texels.size()), coordinates_of(texels, *texture)));
        plane->texture_ = std::move(texture);
    }
    return plane;
}

HRESULT D3DPlane::CreateVB(D3DPRIMITIVETYPE type, std::uint32_t fvf, std::span<const plane_vertex_t> vertices) {
    if (fvf != plane_vertex_t::fvf_one_set && fvf != plane_vertex_t::fvf_two_sets) {
        ReleaseVB();
        DebugPrint("%s: invalid fvf format.", "D3DPlane::CreateVB");
        return E_INVALIDARG;
    }
    // The copy is complete before source_ is replaced, which ConvertToTex2() relies on when it
    // passes source_ itself.
    source_ = std::vector(vertices.begin(), vertices.end());
    primitive_type_ = type;
    fvf_ = fvf;
    BuildTransform(true);
    return S_OK;
}

void D3DPlane::ReleaseVB() {
    source_.clear();
    built_.clear();
}

HRESULT D3DPlane::ConvertToTex2() {
    if (fvf_ == plane_vertex_t::fvf_two_sets) {
        return S_OK;
    }
    if (source_.empty()) {
        return log_object_error(name_, E_FAIL);
    }
    for (plane_vertex_t& vertex : source_) {
        vertex.u2 = vertex.u;
        vertex.v2 = vertex.v;
    }
    return CreateVB(primitive_type_, plane_vertex_t::fvf_two_sets, source_);
}

math::matrix_t D3DPlane::placement() const {
    using math::matrix_t;
    // The factors act from left to right: the pivot moves to the origin, then come scale, rotation
    // and position. With pivot (10, 10), scale 2, no rotation and position (100, 50), the point
    // (10, 10) lands on (100, 50) and (20, 10) on (120, 50).
    return matrix_t::translation({-pivot_.x, -pivot_.y, 0}) * matrix_t::scaling({scale_.x, scale_.y, 1}) *
           matrix_t::rotation_z(angle_) * matrix_t::translation(position_);
}

// A full build starts again from source_ and places every vertex; otherwise built_ keeps what is
// not stale. Positions are computed from source_, never from built_, so repeated transforms do not
// add up.
void D3DPlane::BuildTransform(bool full) {
    if (full) {
        built_ = source_;
    }
    const math::matrix_t matrix = placement();
    // The shift takes out the quad's -0.5 offset during the transform. At scale 2 about the
    // origin, a right edge of 3.5 becomes 4, then 8, then 7.5, and the left edge stays at -0.5;
    // unshifted they would be 7 and -1.
    const float shift = pixel_centred_ ? 0.5f : 0;
    for (std::size_t i = 0; i < built_.size(); ++i) {
        const plane_vertex_t& from = source_[i];
        plane_vertex_t& to = built_[i];
        if (full || stale_.positions) {
            const math::vec4_t placed = math::transform(math::vec3_t{from.x + shift, from.y + shift, 0}, matrix);
            to.x = placed.x - shift;
            to.y = placed.y - shift;
            // Depth comes from position_.z alone, as each vertex enters with z 0, and is held to
            // the 0 to 1 range of the depth buffer.
            to.z = std::clamp(placed.z, 0.0f, 1.0f);
        }
        if (stale_.colors) {
            to.color = color_;
        }
        if (stale_.alphas) {
            to.color = gfx::with_alpha(from.color, gfx::alpha_of(color_));
        }
    }
    bounds_ = bounds_of(built_);
    stale_ = {};
}

HRESULT D3DPlane::cover_with_texture(math::extent_t size) {
    // For an image 100 wide in a texture 128 wide, u ends at 0.78125, so the unused part is not
    // mapped.
    math::rectf_t uv = coordinates_of(math::rect_t::at({}, size), *texture_);
    if (mirrored_) {
        std::swap(uv.left, uv.right);
    }
    return CreateVB(D3DPT_TRIANGLESTRIP, plane_vertex_t::fvf_one_set, standard_quad(to_vector(size), uv));
}

HRESULT D3DPlane::CreateTexture(math::extent_t size, std::uint32_t usage, D3DFORMAT format, bool keep_size) {
    texture_ = nullptr;
    ReleaseVB();
    const texture_result_t created = D3D_CreateTexture(size, usage, format);
    if (FAILED(created.result)) {
        return log_operation_error("D3DPlane::CreateTexture", created.result);
    }
    texture_ = created.object;
    if (keep_size) {
        image_size_ = texture_->image_size();
    }
    return cover_with_texture(size);
}

HRESULT D3DPlane::LoadTexture(std::u16string_view path, const texture_request_t& request, bool mirrored) {
    texture_ = nullptr;
    ReleaseVB();
    const texture_result_t loaded = D3D_LoadTexture(path, request);
    if (FAILED(loaded.result)) {
        return log_file_error(path, loaded.result);
    }
    texture_ = loaded.object;
    name_after(path);
    // This must be set before cover_with_texture(), which reads it to swap left and right.
    mirrored_ = mirrored;
    image_size_ = texture_->image_size();
    return cover_with_texture(image_size_);
}

HRESULT D3DPlane::CreateSurface(math::extent_t size, D3DFORMAT format, D3DPOOL pool, std::u16string_view path) {
    surface_ = {};
    if (!D3D_HasDevice()) {
        return log_file_error(path, E_FAIL);
    }
    const auto created = D3D_Device().create_surface(size, format, 0, pool);
    if (SUCCEEDED(created.result)) {
        surface_ = created.object;
        image_size_ = size;
    }
    return log_file_error(path, created.result);
}

HRESULT D3DPlane::load_surface_file(std::u16string_view path, D3DFORMAT format, D3DPOOL pool) {
    const auto file = LoadFile(path);
    if (!file || file->empty()) {
        return E_FAIL;
    }
    const auto picture = gfx::decode_picture(*file);
    if (!picture) {
        return D3DXERR_INVALIDDATA;
    }
    // A surface made earlier is reused with its own size and format; the format and pool arguments
    // then go unused, and the picture is cropped to its bounds.
    if (!surface_) {
        const auto usable = supported_format(format == D3DFMT_UNKNOWN ? picture->info.format : format);
        if (!usable) {
            return D3DERR_NOTAVAILABLE;
        }
        // Direct3D 9 does not create plain surfaces in the managed pool, so that request becomes
        // the default pool.
        const HRESULT created =
            CreateSurface(picture->info.size, *usable, pool == D3DPOOL_MANAGED ? D3DPOOL_DEFAULT : pool, path);
        if (FAILED(created)) {
            return created;
        }
    }
    return surface_.write(picture->image().cropped(surface_.bounds()));
}

HRESULT D3DPlane::LoadSurface(std::u16string_view path, D3DFORMAT format, D3DPOOL pool) {
    const HRESULT result = load_surface_file(path, format, pool);
    if (FAILED(result)) {
        // This also drops a surface that existed before the call.
        surface_ = {};
        return log_file_error(path, result);
    }
    name_after(path);
    return result;
}

void D3DPlane::name_after(std::u16string_view path) {
    if (name_.empty()) {
        name_ = os::file_name(path);
    }
}

void D3DPlane::set_color(gfx::color_t color) {
    color_ = color;
    stale_.colors = true;
}

void D3DPlane::set_alpha(std::uint8_t alpha) {
    color_ = gfx::with_alpha(color_, alpha);
    stale_.alphas = true;
}

HRESULT D3DPlane::Draw(bool apply_blend) {
    if (stale_.positions || stale_.colors || stale_.alphas) {
        BuildTransform(false);
    }
    if (built_.empty()) {
        return log_object_error(name_, D3DERR_INVALIDCALL);
    }
    gfx::device_t& device = D3D_Device();
    // States set here stay on the device after the call, so callers who need the old ones back use
    // a guard. D3DTEXF_NONE leaves the sampler's filters as they are.
    if (filter != D3DTEXF_NONE) {
        device.set_sampler_state(0, D3DSAMP_MINFILTER, filter);
        device.set_sampler_state(0, D3DSAMP_MAGFILTER, filter);
    }
    if (apply_blend) {
        device.set_render_state(D3DRS_SRCBLEND, source_blend);
        device.set_render_state(D3DRS_DESTBLEND, destination_blend);
    }
    device.set_fvf(fvf_);
    D3D_SetTexture(0, texture_.get());
    return log_object_error(name_, device.draw(primitive_type_, built_));
}

void D3DPlane::set_callback(callback_t callback) {
    // Animate() copies this shared pointer, so a callback may replace itself or destroy its plane
    // and still finish.
    callback_ = callback ? std::make_shared<callback_t>(std::move(callback)) : nullptr;
}

HRESULT D3DPlane::Animate(double seconds) {
    if (!callback_) {
        return S_OK;
    }
    // The plane may be gone when the callback returns.
    const auto callback = callback_;
    const std::u16string name = name_;
    return (*callback)(*this, seconds) ? S_OK : log_object_error(name, E_FAIL);
}

void D3DPlane::AnimateAll(double seconds) {
    // Planes with a callback are marked first, then stepped one by one. If A's step destroys B, B
    // has left the list and the next search finds C. The mark is cleared before the step, since
    // the plane may not exist afterwards.
    for (D3DPlane* plane : plane_list()) {
        plane->awaits_step_ = plane->has_callback();
    }
    // Each step may change the list, so the search starts from its head every time.
    for (;;) {
        const auto next = std::ranges::find_if(plane_list(), &D3DPlane::awaits_step_);
        if (next == plane_list().end()) {
            return;
        }
        (*next)->awaits_step_ = false;
        (*next)->Animate(seconds);
    }
}

void D3DPlane::DrawOverlays() {
    gfx::device_t& device = D3D_Device();
    device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
    device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Draw() runs no callback, so the list does not change during this loop. Later planes are
    // drawn over earlier ones, and a failed Draw() does not stop the rest.
    for (D3DPlane* plane : plane_list()) {
        if (plane->overlay) {
            plane->Draw();
        }
    }
}
