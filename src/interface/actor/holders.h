#pragma once

#include "core/node/advancer.h"
#include "core/node/suicider.h"

#include <memory>
#include <variant>
#include <vector>

namespace velmora::core {
class core_t;
}

/// Objects of the scene that keep others alive for a while: for as long as a watched object lives, and the fader that
/// decides an actor's opacity among everyone who asks for it.
namespace velmora::Interface {

class actor_t;

/// Keeps its objects until the watched object is gone; one that was gone from the start lets them go at its first
/// running frame. The scene's suicider list owns it.
class watcher_1_t final : public advancer::node_t, public suicider::node_t {
public:
    watcher_1_t(std::weak_ptr<const void> watched, std::shared_ptr<const void> kept);

    void advance(const inputter::state_t& state) override;
    [[nodiscard]] bool holding() const { return !kept_.empty(); }

private:
    std::vector<std::shared_ptr<const void>> kept_;
    std::weak_ptr<const void> watched_;
};

/// Enters a watch holder into the scene.
std::shared_ptr<watcher_1_t> make_watcher_1(core::core_t& core, std::weak_ptr<const void> watched,
                                            std::shared_ptr<const void> kept);

/// Keeps its objects for some more seconds of the scene's running time, then lets them go; a frame in which the scene
/// stands still does not count. The scene's suicider list owns it.
class unsell_t final : public advancer::node_t, public suicider::node_t {
public:
    unsell_t(double seconds, std::shared_ptr<const void> kept);

    void advance(const inputter::state_t& state) override;
    [[nodiscard]] bool holding() const { return !kept_.empty(); }

private:
    std::vector<std::shared_ptr<const void>> kept_;
    double remaining_;
};

/// Enters a timed holder into the scene.
std::shared_ptr<unsell_t> make_unsell(core::core_t& core, double seconds, std::shared_ptr<const void> kept);

/// How fast an opacity change goes: a bool, true at once and false at the default pace, or the seconds a full change
/// from 0 to 1 takes (0 or less at once).
using fade_when_t = std::variant<bool, double>;

/// The actor's opacity as everybody asks for it: it follows the request of the lowest priority whose anchor lives,
/// moves the body's opacity factor toward it at its pace, and goes once nobody asks and the actor is fully seen.
/// The actor owns it; the scene's advancers step it.
class actor_fader_t final : public advancer::node_t {
public:
    actor_fader_t(std::weak_ptr<actor_t> actor, std::shared_ptr<double> factor);

    /// Asks for a fade toward the target (clamped to 0..1, NaN 0), or, with `fade` false, to be shown.
    void start(std::weak_ptr<const void> anchor, std::int32_t priority, bool fade, fade_when_t when,
               fade_when_t next_when, double target);
    /// Whether the request in front is a fade.
    [[nodiscard]] bool is_fading();
    void step(double seconds);
    void advance(const inputter::state_t& state) override;
    [[nodiscard]] double factor() const { return factor_ ? *factor_ : 1.0; }

private:
    struct entry_t {
        std::weak_ptr<const void> anchor;
        std::int32_t priority = 0;
        bool fade = false;
        double target = 1;
        fade_when_t when = false;
        fade_when_t next_when = false;
    };

    void drop_front_dead();
    [[nodiscard]] double pace() const;
    [[nodiscard]] bool at_once() const;

    std::weak_ptr<actor_t> actor_;
    std::shared_ptr<double> factor_;
    std::vector<entry_t> entries_;
    fade_when_t default_when_ = false;
};

} // namespace velmora::Interface
