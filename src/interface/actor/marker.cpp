/*
 * Decides whether an actor's marker is shown, from its kind, what is remembered, the holds on it
 * and the stage's reveal mask. A held marker gets a watcher that waits in the scene until the
 * holds have expired and then calls update() again.
 */
#include "core/scene/core.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"

namespace velmora::Interface {

/// Waits for the holds on a marker to end, then decides the marker once more.
class marker_watcher_t final : public suicider::node_t, public advancer::node_t {
public:
    marker_watcher_t(implement_t& stage, const std::shared_ptr<actor_t>& actor) : stage_(&stage), actor_(actor) {}

    void advance(const inputter::state_t& /*state*/) override {
        const std::shared_ptr<actor_t> actor = actor_.lock();
        if (!actor) {
            suicide();
            return;
        }
        marker_t& marker = actor->marker();
        if (marker.prune_holds()) {
            return;
        }
        // With deferral on, update() would skip the holds and leave the decision to a watcher,
        // which is this one and about to go. The flag is therefore cleared for this call and then
        // restored.
        bool& defer = marker_defer();
        const bool deferred = defer;
        defer = false;
        marker.update(*stage_);
        defer = deferred;
        suicide();
    }

private:
    implement_t* stage_;
    std::weak_ptr<actor_t> actor_;
};

bool& marker_defer() {
    static bool defer = false;
    return defer;
}

std::uint8_t marker_reveal_bit(std::int32_t kind) {
    switch (kind) {
    case 1: return 0x04;
    case 2: return 0x20;
    case 3: return 0x10;
    case 4: return 0x08;
    case 5:
    case 6: return 0x40;
    default: return kind >= 7 && kind <= 12 ? 0x02 : 0;
    }
}

bool marker_t::prune_holds() {
    // Only the tail is trimmed: an expired hold before a live one stays, yet the answer is right,
    // since a live hold stops the loop.
    while (!holds.empty() && holds.back().expired()) {
        holds.pop_back();
    }
    return !holds.empty();
}

void marker_t::update(implement_t& stage) {
    if (kind == 0) {
        shown = false;
        return;
    }
    if (kind == 13 || remembered) {
        shown = true;
        return;
    }
    if (tracked) {
        if (!marker_defer()) {
            shown = !prune_holds();
            if (shown) {
                // Kind 3 is remembered like the others of 1 to 6.
                if (kind >= 1 && kind <= 6) {
                    remembered = true;
                    stage.remember_marker(unit);
                }
                return;
            }
        }
        const std::shared_ptr<actor_t> owner = actor.lock();
        // One watcher per marker is enough. Until it decides, the mask below may still show the
        // marker: 0x22 shows kinds 2 and 7 to 12.
        if (owner && watcher.expired()) {
            const auto made = std::make_shared<marker_watcher_t>(stage, owner);
            watcher = made;
            stage.core().enter(made);
        }
    }
    if (stage.reveal_mask == 0) {
        shown = false;
        return;
    }
    shown = (stage.reveal_mask & marker_reveal_bit(kind)) != 0;
}

void marker_t::reset(implement_t& stage) {
    shown = false;
    if (kind == 13) {
        remembered = true;
        return;
    }
    if (remembered) {
        remembered = false;
        stage.forget_marker(unit);
    }
}

void actor_t::add_marker_hold(const std::shared_ptr<const void>& token) {
    if (!token) {
        return;
    }
    // Pruning first keeps expired holds at the tail from being buried under the new one.
    marker_.prune_holds();
    marker_.holds.push_back(token);
    marker_.update(*facade_);
}

} // namespace velmora::Interface
