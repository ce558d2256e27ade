#pragma once

#include "platform/graphics/buffer.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/states.h"
#include "platform/graphics/texture.h"
#include "platform/graphics/vertex_format.h"
#include "platform/math/matrix.h"
#include "platform/math/plane.h"
#include "platform/math/projection.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace gfx {

using viewport_t = math::viewport_t;

struct stream_source_t {
    std::shared_ptr<vertex_buffer_t> buffer;
    /// Both in bytes.
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;

    friend bool operator==(const stream_source_t&, const stream_source_t&) = default;
};

/// Everything that a draw obeys. Setting is cheap and cannot fail, and reading gives back what was set. A stage, light
/// or state that does not exist ignores writes and reads as zero.
class device_state_t {
public:
    device_state_t();

    [[nodiscard]] std::uint32_t render_state(D3DRENDERSTATETYPE state) const {
        return state < render_.size() ? render_[state] : 0;
    }
    void set_render_state(D3DRENDERSTATETYPE state, std::uint32_t value);
    /// For the states that hold the bits of a float.
    [[nodiscard]] float render_state_float(D3DRENDERSTATETYPE state) const;
    void set_render_state_float(D3DRENDERSTATETYPE state, float value);
    void set_render_state(D3DRENDERSTATETYPE, std::floating_point auto) = delete;

    [[nodiscard]] std::uint32_t texture_stage_state(unsigned stage, D3DTEXTURESTAGESTATETYPE state) const;
    void set_texture_stage_state(unsigned stage, D3DTEXTURESTAGESTATETYPE state, std::uint32_t value);

    [[nodiscard]] std::uint32_t sampler_state(unsigned stage, D3DSAMPLERSTATETYPE state) const;
    void set_sampler_state(unsigned stage, D3DSAMPLERSTATETYPE state, std::uint32_t value);

    [[nodiscard]] const std::shared_ptr<texture_t>& texture(unsigned stage) const;
    /// Null leaves the stage without one. Cube textures are for effects: a stage treats one as none.
    void set_texture(unsigned stage, const std::shared_ptr<texture_t>& texture);

    [[nodiscard]] const math::matrix_t& transform(D3DTRANSFORMSTATETYPE state) const;
    void set_transform(D3DTRANSFORMSTATETYPE state, const math::matrix_t& matrix);

    /// Drawing and clearing stay inside it. It does not move pre-transformed vertices or scale their depth.
    [[nodiscard]] const viewport_t& viewport() const { return viewport_; }
    void set_viewport(const viewport_t& viewport) { change(viewport_, viewport); }

    [[nodiscard]] const math::rect_t& scissor_rect() const { return scissor_rect_; }
    void set_scissor_rect(const math::rect_t& rect) { change(scissor_rect_, rect); }

    /// In world space; what lies on the normal's side is kept.
    [[nodiscard]] const math::plane_t& clip_plane() const { return clip_plane_; }
    void set_clip_plane(const math::plane_t& plane) { change(clip_plane_, plane); }

    [[nodiscard]] const material_t& material() const { return material_; }
    void set_material(const material_t& material) { change(material_, material); }

    /// Nothing until the light has been set or switched.
    [[nodiscard]] std::optional<light_t> light(unsigned index) const;
    void set_light(unsigned index, const light_t& light);
    [[nodiscard]] bool light_enabled(unsigned index) const { return index < light_count && lights_enabled_[index]; }
    /// A light that was never set becomes a white one shining along z.
    void enable_light(unsigned index, bool enabled);

    /// The FVF and the declaration are two views of one state. The FVF is 0 for a declaration that has none.
    [[nodiscard]] std::uint32_t fvf() const { return fvf_; }
    void set_fvf(std::uint32_t fvf);
    [[nodiscard]] vertex_declaration_t vertex_declaration() const;
    void set_vertex_declaration(std::span<const vertex_element_t> declaration);

    [[nodiscard]] const stream_source_t& stream_source() const { return stream_source_; }
    void set_stream_source(stream_source_t source) { stream_source_ = std::move(source); }
    [[nodiscard]] const std::shared_ptr<index_buffer_t>& indices() const { return indices_; }
    void set_indices(std::shared_ptr<index_buffer_t> indices) { indices_ = std::move(indices); }

    /// Takes over all of an earlier copy.
    void restore(const device_state_t& saved);

protected:
    /// Whether anything that shapes a draw has changed since the last call.
    bool take_changed() { return std::exchange(changed_, false); }
    void mark_changed() { changed_ = true; }

private:
    struct stage_t {
        std::array<std::uint32_t, D3DTSS_CONSTANT + 1> states{};
        std::array<std::uint32_t, D3DSAMP_MAXANISOTROPY + 1> sampler{};
        std::shared_ptr<texture_t> texture;
    };

    template <class T>
    void change(T& slot, const T& value) {
        if (slot != value) {
            slot = value;
            changed_ = true;
        }
    }

    std::array<std::uint32_t, D3DRS_BLENDOPALPHA + 1> render_{};
    std::array<stage_t, stage_count> stages_;
    std::array<math::matrix_t, 3 + stage_count> transforms_;
    viewport_t viewport_;
    math::rect_t scissor_rect_;
    math::plane_t clip_plane_;
    material_t material_;
    std::array<std::optional<light_t>, light_count> lights_;
    std::array<bool, light_count> lights_enabled_{};
    std::uint32_t fvf_ = 0;
    /// Empty while the FVF describes the vertices.
    vertex_declaration_t declaration_;
    stream_source_t stream_source_;
    std::shared_ptr<index_buffer_t> indices_;
    bool changed_ = true;
};

} // namespace gfx
