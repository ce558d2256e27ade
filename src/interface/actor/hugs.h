#pragma once

#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/render.h"
#include "core/node/suicider.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

namespace velmora::puppet {
class puppet_t;
}

/// One actor clinging to another: the clinger's body leaps onto the host, rides on it wherever it goes, and leaps back
/// to its own place when the hug ends. While it clings, the hug places the clinger's body; the clinger keeps its own
/// place on the floor.
namespace velmora::Interface {

class actor_t;
class implement_t;

/// The node that draws a hug. The scene's suicider list owns it until it has put the body back; the clinger knows it
/// weakly.
class hug_t final : public pre_shared::enable_pre_shared_from_this<hug_t>,
                    public render::node_t,
                    public advancer::node_t,
                    public suicider::node_t {
public:
    enum state_t : std::int32_t { leaping_on = 0, attached = 1, leaping_back = 2, finished = 3 };

    /// Made through make_hug only.
    hug_t(actor_t& host, actor_t& clinger, bool immediate);
    ~hug_t() override;

    /// Leaps back (not immediate), or lets go at once without putting the body back. Nothing while leaping back.
    void end(bool immediate);

    void prepare(const render::render_param_t& param) override;
    void render(const render::render_param_t& /*param*/) override {}
    void advance(const inputter::state_t& state) override;

    [[nodiscard]] state_t state() const { return state_; }
    [[nodiscard]] bool hosted_by(const actor_t& host) const;
    /// Where the hug draws the clinger now; null once it has let go.
    [[nodiscard]] const std::shared_ptr<math::vec3_t>& anchor() const { return anchor_; }

    /// How many world units the body rises at the middle of a leap.
    static constexpr float leap_height = 3.0f;

private:
    [[nodiscard]] math::vec3_t target(const actor_t& clinger, float& facing);
    void release_all();

    actor_t* clinger_;
    std::weak_ptr<actor_t> host_ref_;
    std::weak_ptr<actor_t> clinger_ref_;
    std::weak_ptr<puppet::puppet_t> body_ref_;
    std::shared_ptr<const void> pose_;
    state_t state_ = leaping_on;
    double timer_ = 0;
    math::vec3_t start_;
    std::shared_ptr<math::vec3_t> anchor_;
    math::vec3_t host_position_;
    math::vec3_t host_offset_;
};

/// The clinger takes hold of the host. Nothing when it already clings to that host; a hug on another host ends at
/// once first. An immediate hug is on the host from its first drawn frame.
void hug(actor_t& clinger, actor_t& host, bool immediate);
/// Ends any hug of the clinger at once, then clings to the host at once.
void hug_now(actor_t& clinger, actor_t& host);
/// Ends the clinger's hug, if it has one.
void end_hug(actor_t& clinger, bool immediate);
/// The clinger's hug while the node lives.
[[nodiscard]] std::shared_ptr<hug_t> hug_of(const actor_t& clinger);
/// Whether a hug places the actor's body: from its first leap to the end of the leap back.
[[nodiscard]] bool is_clinging(const actor_t& actor);
/// Where the floor map shows a clinging unit: the hug's point; null when it does not cling.
[[nodiscard]] std::shared_ptr<const math::vec3_t> clinging_position(const actor_t& actor);

/// Seconds of the leap onto the host and of the leap back: btConfig cells 233 and 234, 0.3 when missing. Each is read
/// once and kept for the rest of the run.
[[nodiscard]] double hug_leap_seconds(const implement_t* stage, bool back);
/// Makes the next hug read the leaps' seconds again, from the game folder of the next run.
void forget_hug_leap_seconds();

/// Lets the stage start and end hugs, and the actors ask whether they cling and end their hugs as they go.
void connect_hugs();
/// Gives the actors their motion table and their hugs.
void connect_actor_poses();

} // namespace velmora::Interface
