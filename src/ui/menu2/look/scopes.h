#pragma once

#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "platform/math/geometry.h"

#include <memory>

namespace menu2 {

/// While it lives, pictures are loaded at full size, whatever the scene has asked for.
class full_size_scope_t : texture_load_scope_t {
public:
    full_size_scope_t() : texture_load_scope_t({.mip_levels = texture_load_settings().mip_levels, .divisor = 1}) {}
};

/// Puts back the texture of stage 0, which it leaves bound meanwhile.
class saved_texture_t : velmora::graphic::guard_t {
public:
    saved_texture_t();
    ~saved_texture_t();

private:
    std::shared_ptr<gfx::texture_t> saved_;
};

/// The device states that all menu drawing starts from: alpha blending, no tests, wrapping textures.
class DrawStateScope {
public:
    explicit DrawStateScope(bool linear_filter = false);

private:
    velmora::graphic::saved_states_t states_;
    velmora::graphic::stream_source_guard_t streams_;
    saved_texture_t texture_;
    full_size_scope_t full_size_;
};

/// Confines drawing to a rectangle while it lives.
class ClipScope : velmora::graphic::guard_t {
public:
    explicit ClipScope(const math::rect_t& clip);
    ~ClipScope() { Close(); }

    void Change(const math::rect_t& clip);
    /// Lifts the clip, for something that is to reach beyond it, until the next Apply() or Change().
    void Close();
    /// Puts a lifted clip back in force.
    void Apply();

    [[nodiscard]] const math::rect_t& rect() const { return clip_; }

private:
    math::rect_t clip_;
    math::rect_t outer_clip_;
    bool outer_enabled_;
    bool applied_ = false;
};

} // namespace menu2
