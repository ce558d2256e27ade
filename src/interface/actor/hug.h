#pragma once

#include "core/node/advancer.h"
#include "core/node/render.h"
#include "core/node/suicider.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace velmora::puppet {
class pose_request_t;
class puppet_t;
} // namespace velmora::puppet

/// A hug on the stage: the clinging unit's body leaps from its place onto another unit, rides on it wherever it goes,
/// and leaps back at the end. The clinger keeps its place on the floor meanwhile; only its body moves.
namespace velmora::Interface {

class actor_t;

class hug_t final : public render::node_t, public advancer::node_t, public suicider::node_t {
public:
    /// An immediate hug shows the clinger on its host from the first drawn frame.
    hug_t(actor_t& host, actor_t& clinger, bool immediate);
    ~hug_t() override;

    /// Leaps back and lets go; or, immediately, lets go at once where the body stands.
    void end(bool immediate);
    /// Places the body; once a frame, before the scene draws.
    void prepare(const render::render_param_t& param) override;
    void render(const render::render_param_t& /*param*/) override {}
    void advance(const inputter::state_t& state) override;

    [[nodiscard]] bool alive() const { return state_ != finished; }
    [[nodiscard]] const actor_t* host() const { return host_; }
    /// Where the hug draws the clinger now; none once it has let go.
    [[nodiscard]] std::optional<math::vec3_t> anchor() const;
    /// The height of the leap's arc at t from 0 to 1: 3 at the middle, 0 at both ends.
    [[nodiscard]] static float arc(float t);

    enum state_t : std::int32_t { leaping_on = 0, attached = 1, leaping_back = 2, finished = 3 };
    [[nodiscard]] state_t state() const { return state_; }

private:
    void place();

    const actor_t* host_;
    std::weak_ptr<actor_t> host_ref_;
    std::weak_ptr<actor_t> clinger_ref_;
    std::weak_ptr<puppet::puppet_t> body_ref_;
    std::shared_ptr<puppet::pose_request_t> pose_;
    state_t state_ = leaping_on;
    double timer_ = 0;
    math::vec3_t start_;
    std::shared_ptr<math::vec3_t> anchor_;
    math::vec3_t host_position_;
    math::vec3_t host_offset_;
};

/// The hug in which the actor clings, while it lives.
[[nodiscard]] std::shared_ptr<hug_t> clinging_hug(const actor_t& clinger);
/// The actor clings to the host: nothing when it already clings to it; a hug with another host ends at once first.
void hug(actor_t& clinger, actor_t& host, bool immediate);

/// Makes the actors' hugs these: `actor_hooks()` begin, release, end and the clinging test.
void connect_hugs();

/// Seconds of the leaps on and back, from btConfig 233 and 234.
inline constexpr std::int32_t hug_on_cell = 233;
inline constexpr std::int32_t hug_back_cell = 234;
inline constexpr float default_leap_seconds = 0.3f;

} // namespace velmora::Interface
