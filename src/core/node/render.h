#pragma once

#include "core/node/ptr_container.h"

#include <cstdint>

namespace velmora::render {

/// Which part of a frame's 3D drawing is going on.
struct render_param_t {
    /// 0 to 7; each has its own blending.
    std::int32_t pass = 0;
    /// Grows with every drawn frame.
    std::uint32_t counter = 0;
    bool fog = false;
};

/// Something that draws in a scene's 3D world. Greater depths go first.
class node_t {
public:
    node_t(const node_t&) = delete;
    node_t& operator=(const node_t&) = delete;
    virtual ~node_t() = default;

    /// Once a frame, when the camera is set and before anything is drawn.
    virtual void prepare(const render_param_t& /*param*/) {}
    /// Once for each pass.
    virtual void render(const render_param_t& param) = 0;

    [[nodiscard]] float render_depth() const { return depth_; }
    void set_render_depth(float depth);

protected:
    explicit node_t(float depth = 1) : depth_(depth) {}

private:
    float depth_;
};

struct order_t {
    static bool less(const node_t& left, const node_t& right) { return left.render_depth() > right.render_depth(); }
};

class container_t : public ptr_container::container_t<node_t, order_t> {
public:
    void prepare(const render_param_t& param);
    void render(const render_param_t& param);
};

} // namespace velmora::render
