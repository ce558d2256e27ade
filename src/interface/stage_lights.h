#pragma once

#include "core/node/advancer.h"
#include "core/node/suicider.h"
#include "platform/graphics/lighting.h"

#include <cstdint>
#include <memory>

namespace velmora::core {
class has_3d_t;
}

namespace velmora::Interface {

/// One of the stage's eight light slots, taken while an owner object lives. The light fades in, stays while the owner
/// lives, fades out once it has gone, and then gives its slot back.
class stage_light_t final : public advancer::node_t, public suicider::node_t, public suicider::has_on_suicide {
public:
    /// Takes the first free slot of the world's light table; none when all eight are in use.
    stage_light_t(core::has_3d_t& world, const std::shared_ptr<void>& owner, const gfx::light_t& light, double fade_in,
                  double fade_out);

    void advance(const inputter::state_t& state) override;
    void on_suicide(bool with_core) override;

    [[nodiscard]] bool placed() const { return placed_; }
    [[nodiscard]] std::int32_t slot() const { return slot_; }
    [[nodiscard]] const gfx::light_t& current() const { return current_; }

    /// -1 fading in, 0 steady, 1 fading out.
    enum state_t : std::int32_t { fading_in = -1, steady = 0, fading_out = 1 };

private:
    void write();
    void scale_colours(double factor);

    core::has_3d_t* world_;
    std::int32_t slot_ = -1;
    std::weak_ptr<void> owner_;
    gfx::light_t base_;
    gfx::light_t current_;
    double fade_in_ = 0;
    double fade_out_ = 0;
    double elapsed_ = 0;
    std::int32_t state_ = fading_in;
    bool placed_ = false;
};

} // namespace velmora::Interface
