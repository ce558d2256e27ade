#pragma once

#include "platform/graphics/gl/pipeline.h"

#include <array>
#include <map>
#include <optional>

namespace gfx {

/// Sets OpenGL's states, skipping those that are set already. Its context must be current for every call.
class gl_state_t {
public:
    /// OpenGL 3.3 has at least this many. The last is kept for filling textures.
    static constexpr unsigned texture_units = 16;

    explicit gl_state_t(std::uint32_t max_anisotropy) : max_anisotropy_(max_anisotropy) {}
    gl_state_t(const gl_state_t&) = delete;
    gl_state_t& operator=(const gl_state_t&) = delete;
    ~gl_state_t();

    /// For when others may have changed any state.
    void forget() { known_ = {}; }
    /// For when a texture is deleted: its name may come back for another.
    void forget_textures() { known_.textures = {}; }

    void set_raster(const raster_state_t& raster);
    void set_scissor(std::optional<math::rect_t> scissor);
    void set_write_masks(const write_masks_t& masks);
    void use_program(unsigned name);
    /// Name 0 leaves the unit without a texture.
    void bind_texture(unsigned unit, unsigned name, bool cube, const sampling_t& sampling);

private:
    /// Nothing stands for "unknown".
    struct known_t {
        std::optional<blend_state_t> blend;
        std::optional<depth_state_t> depth;
        std::optional<stencil_state_t> stencil;
        std::optional<write_masks_t> masks;
        std::optional<std::uint32_t> cull;
        std::optional<viewport_t> viewport;
        std::optional<std::optional<math::rect_t>> scissor;
        std::optional<bool> clip_plane;
        std::optional<unsigned> program;
        std::array<std::optional<unsigned>, texture_units> textures;
        std::array<std::optional<sampling_t>, texture_units> samplings;
    };

    unsigned sampler_for(const sampling_t& sampling);

    std::uint32_t max_anisotropy_;
    known_t known_;
    std::map<sampling_t, unsigned> samplers_;
};

} // namespace gfx
