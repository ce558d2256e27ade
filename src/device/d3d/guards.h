#pragma once

#include "device/d3d/blend.h"
#include "device/d3d/quality.h"
#include "platform/graphics/device_state.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace gfx {
class line_t;
}

// Drawing code leaves the device as it found it. Each class here saves some states when it is made and puts them
// back when it ends. They need a device, and they nest.
namespace velmora::graphic {

class texture_t;

class guard_t {
public:
    guard_t(const guard_t&) = delete;
    guard_t& operator=(const guard_t&) = delete;

protected:
    guard_t() = default;
    ~guard_t() = default;
};

/// Any number of render, sampler and texture-stage states. Each call saves one, and sets it when given a value.
///
///     saved_states_t states;
///     states.render(D3DRS_ZENABLE, false).sampler(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
class saved_states_t : guard_t {
public:
    saved_states_t() = default;
    ~saved_states_t() { restore(); }

    saved_states_t& render(D3DRENDERSTATETYPE state, std::optional<std::uint32_t> value = {});
    saved_states_t& render_float(D3DRENDERSTATETYPE state, float value);
    saved_states_t& sampler(unsigned stage, D3DSAMPLERSTATETYPE state, std::optional<std::uint32_t> value = {});
    saved_states_t& stage(unsigned stage, D3DTEXTURESTAGESTATETYPE state, std::optional<std::uint32_t> value = {});
    saved_states_t& fvf(std::optional<std::uint32_t> value = {});

    /// Puts them back now, the last saved first.
    void restore();

private:
    enum class kind_t { render, sampler, stage, fvf };

    struct entry_t {
        kind_t kind;
        unsigned stage;
        std::uint32_t state;
        std::uint32_t value;
    };

    saved_states_t& save(entry_t current, std::optional<std::uint32_t> value);
    static void write(const entry_t& entry);

    std::vector<entry_t> saved_;
};

/// The texture of stage 0, which becomes the given one or none.
class texture_guard_t : guard_t {
public:
    explicit texture_guard_t(texture_t* texture = nullptr);
    ~texture_guard_t();

private:
    std::shared_ptr<gfx::texture_t> saved_;
};

/// The vertex stream and the index buffer, which are both cleared.
class stream_source_guard_t : guard_t {
public:
    stream_source_guard_t();
    ~stream_source_guard_t();

private:
    gfx::stream_source_t stream_;
    std::shared_ptr<gfx::index_buffer_t> indices_;
};

/// The minification and magnification filters of sampler 0.
class sampler_filter_guard_t {
public:
    explicit sampler_filter_guard_t(D3DTEXTUREFILTERTYPE filter);

private:
    saved_states_t states_;
};

/// The world transform, which becomes the identity.
class world_transform_guard_t : guard_t {
public:
    world_transform_guard_t();
    ~world_transform_guard_t();

private:
    math::matrix_t saved_;
};

/// All the states of a raw_blend_ex_t.
class blend_guard_t : guard_t {
public:
    blend_guard_t() = default;
    explicit blend_guard_t(const raw_blend_ex_t& blend) { blend.apply(); }
    ~blend_guard_t() { saved_.apply(); }

private:
    raw_blend_ex_t saved_ = raw_blend_ex_t::capture();
};

/// One light and its switch. A light that had never been set is left switched off.
class light_guard_t : guard_t {
public:
    explicit light_guard_t(unsigned index = 0);
    ~light_guard_t();

private:
    unsigned index_;
    std::optional<gfx::light_t> light_;
    bool enabled_;
};

/// Begins a line object, if there is one, and ends it.
class line_begin_guard_t : guard_t {
public:
    explicit line_begin_guard_t(std::shared_ptr<gfx::line_t> line);
    ~line_begin_guard_t();

private:
    std::shared_ptr<gfx::line_t> line_;
    bool begun_;
};

/// Prepares the device for alpha-blended drawing in screen space.
class scope_2d_t {
public:
    scope_2d_t();

private:
    texture_guard_t texture_;
    stream_source_guard_t streams_;
    saved_states_t states_;
    blend_guard_t blend_{default_blend()};
};

/// Prepares the device for lit drawing with a depth test. Fog, ambient light, blending and light 0 stay as they are,
/// and are put back too.
class scope_3d_t {
public:
    scope_3d_t();

private:
    texture_guard_t texture_;
    stream_source_guard_t streams_;
    saved_states_t states_;
    blend_guard_t blend_;
    light_guard_t light_;
};

/// Draws the texture of stage 0 with its colours inverted.
class auto_invert_texture01_t {
public:
    auto_invert_texture01_t();

private:
    saved_states_t states_;
    shaders_forbidden_t no_shaders_;
};

} // namespace velmora::graphic
