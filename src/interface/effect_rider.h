#pragma once

#include "core/node/advancer.h"
#include "core/node/suicider.h"
#include "effect/effect.h"
#include "platform/math/vector.h"

#include <memory>

namespace velmora::puppet {
class locater_t;
}

namespace velmora::Interface {

/// Carries an effect along with a point of a body: each step the effect stands where it started, moved by as much as
/// the point has moved since. It lets go once the effect has ended, and leaves the effect where it is once the body
/// has gone.
class effect_rider_t final : public advancer::node_t, public suicider::node_t {
public:
    /// `start` is where the effect was started; the point's position now is the one the effect keeps its distance to.
    effect_rider_t(CEffect::handle_t effect, math::vec3_t start, std::shared_ptr<const puppet::locater_t> point);

    void advance(const inputter::state_t& state) override;

private:
    CEffect::handle_t effect_;
    math::vec3_t start_;
    math::vec3_t point_start_;
    std::shared_ptr<const puppet::locater_t> point_;
};

} // namespace velmora::Interface
