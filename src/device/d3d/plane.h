#pragma once

#include "device/d3d/texture.h"
#include "platform/math/vector.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

/// A plane's vertex. The second texture coordinates count only in the two-set format.
struct plane_vertex_t {
    static constexpr std::uint32_t fvf_one_set = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    static constexpr std::uint32_t fvf_two_sets = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2;

    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    gfx::color_t color = 0xffffffff;
    float u = 0;
    float v = 0;
    float u2 = 0;
    float v2 = 0;
};

/// The strip that covers the pixels from (0, 0) to `size` with this part of a texture.
[[nodiscard]] std::array<plane_vertex_t, 4> standard_quad(math::vec2_t size, const math::rectf_t& uv = {0, 0, 1, 1},
                                                          gfx::color_t color = 0xffffffff);

/// A quad or short strip in screen space, with its own placement, colour, blending and, if wanted, a texture and a
/// step that runs every frame. Every plane stands in one list, in the order of construction, that the frame walks.
class D3DPlane {
public:
    /// False counts as a failure and is logged. It may make and destroy planes, its own too.
    using callback_t = std::function<bool(D3DPlane& plane, double seconds)>;

    D3DPlane();
    D3DPlane(const D3DPlane&) = delete;
    D3DPlane& operator=(const D3DPlane&) = delete;
    virtual ~D3DPlane();

    /// A plane of a picture file, as a texture or as a surface. There is a plane even when loading fails.
    [[nodiscard]] static gfx::created_t<std::shared_ptr<D3DPlane>> Create(std::u16string_view path,
                                                                          bool as_texture = true,
                                                                          const texture_request_t& request = {},
                                                                          bool mirrored = false);
    /// A plane of an area of a texture, or of all of it.
    [[nodiscard]] static std::shared_ptr<D3DPlane> CreateFromTexture(texture_ptr texture,
                                                                     const std::optional<math::rect_t>& area = {});

    // Shape

    /// Replaces the vertices. The format is one of plane_vertex_t's two.
    HRESULT CreateVB(D3DPRIMITIVETYPE type, std::uint32_t fvf, std::span<const plane_vertex_t> vertices);
    void ReleaseVB();
    /// Adds a second set of texture coordinates, equal to the first.
    HRESULT ConvertToTex2();
    [[nodiscard]] std::uint32_t fvf() const { return fvf_; }
    /// The vertices before placement. A change shows after BuildTransform(true).
    [[nodiscard]] std::span<plane_vertex_t> vertices() { return source_; }
    [[nodiscard]] std::span<const plane_vertex_t> vertices() const { return source_; }
    /// The vertices as they are drawn. A change lasts until that field is next rebuilt.
    [[nodiscard]] std::span<plane_vertex_t> built_vertices() { return built_; }
    /// Rebuilds what the setters have changed since the last time, or everything from vertices().
    void BuildTransform(bool full);
    /// Of the built vertices.
    [[nodiscard]] const math::rectf_t& bounds() const { return bounds_; }

    // Picture

    /// These two replace the texture, and the vertices by a quad of its size.
    HRESULT CreateTexture(math::extent_t size, std::uint32_t usage, D3DFORMAT format = D3DFMT_UNKNOWN,
                          bool keep_size = true);
    HRESULT LoadTexture(std::u16string_view path, const texture_request_t& request = {}, bool mirrored = false);
    [[nodiscard]] const texture_ptr& texture() const { return texture_; }
    void set_texture(texture_ptr texture) { texture_ = std::move(texture); }

    /// A surface is not drawn by the plane: its owner copies it where it is needed.
    HRESULT CreateSurface(math::extent_t size, D3DFORMAT format, D3DPOOL pool, std::u16string_view path = {});
    /// Into the surface that the plane has, or into a new one of the picture's size.
    HRESULT LoadSurface(std::u16string_view path, D3DFORMAT format = D3DFMT_UNKNOWN, D3DPOOL pool = D3DPOOL_DEFAULT);
    [[nodiscard]] const gfx::surface_t& surface() const { return surface_; }

    [[nodiscard]] math::extent_t image_size() const { return image_size_; }
    void set_image_size(math::extent_t size) { image_size_ = size; }

    void SetName(std::u16string_view name) { name_ = name; }
    [[nodiscard]] const std::u16string& name() const { return name_; }

    // Placement: the pivot is moved to the origin, then the plane is scaled, turned and moved to its position.

    [[nodiscard]] math::vec3_t position() const { return position_; }
    void set_position(math::vec3_t position) { place(position_, position); }
    [[nodiscard]] math::vec2_t pivot() const { return pivot_; }
    void set_pivot(math::vec2_t pivot) { place(pivot_, pivot); }
    /// A negative scale mirrors.
    [[nodiscard]] math::vec2_t scale() const { return scale_; }
    void set_scale(math::vec2_t scale) { place(scale_, scale); }
    [[nodiscard]] float angle() const { return angle_; }
    void set_angle(float radians) { place(angle_, radians); }
    /// Scales and turns about pixel centres, so that the edges stay on pixel edges.
    void set_pixel_centred(bool centred) { place(pixel_centred_, centred); }

    // Look

    [[nodiscard]] gfx::color_t color() const { return color_; }
    /// Gives every vertex this colour.
    void set_color(gfx::color_t color);
    /// Gives every vertex this alpha over its own red, green and blue, and not over those of set_color().
    void set_alpha(std::uint8_t alpha);
    /// D3DTEXF_NONE leaves the sampler as it is.
    D3DTEXTUREFILTERTYPE filter = D3DTEXF_NONE;
    D3DBLEND source_blend = D3DBLEND_SRCALPHA;
    D3DBLEND destination_blend = D3DBLEND_INVSRCALPHA;
    /// Whether the frame draws it, over the scene.
    bool overlay = false;

    HRESULT Draw(bool apply_blend = true);

    void set_callback(callback_t callback);
    [[nodiscard]] bool has_callback() const { return callback_ != nullptr; }
    HRESULT Animate(double seconds);

    /// The frame's two passes. A plane made during the first waits for the next frame.
    static void AnimateAll(double seconds);
    static void DrawOverlays();

private:
    template <class T>
    void place(T& field, T value) {
        field = value;
        stale_.positions = true;
    }

    [[nodiscard]] math::matrix_t placement() const;
    HRESULT cover_with_texture(math::extent_t size);
    HRESULT load_surface_file(std::u16string_view path, D3DFORMAT format, D3DPOOL pool);
    void name_after(std::u16string_view path);

    struct stale_t {
        bool positions = false;
        bool colors = false;
        bool alphas = false;
    };

    std::u16string name_;
    texture_ptr texture_;
    gfx::surface_t surface_;
    math::extent_t image_size_;
    bool mirrored_ = false;

    D3DPRIMITIVETYPE primitive_type_ = D3DPT_TRIANGLESTRIP;
    std::uint32_t fvf_ = 0;
    std::vector<plane_vertex_t> source_;
    std::vector<plane_vertex_t> built_;
    math::rectf_t bounds_;
    stale_t stale_;

    math::vec3_t position_;
    math::vec2_t pivot_;
    math::vec2_t scale_{1, 1};
    float angle_ = 0;
    bool pixel_centred_ = false;
    gfx::color_t color_ = 0xffffffff;

    std::shared_ptr<callback_t> callback_;
    bool awaits_step_ = false;
};
