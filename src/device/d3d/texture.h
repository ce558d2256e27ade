#pragma once

#include "device/d3d/image_cache.h"
#include "platform/graphics/device.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// How a texture is wanted.
struct texture_request_t {
    /// Loads the file anew even when a texture of it is alive. Later loads may still share the new one.
    bool fresh = false;
    std::uint32_t usage = 0;
    /// Unknown takes the picture's own.
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_DEFAULT;
};

/// One texture with its name and sizes, held by std::shared_ptr. The D3D_ functions below make one; every failure
/// is logged where it happens.
class D3DTexture : public std::enable_shared_from_this<D3DTexture> {
public:
    D3DTexture() = default;
    D3DTexture(const D3DTexture&) = delete;
    D3DTexture& operator=(const D3DTexture&) = delete;
    ~D3DTexture();

    /// Becomes an empty texture of one level. An unknown format takes the back buffer's.
    HRESULT Create(math::extent_t size, std::uint32_t usage = 0, D3DFORMAT format = D3DFMT_UNKNOWN,
                   D3DPOOL pool = D3DPOOL_DEFAULT);
    /// These two obey the texture_load_scope_t in force. The path is for the error line.
    HRESULT LoadFromMemory(const image_file_t& file, const texture_request_t& request, std::u16string_view path = {});
    HRESULT CreateCubeTex(const image_file_t& file);

    /// Files the texture under this path, where D3D_FindTexture looks for it.
    void SetPath(std::u16string_view path);
    [[nodiscard]] const std::u16string& path() const { return path_; }
    void SetName(std::u16string_view name) { name_ = name; }
    [[nodiscard]] const std::u16string& name() const { return name_; }

    /// Null while nothing has been created or loaded.
    [[nodiscard]] const std::shared_ptr<gfx::texture_t>& native() const { return native_; }
    /// Level 0.
    [[nodiscard]] gfx::surface_t surface() const { return gfx::surface_t(native_); }
    [[nodiscard]] D3DFORMAT format() const { return native_ ? native_->format() : D3DFMT_UNKNOWN; }
    [[nodiscard]] bool created_empty() const { return created_empty_; }

    /// Of level 0.
    [[nodiscard]] math::extent_t texture_size() const { return native_ ? native_->size() : math::extent_t{}; }
    /// The part of level 0 that holds the picture.
    [[nodiscard]] math::extent_t image_size() const { return image_size_; }
    /// Of the picture in the file, which is larger when it was loaded reduced.
    [[nodiscard]] math::extent_t source_size() const { return source_size_; }
    /// The texture coordinates of an area given in pixels of the picture file.
    [[nodiscard]] math::rectf_t coordinates_of(const math::rectf_t& source) const;

    /// Writes a picture, unscaled, into an area of level 0 or into all of it. What it does not cover of the area
    /// becomes transparent black.
    HRESULT Load(const image_file_t& file, std::optional<math::rect_t> area = {});
    HRESULT LoadImageAt(std::u16string_view path, math::point_t at);
    /// Reads a picture now, for LoadPrepared to write later. Prepared pictures are numbered from 0.
    HRESULT PrepareImage(std::u16string_view path, math::point_t at);
    [[nodiscard]] std::size_t prepared_count() const { return prepared_.size(); }
    [[nodiscard]] math::point_t prepared_position(std::size_t index) const { return prepared_.at(index).at; }
    HRESULT LoadPrepared(std::size_t index);
    HRESULT Fill(std::optional<math::rect_t> area, gfx::color_t color);

    // The drawing operations use the device's current blend and sampler states and settings::depth_2d().

    /// A quad, turned by `angle` radians about its centre. The source is in pixels of the picture file; none is the
    /// whole texture. Without a texture the quad has only its colour.
    static HRESULT Draw(const D3DTexture* texture, const math::rectf_t& destination,
                        const std::optional<math::rectf_t>& source = {}, gfx::color_t color = 0xffffffff,
                        float angle = 0);
    HRESULT DrawRect(const math::rect_t& destination, const std::optional<math::rect_t>& source = {},
                     gfx::color_t color = 0xffffffff, float angle = 0) const;
    /// Four vertices of any format: top left, top right, bottom left, bottom right.
    template <class Vertex>
    static HRESULT DrawStrip(const D3DTexture* texture, std::uint32_t fvf, const Vertex (&corners)[4]) {
        return DrawStrip(texture, fvf, gfx::bytes_of(corners), sizeof(Vertex));
    }
    static HRESULT DrawStrip(const D3DTexture* texture, std::uint32_t fvf, os::byte_view_t vertices,
                             std::uint32_t stride);

private:
    struct prepared_image_t {
        image_file_t file;
        math::point_t at;
    };

    HRESULT load_picture(const image_file_t& file, gfx::picture_options_t options);
    HRESULT write_at(const image_file_t& file, math::point_t at);

    std::u16string path_;
    std::u16string name_;
    std::shared_ptr<gfx::texture_t> native_;
    math::extent_t image_size_;
    math::extent_t source_size_;
    bool created_empty_ = false;
    std::vector<prepared_image_t> prepared_;
};

using texture_ptr = std::shared_ptr<D3DTexture>;
/// The object is null when the result is a failure.
using texture_result_t = gfx::created_t<texture_ptr>;

/// The oldest living texture loaded from this path, in any case of its letters, and of this format if one is given.
[[nodiscard]] texture_ptr D3D_FindTexture(std::u16string_view path, D3DFORMAT format = D3DFMT_UNKNOWN);
/// The living texture of that file, or a new one.
[[nodiscard]] texture_result_t D3D_LoadTexture(std::u16string_view path, const texture_request_t& request = {});
[[nodiscard]] texture_result_t D3D_LoadCubeTexture(std::u16string_view path);
[[nodiscard]] texture_result_t D3D_CreateTexture(math::extent_t size, std::uint32_t usage = 0,
                                                 D3DFORMAT format = D3DFMT_UNKNOWN, D3DPOOL pool = D3DPOOL_DEFAULT);
[[nodiscard]] texture_result_t D3D_CreateTextureFromMemory(os::byte_view_t file, D3DFORMAT format = D3DFMT_UNKNOWN);

/// Binds the texture to a stage; null unbinds it.
void D3D_SetTexture(unsigned stage, const D3DTexture* texture);

/// The format, or the nearest poorer one that the device has; nothing when there is none.
[[nodiscard]] std::optional<D3DFORMAT> supported_format(D3DFORMAT format);

struct texture_load_settings_t {
    /// gfx::all_levels makes them all.
    int mip_levels = 1;
    /// Pictures are loaded this many times smaller.
    int divisor = 1;
};

[[nodiscard]] const texture_load_settings_t& texture_load_settings();

/// Sets how every picture is loaded while it lives.
class texture_load_scope_t {
public:
    explicit texture_load_scope_t(texture_load_settings_t settings);
    texture_load_scope_t(const texture_load_scope_t&) = delete;
    texture_load_scope_t& operator=(const texture_load_scope_t&) = delete;
    ~texture_load_scope_t();

private:
    texture_load_settings_t previous_;
};

/// For shut-down: no later load shares a texture that is alive now.
void forget_texture_paths();
