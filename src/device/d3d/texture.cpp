/*
 * Creates textures, fills them from picture files and shares them by path. D3D_LoadTexture first
 * searches the path cache; on a miss it reads the file, registers the new texture through SetPath
 * and decodes the picture into it. The cache holds plain pointers and owns nothing, so the
 * destructor has to take its entry out. The load settings are one shared value, read at each load
 * and swapped for a time by texture_load_scope_t.
 */
#include "device/d3d/texture.h"

#include "device/d3d/app.h"
#include "device/d3d/errors.h"
#include "platform/os/path.h"
#include "platform/os/unicode.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

texture_load_settings_t load_settings;

/// Textures under one key stand in the order in which they came. Never destroyed, as statics may hold textures.
std::multimap<std::u16string, D3DTexture*>& path_cache() {
    static auto& cache = *new std::multimap<std::u16string, D3DTexture*>;
    return cache;
}

// Paths that differ only in case share a key, and anything from the first NUL on is ignored.
// Without a NUL, find gives npos and substr takes the whole path.
std::u16string D3D_TextureKey(std::u16string_view path) {
    return os::to_upper(path.substr(0, path.find(u'\0')));
}

/// Makes a texture where the options say, or in system memory when video memory has run out.
template <class Options, class Make>
auto create_with_fallback(Options options, Make make) {
    // A managed request is turned into a default one first, so it can fall back as well. Failures
    // other than lack of memory are returned without a second attempt.
    if (options.pool == D3DPOOL_MANAGED) {
        options.pool = D3DPOOL_DEFAULT;
    }
    auto created = make(options);
    if (options.pool == D3DPOOL_DEFAULT &&
        (created.result == D3DERR_OUTOFVIDEOMEMORY || created.result == E_OUTOFMEMORY)) {
        options.pool = D3DPOOL_SYSTEMMEM;
        created = make(options);
    }
    return created;
}

template <class Fill>
texture_result_t make_texture(Fill fill) {
    if (!D3D_HasDevice()) {
        return {E_FAIL};
    }
    auto texture = std::make_shared<D3DTexture>();
    const HRESULT result = fill(*texture);
    // On failure the half-made texture is destroyed here, which also removes a path that it had
    // registered.
    return {result, SUCCEEDED(result) ? std::move(texture) : nullptr};
}

template <class Load>
texture_result_t load_from_file(std::u16string_view path, Load load) {
    return make_texture([&](D3DTexture& texture) {
        const auto file = D3D_ReadImageFile(path);
        if (!file) {
            return log_file_error(path, E_FAIL);
        }
        texture.SetPath(path);
        texture.SetName(os::file_name(path));
        return load(texture, *file);
    });
}

} // namespace

D3DTexture::~D3DTexture() {
    // An empty path has an empty key, which is never entered, so this only removes the old entry.
    // Left in place, it would point to a dead texture.
    SetPath({});
}

void D3DTexture::SetPath(std::u16string_view path) {
    // Both keys are made before path_ changes, since the old one is needed to find the entry.
    const std::u16string old_key = D3D_TextureKey(path_);
    std::u16string key = D3D_TextureKey(path);
    path_ = path;
    // An unchanged key keeps its place in the cache, which matters because D3D_FindTexture takes
    // the first match.
    if (key == old_key) {
        return;
    }
    const auto [first, last] = path_cache().equal_range(old_key);
    // Several textures may stand under one key, so only the entry that points to this one may go.
    // After forget_texture_paths() there may be none.
    if (const auto own = std::find_if(first, last, [&](const auto& entry) { return entry.second == this; });
        own != last) {
        path_cache().erase(own);
    }
    if (!key.empty()) {
        path_cache().emplace(std::move(key), this);
    }
}

HRESULT D3DTexture::Create(math::extent_t size, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool) {
    native_ = nullptr;
    // Keeps D3D_FindTexture from handing this texture out as the content of a file, even if it has
    // a path.
    created_empty_ = true;
    if (!D3D_HasDevice()) {
        return log_operation_error("D3DTexture::Create", E_FAIL);
    }
    gfx::device_t& device = D3D_Device();
    if (format == D3DFMT_UNKNOWN) {
        format = device.present_parameters().back_buffer_format;
    }
    // Callers size textures by their content, and empty content still gets a texture.
    const math::extent_t made{size.width == 0 ? 1 : size.width, size.height == 0 ? 1 : size.height};
    const auto created = create_with_fallback(gfx::texture_desc_t{made, format, usage, pool},
                                              [&](const auto& desc) { return device.create_texture(desc); });
    if (SUCCEEDED(created.result)) {
        native_ = created.object;
        // Records the size that was asked for and not the one made: a request of 0 by 20 makes 1
        // by 20 but still reports 0 by 20.
        image_size_ = source_size_ = size;
    }
    return log_operation_error("D3DTexture::Create", created.result);
}

HRESULT D3DTexture::load_picture(const image_file_t& file, gfx::picture_options_t options) {
    native_ = nullptr;
    if (!D3D_HasDevice()) {
        return E_FAIL;
    }
    const shared_picture_t picture = file.decode();
    if (!picture) {
        return D3DXERR_INVALIDDATA;
    }
    const auto format = supported_format(options.format == D3DFMT_UNKNOWN ? picture->info.format : options.format);
    if (!format) {
        return D3DERR_NOTAVAILABLE;
    }

    const math::extent_t source = picture->info.size;
    const int divisor = std::max(load_settings.divisor, 1);
    options.format = *format;
    // The lower limit of 1 keeps thin pictures alive: 300 by 1 with divisor 2 becomes 150 by 1,
    // not 150 by 0.
    options.size = {std::max(source.width / divisor, 1), std::max(source.height / divisor, 1)};
    options.scale = divisor > 1;
    options.levels = load_settings.mip_levels;
    const auto created =
        create_with_fallback(options, [&](const auto& how) { return D3D_Device().create_texture(*picture, how); });
    if (SUCCEEDED(created.result)) {
        native_ = created.object;
        source_size_ = source;
        // The part of the texture that the picture fills. A 300 pixel picture in a 512 pixel
        // texture counts as 300; one shrunk from 1024 to 512 counts as 512, from which
        // coordinates_of gets its reduction of one half.
        image_size_ = {std::min(texture_size().width, source.width), std::min(texture_size().height, source.height)};
    }
    return created.result;
}

HRESULT D3DTexture::LoadFromMemory(const image_file_t& file, const texture_request_t& request,
                                   std::u16string_view path) {
    return log_file_error(path,
                          load_picture(file, {.format = request.format, .usage = request.usage, .pool = request.pool}));
}

HRESULT D3DTexture::CreateCubeTex(const image_file_t& file) {
    return log_operation_error("D3DTexture::CreateCubeTex(memory)", load_picture(file, {.cube = true}));
}

HRESULT D3DTexture::Load(const image_file_t& file, std::optional<math::rect_t> area) {
    const shared_picture_t picture = file.decode();
    if (!picture) {
        return log_operation_error("D3DTexture::Load", D3DXERR_INVALIDDATA);
    }
    const math::rect_t target = area.value_or(surface().bounds());
    const math::rect_t visible = target.intersected(surface().bounds());
    // Moves the visible part into the picture's own coordinates. A target from (-10, 0) to (90,
    // 100) on a larger surface is visible from (0, 0), so the picture is cropped from (10, 0) to
    // (100, 100). Nothing is scaled.
    const gfx::image_t pixels = picture->image().cropped(visible.moved(math::point_t{} - target.origin()));
    return log_operation_error("D3DTexture::Load", surface().write(pixels, visible.origin()));
}

HRESULT D3DTexture::write_at(const image_file_t& file, math::point_t at) {
    const shared_picture_t picture = file.decode();
    return log_operation_error("D3DTexture::Load",
                               picture ? surface().write(picture->image(), at) : D3DXERR_INVALIDDATA);
}

HRESULT D3DTexture::LoadImageAt(std::u16string_view path, math::point_t at) {
    const auto file = D3D_ReadImageFile(path);
    return file ? write_at(*file, at) : E_FAIL;
}

// Reads the file now and leaves decoding to LoadPrepared. A failed read adds no entry, so indexes
// count successes: if the second of three fails, the third gets index 1.
HRESULT D3DTexture::PrepareImage(std::u16string_view path, math::point_t at) {
    auto file = D3D_ReadImageFile(path);
    if (!file) {
        return E_FAIL;
    }
    prepared_.push_back({std::move(*file), at});
    return S_OK;
}

HRESULT D3DTexture::LoadPrepared(std::size_t index) {
    if (index >= prepared_.size()) {
        return log_operation_error("D3DTexture::Load", E_INVALIDARG);
    }
    // The entry stays, so the same index can be written again.
    return write_at(prepared_[index].file, prepared_[index].at);
}

HRESULT D3DTexture::Fill(std::optional<math::rect_t> area, gfx::color_t color) {
    return log_object_error(name_, surface().fill(color, area));
}

texture_ptr D3D_FindTexture(std::u16string_view path, D3DFORMAT format) {
    const auto [first, last] = path_cache().equal_range(D3D_TextureKey(path));
    for (auto entry = first; entry != last; ++entry) {
        D3DTexture& texture = *entry->second;
        if (!texture.created_empty() && (format == D3DFMT_UNKNOWN || texture.format() == format)) {
            // The lock gives null when the last owner has gone but the destructor has not yet
            // removed the entry.
            return texture.weak_from_this().lock();
        }
    }
    return nullptr;
}

texture_result_t D3D_LoadTexture(std::u16string_view path, const texture_request_t& request) {
    // Only the format is compared with a shared texture; usage and pool count only when the file
    // is loaded. A fresh request skips the search, yet its texture is still registered, behind
    // older ones of that path.
    if (texture_ptr shared = request.fresh ? nullptr : D3D_FindTexture(path, request.format)) {
        return {S_OK, std::move(shared)};
    }
    return load_from_file(path, [&](D3DTexture& texture, const image_file_t& file) {
        return texture.LoadFromMemory(file, request, path);
    });
}

texture_result_t D3D_LoadCubeTexture(std::u16string_view path) {
    if (texture_ptr shared = D3D_FindTexture(path)) {
        return {S_OK, std::move(shared)};
    }
    return load_from_file(path,
                          [](D3DTexture& texture, const image_file_t& file) { return texture.CreateCubeTex(file); });
}

texture_result_t D3D_CreateTexture(math::extent_t size, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool) {
    return make_texture([&](D3DTexture& texture) { return texture.Create(size, usage, format, pool); });
}

texture_result_t D3D_CreateTextureFromMemory(os::byte_view_t file, D3DFORMAT format) {
    return make_texture([&](D3DTexture& texture) {
        // Copies the bytes, so the caller's buffer is not needed afterwards. With no path set, the
        // texture is not shared.
        return texture.LoadFromMemory(image_file_t(os::bytes_t(file.begin(), file.end())), {.format = format});
    });
}

void D3D_SetTexture(unsigned stage, const D3DTexture* texture) {
    static const std::shared_ptr<gfx::texture_t> none;
    D3D_Device().set_texture(stage, texture ? texture->native() : none);
}

// Each step leads towards R5G6B5, where the search gives up, so the loop ends. A8R8G8B8 tries
// A4R4G4B4 first to keep some alpha, then X8R8G8B8 and R5G6B5.
std::optional<D3DFORMAT> supported_format(D3DFORMAT format) {
    while (!gfx::format_supported(format)) {
        switch (format) {
        case D3DFMT_A8R8G8B8: format = D3DFMT_A4R4G4B4; break;
        case D3DFMT_X8R8G8B8: format = D3DFMT_R5G6B5; break;
        case D3DFMT_R5G6B5: return std::nullopt;
        default: format = D3DFMT_X8R8G8B8; break;
        }
    }
    return format;
}

const texture_load_settings_t& texture_load_settings() {
    return load_settings;
}

// Scopes may nest if they end in reverse order, as each puts back the settings it found.
texture_load_scope_t::texture_load_scope_t(texture_load_settings_t settings)
    : previous_(std::exchange(load_settings, settings)) {}

texture_load_scope_t::~texture_load_scope_t() {
    load_settings = previous_;
}

// The textures themselves live on, but later loads of their paths read the files anew. One comes
// back into the cache only when SetPath gives it a different key.
void forget_texture_paths() {
    path_cache().clear();
}
