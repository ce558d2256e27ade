#pragma once

#include "core/draw/node.h"

#include <cstdint>

namespace velmora::draw {

/// A draw node with a place, a filter, a blend and an opacity of its own, which it combines with its parent's.
class has_bone_t : public node_t {
public:
    void transform(const draw_param_t& parent) override;
    void draw(const draw_param_t& parent) override;

    [[nodiscard]] draw_param_t compose(const draw_param_t& parent) const;

    /// From this node's coordinates to its parent's.
    math::matrix_t bone;
    std::int32_t filter = inherit_filter;
    std::int32_t blend = inherit_blend;
    double alpha = 1;

protected:
    explicit has_bone_t(std::int32_t priority = 0, float depth = 1) : node_t(priority, depth) {}

    virtual void transform_children(const draw_param_t& /*composed*/, const draw_param_t& /*parent*/) {}
    /// The device has the composed filter and blend.
    virtual void draw_self(const draw_param_t& composed, const draw_param_t& parent) = 0;
};

/// A group: it draws the nodes inserted into it, which it does not own.
class has_children_t : public has_bone_t, public container_t {
public:
    explicit has_children_t(std::int32_t priority = 0, float depth = 1) : has_bone_t(priority, depth) {}

protected:
    void transform_children(const draw_param_t& composed, const draw_param_t& parent) override;
    void draw_self(const draw_param_t& composed, const draw_param_t& parent) override;
};

} // namespace velmora::draw
