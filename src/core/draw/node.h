#pragma once

#include "core/draw/param.h"
#include "core/node/ptr_container.h"

#include <cstdint>
#include <limits>

namespace velmora::draw {

/// Something that a scene draws in 2D. Lower priorities are drawn first, and among equal ones greater depths.
class node_t {
public:
    node_t(const node_t&) = delete;
    node_t& operator=(const node_t&) = delete;
    virtual ~node_t() = default;

    /// Once a frame, before any node is drawn: the place to rebuild what depends on the parameter.
    virtual void transform(const draw_param_t& /*param*/) {}
    virtual void draw(const draw_param_t& param) = 0;

    [[nodiscard]] std::int32_t draw_priority() const { return priority_; }
    [[nodiscard]] float draw_depth() const { return depth_; }
    void set_order(std::int32_t priority, float depth = 1);

protected:
    explicit node_t(std::int32_t priority = 0, float depth = 1) : priority_(priority), depth_(depth) {}

private:
    std::int32_t priority_;
    float depth_;
};

struct order_t {
    static bool less(const node_t& left, const node_t& right) {
        return left.draw_priority() != right.draw_priority() ? left.draw_priority() < right.draw_priority()
                                                             : left.draw_depth() > right.draw_depth();
    }
};

/// Both ends count.
struct priority_range_t {
    std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    std::int32_t highest = std::numeric_limits<std::int32_t>::max();
};

class container_t : public ptr_container::container_t<node_t, order_t> {
public:
    void transform_nodes(const draw_param_t& param);
    void draw_nodes(const draw_param_t& param, priority_range_t priorities = {});
};

} // namespace velmora::draw
