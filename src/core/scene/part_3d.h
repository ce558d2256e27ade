#pragma once

#include <functional>

namespace velmora::core {

class core_t;

/// What a core needs of the 3D world that its scene may show.
class part_3d_i {
public:
    /// The core's 2D nodes are drawn in two goes: those of negative priority behind the world's see-through things,
    /// and the others in front.
    enum class LAYER { behind, in_front };

    using prepare_fn = std::function<void()>;
    using layer_fn = std::function<void(LAYER)>;

    virtual ~part_3d_i() = default;

    /// From core_t::resume(): the part enters the core's containers.
    virtual void resume_3d(core_t& core) = 0;
    /// Draws the frame on a cleared target. It calls `prepare` once its camera is set, then `draw_layer` for each
    /// layer.
    virtual void draw_3d(const prepare_fn& prepare, const layer_fn& draw_layer) = 0;
};

} // namespace velmora::core
