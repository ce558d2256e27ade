#pragma once

#include "core/draw/param.h"
#include "device/d3d/blend.h"
#include "device/d3d/guards.h"

#include <optional>

// Each of these touches the device only when the node's state differs from its parent's, and puts back what it found.
namespace velmora::draw {

class filter_scope_t {
public:
    explicit filter_scope_t(state_pair_t filter);

private:
    std::optional<graphic::sampler_filter_guard_t> guard_;
};

class blend_scope_t {
public:
    explicit blend_scope_t(state_pair_t blend);
    blend_scope_t(const blend_scope_t&) = delete;
    blend_scope_t& operator=(const blend_scope_t&) = delete;
    ~blend_scope_t();

private:
    std::optional<graphic::raw_blend_t> saved_;
};

} // namespace velmora::draw
