#pragma once

#include "platform/graphics/capabilities.h"
#include "platform/graphics/device_state.h"
#include "platform/graphics/picture.h"
#include "platform/os/result.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace window {
class gl_surface_t;
}

namespace gfx {

struct draw_call_t;

/// A new object, or why there is none.
template <class Handle>
struct created_t {
    HRESULT result = E_FAIL;
    Handle object{};
};

/// How a picture becomes a texture.
struct picture_options_t {
    /// A side of 0 takes the picture's.
    math::extent_t size;
    /// Whether the picture is scaled to that size. Otherwise it is cut, or padded with transparent black.
    bool scale = false;
    /// Unknown takes the picture's.
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::uint32_t usage = 0;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    /// They come from the file when it has them all, and are computed otherwise.
    int levels = 1;
    /// Asks for a cube texture, which only a cube picture can give.
    bool cube = false;
};

/// The fixed-function drawing device: the states that it inherits, and what can be done with them. Main thread only.
///
/// It draws into an off-screen back buffer, with y downward and pixel centres on whole numbers. Consecutive draws
/// under equal states are merged, so drawing one quad a call is cheap.
class device_t : public device_state_t {
public:
    /// D3DERR_NOTAVAILABLE without a window, D3DERR_INVALIDCALL for a size or format that cannot be had.
    [[nodiscard]] static created_t<std::unique_ptr<device_t>> create(std::shared_ptr<window::gl_surface_t> window,
                                                                     const present_parameters_t& parameters);
    device_t(const device_t&) = delete;
    device_t& operator=(const device_t&) = delete;
    ~device_t();

    [[nodiscard]] const capabilities_t& capabilities() const;
    [[nodiscard]] adapter_identifier_t adapter() const;
    /// Nothing when the driver does not tell.
    [[nodiscard]] std::optional<video_memory_t> video_memory() const;
    /// With the back buffer's real format.
    [[nodiscard]] const present_parameters_t& present_parameters() const { return parameters_; }

    // Frames

    /// S_OK, or D3DERR_DEVICELOST while the OpenGL context cannot be made current.
    [[nodiscard]] HRESULT test_cooperative_level();
    /// Makes a new black back buffer and depth buffer, and puts every state back to its default. Textures, surfaces,
    /// buffers and effects all keep their contents. A failure changes nothing.
    HRESULT reset(const present_parameters_t& parameters);
    /// Shows the back buffer in the window.
    HRESULT present();
    /// Waits until everything drawn so far is done.
    void finish();

    // Textures and surfaces. New ones are transparent black, or opaque black when they have no alpha.

    [[nodiscard]] created_t<std::shared_ptr<texture_t>> create_texture(const texture_desc_t& desc);
    [[nodiscard]] created_t<std::shared_ptr<texture_t>> create_texture(const picture_t& picture,
                                                                       const picture_options_t& options = {});
    /// With D3DUSAGE_RENDERTARGET a render target, with D3DUSAGE_DEPTHSTENCIL a depth buffer, else a plain surface.
    [[nodiscard]] created_t<surface_t> create_surface(math::extent_t size, D3DFORMAT format, std::uint32_t usage = 0,
                                                      D3DPOOL pool = D3DPOOL_DEFAULT);

    /// Copies an area (or all) onto an area (or all) of another surface, scaling it and converting the format.
    /// D3DERR_INVALIDCALL when an area is empty or reaches outside its surface.
    HRESULT stretch_rect(const surface_t& source, std::optional<math::rect_t> from, const surface_t& destination,
                         std::optional<math::rect_t> to, D3DTEXTUREFILTERTYPE filter = D3DTEXF_NONE);
    /// The same without scaling.
    HRESULT update_surface(const surface_t& source, std::optional<math::rect_t> from, const surface_t& destination,
                           math::point_t to = {});

    // Targets

    [[nodiscard]] const surface_t& back_buffer() const { return back_buffer_; }
    [[nodiscard]] const surface_t& render_target() const { return render_target_; }
    /// The surface must have been made with D3DUSAGE_RENDERTARGET. Viewport and scissor rectangle become all of it.
    HRESULT set_render_target(const surface_t& target);
    [[nodiscard]] const surface_t& depth_stencil() const { return depth_stencil_; }
    /// No surface draws without one. One smaller than the render target is replaced by a spare while that is drawn to.
    HRESULT set_depth_stencil(const surface_t& depth_stencil);

    /// Clears what the D3DCLEAR_ flags name: the rectangles, or all, within the viewport and an enabled scissor. Depth
    /// and stencil that no draw has touched since they were last cleared whole to the same values are left alone.
    HRESULT clear(std::uint32_t flags, color_t color, float depth = 1, std::uint32_t stencil = 0,
                  std::span<const math::rect_t> rects = {});

    // Drawing. D3DERR_INVALIDCALL without a vertex format, or when vertices or indices are missing.

    /// Draws all of an array or vector of vertices, which are in the current vertex format.
    template <class Vertices>
    HRESULT draw(D3DPRIMITIVETYPE type, const Vertices& vertices) {
        const auto count = primitive_count(type, std::size(vertices));
        return draw_primitive_up(type, count, bytes_of(vertices), sizeof(*std::data(vertices)));
    }

    template <class Vertices, class Indices>
    HRESULT draw_indexed(D3DPRIMITIVETYPE type, const Vertices& vertices, const Indices& indices) {
        const auto count = primitive_count(type, std::size(indices));
        return draw_indexed_primitive_up(type, count, indices, bytes_of(vertices), sizeof(*std::data(vertices)));
    }

    /// From the caller's memory, which is copied.
    HRESULT draw_primitive_up(D3DPRIMITIVETYPE type, std::size_t primitives, os::byte_view_t vertices,
                              std::uint32_t stride);
    HRESULT draw_indexed_primitive_up(D3DPRIMITIVETYPE type, std::size_t primitives,
                                      std::span<const std::uint16_t> indices, os::byte_view_t vertices,
                                      std::uint32_t stride);
    HRESULT draw_indexed_primitive_up(D3DPRIMITIVETYPE type, std::size_t primitives,
                                      std::span<const std::uint32_t> indices, os::byte_view_t vertices,
                                      std::uint32_t stride);

    /// From the stream source, and the index buffer. `base_vertex` is added to every index.
    HRESULT draw_primitive(D3DPRIMITIVETYPE type, std::size_t first_vertex, std::size_t primitives);
    HRESULT draw_indexed_primitive(D3DPRIMITIVETYPE type, std::size_t base_vertex, std::size_t first_index,
                                   std::size_t primitives);

    /// While set, draws and clears into the back buffer succeed without drawing: for a scene drawn under another
    /// that covers all of it before the picture is shown, whose other work must still go on. Draws into textures
    /// are made as ever, as their pictures last.
    void set_back_buffer_covered(bool covered) { back_buffer_covered_ = covered; }
    [[nodiscard]] bool back_buffer_covered() const { return back_buffer_covered_; }
    /// While set, every draw and clear is left out, into textures, depth and stencil too: for frames whose pictures
    /// nobody looks at, whose other work must go on as ever. Uploads, fills and copies are still made. Each surface
    /// that is drawn or cleared meanwhile goes stale (surface_t::stale), and so does whatever a draw made while
    /// drawing takes from stale pixels, by sampling them or testing stale depth and stencil; a whole clear while
    /// drawing makes a target good again, and so does the next frame's first draw into a back buffer that was
    /// presented and discarded. Each read of a stale surface's pixels is counted.
    void set_undrawn(bool undrawn) { undrawn_ = undrawn; }
    [[nodiscard]] bool undrawn() const { return undrawn_; }
    [[nodiscard]] std::uint64_t stale_reads() const;

    /// How many whole primitives so many vertices or indices make.
    [[nodiscard]] static std::size_t primitive_count(D3DPRIMITIVETYPE type, std::size_t vertices);
    /// Whether an effect's pass runs, whose shaders take the place of the lighting and texture stages.
    [[nodiscard]] bool effect_pass_running() const;
    /// How many draws have reached OpenGL, after merging.
    [[nodiscard]] std::uint64_t submitted_draws() const;
    /// The compiler's words on the last shader that it refused; such a draw fails with D3DERR_DRIVERINTERNALERROR.
    [[nodiscard]] const std::string& shader_log() const;

private:
    friend class effect_t;

    explicit device_t(std::shared_ptr<renderer_t> renderer);
    /// With undefined pixels.
    created_t<std::shared_ptr<texture_t>> allocate(texture_desc_t desc);
    [[nodiscard]] bool owns(const surface_t& surface, std::uint32_t usage = 0) const;
    HRESULT submit(const draw_call_t& call);
    /// The depth buffer that goes with the render target: the one that is set, or the spare.
    const surface_t& fitting_depth_stencil();
    /// The depth and stencil flags of a clear that still have something to do on the surface.
    [[nodiscard]] std::uint32_t depth_stencil_clears_needed(const surface_t& depth_stencil, std::uint32_t flags,
                                                            float depth, std::uint32_t stencil,
                                                            std::span<const math::rect_t> areas) const;
    void note_depth_stencil_clear(const surface_t& depth_stencil, std::uint32_t flags, float depth,
                                  std::uint32_t stencil, std::span<const math::rect_t> areas);
    /// Forgets the clean depth buffer where the draw may write depth or stencil.
    void note_depth_stencil_draw();
    /// The first draw or clear into the back buffer after it was presented and discarded begins a frame afresh.
    void note_next_frame();
    /// Whether a draw or clear into the render target is left out as covered.
    [[nodiscard]] bool covers_back_buffer() const;
    /// Whether a draw can write depth or stencil.
    [[nodiscard]] bool writes_depth_stencil() const;
    /// How far a draw can reach: its viewport, and the scissor rectangle when that is on.
    [[nodiscard]] math::rect_t draw_reach() const;
    /// Marks stale what a draw made with the renderer's pipeline took from stale pixels.
    void note_stale_sources();

    std::shared_ptr<renderer_t> renderer_;
    present_parameters_t parameters_;
    bool back_buffer_covered_ = false;
    bool undrawn_ = false;
    bool back_buffer_discarded_ = false;
    surface_t back_buffer_;
    surface_t render_target_;
    surface_t depth_stencil_;
    surface_t spare_depth_stencil_;

    /// A depth buffer that holds one depth and one stencil value everywhere, as its last whole clear left it.
    struct clean_depth_stencil_t {
        surface_t surface;
        float depth = 1;
        std::uint32_t stencil = 0;
    };
    std::optional<clean_depth_stencil_t> clean_depth_stencil_;
};

} // namespace gfx
