#pragma once

#include "core/node/advancer.h"
#include "core/node/suicider.h"

#include <memory>

/// The timed nodes that change how an actor looks over several frames: its fades, its dips of opacity, its floating and
/// its growing or shrinking. Each is stepped by the scene core while its frame runs; the fades, the dips and the
/// scaler are kept by the core's suicider list until they end.
namespace velmora::Interface {

class actor_t;

/// Moves a fade factor toward 0 (fading out) or 1 (fading in) by `speed` a second, and ends there. A fade-in lets go
/// of the factor as it ends, so the body no longer counts it.
class fade_runner_t : public suicider::node_t, public suicider::has_on_suicide, public advancer::node_t {
public:
    /// Full to none, or back, in half a second.
    static constexpr double default_speed = 2.0;

    fade_runner_t(std::shared_ptr<double> factor, bool fading_in, double speed = default_speed)
        : factor_(std::move(factor)), fading_in_(fading_in), speed_(speed) {}

    void advance(const inputter::state_t& state) override;
    void on_suicide(bool with_core) override;

    [[nodiscard]] bool fading_in() const { return fading_in_; }

private:
    std::shared_ptr<double> factor_;
    bool fading_in_;
    double speed_;
};

} // namespace velmora::Interface
