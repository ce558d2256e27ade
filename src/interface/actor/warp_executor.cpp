/*
 * Carries out the blink of a counted move through the lifetime of one shared object.
 * warp_executor_for asks the read hook for the move's unit and cells, then returns the executor
 * already alive for that move or makes a new one. Making it blinks the actor to the destination,
 * and dropping its last share blinks the actor back if the move returns. Each blink leaves a
 * shrinking copy of the body at the old place and lets the actor grow at the new one, both stepped
 * by the scene core. The hook has to be set beforehand, or no executor is made.
 */
#include "interface/actor/warp_executor.h"

#include "core/driver/container.h"
#include "core/node/advancer.h"
#include "core/node/suicider.h"
#include "core/scene/core.h"
#include "device/sound/game_sound.h"
#include "interface/actor/actor.h"
#include "interface/actor/body.h"
#include "interface/actor/holders.h"
#include "interface/actor/motion_math.h"
#include "interface/implement.h"

#include <cmath>
#include <utility>
#include <vector>

namespace velmora::Interface {

warp_hooks_t& warp_hooks() {
    static warp_hooks_t hooks;
    return hooks;
}

namespace {

// Linear, and not clamped: both callers leave before elapsed reaches the duration. From 1 to 0
// over 0.2 s, 0.05 s gives 0.75. A zero duration gives the end value instead of dividing by zero.
float eased(double elapsed, double duration, float from, float to) {
    const double t = duration == 0 ? 1.0 : elapsed / duration;
    return from == to ? from : from + (to - from) * static_cast<float>(t);
}

} // namespace

// The copy must not be null. Its base scales are read through copy_, which is declared before
// them, because the parameter has been moved from by then.
blink_copy_t::blink_copy_t(body_ptr copy, float from, alpha_token_t alpha)
    : advancer::node_t(0), copy_(std::move(copy)), alpha_(std::move(alpha)), from_(from),
      base_x_(copy_->implementation().scale_x()), base_y_(copy_->implementation().scale_y()) {}

void blink_copy_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    elapsed_ += state.step;
    if (elapsed_ >= blink_seconds) {
        copy_.reset();
        alpha_.reset();
        suicide();
        return;
    }
    const float s = eased(elapsed_, blink_seconds, from_, 0.0f);
    copy_->implementation().set_scale(s * base_x_, s * base_y_);
}

namespace {

/// The actor growing from nothing to its own scale.
class scale_up_t final : public suicider::node_t, public suicider::has_on_suicide, public advancer::node_t {
public:
    explicit scale_up_t(actor_t& actor) : advancer::node_t(0), actor_(actor.weak_from_this()) {
        token_ = actor.add_scale(0.0f);
    }

    void advance(const inputter::state_t& state) override {
        if (!state.runs) {
            return;
        }
        elapsed_ += state.step;
        if (elapsed_ >= blink_seconds) {
            // A blink that still finds this node through its weak pointer then reads a finished
            // growth, not the last fraction written.
            current_ = 1.0f;
            suicide();
            return;
        }
        const float s = eased(elapsed_, blink_seconds, 0.0f, 1.0f);
        if (s != current_) {
            current_ = s;
            *token_ = s;
            if (const std::shared_ptr<actor_t> actor = actor_.lock()) {
                actor->apply_scale();
            }
        }
    }

    void on_suicide(bool /*with_core*/) override {
        // The token goes before the scale is applied again, so the actor returns to its own scale
        // even when the growth is cut short.
        token_.reset();
        if (const std::shared_ptr<actor_t> actor = actor_.lock()) {
            actor->apply_scale();
        }
    }

    /// Ends the growth now, where it is.
    void end() { suicide(); }
    [[nodiscard]] float current() const { return current_; }

private:
    std::weak_ptr<actor_t> actor_;
    double elapsed_ = 0;
    float current_ = 0;
    std::shared_ptr<float> token_;
};

// Whoever holds a share keeps the unit at the destination: the constructor makes the blink out and
// the destructor the blink back.
class executor_t final {
public:
    executor_t(actor_t& actor, const warp_cells_t& cells)
        : actor_(actor.weak_from_this()), stage_life_(actor.facade()->life()), cells_(cells) {
        const math::vec3_t destination = cell_world(cells.destination);
        const float lift = cells.destination_direction == 4 ? 0.5f : 2.0f;
        const body_ptr copy = blink(actor, destination, cells.destination_direction, lift);
        if (copy && actor.fader() && actor.fader()->is_fading()) {
            // The copy stays unseen while the actor is being faded.
            cover_ = copy->implementation().add_factor(0.0);
        }
        // cover_ needs an object even when the copy has no hiding factor, since the fader is
        // started on it and the destructor tests it.
        if (!cover_) {
            cover_ = std::make_shared<const int>(0);
        }
        actor.ensure_fader().start(cover_, -2, false, true, true, 1.0);
    }

    executor_t(const executor_t&) = delete;
    executor_t& operator=(const executor_t&) = delete;

    ~executor_t() {
        const std::shared_ptr<actor_t> actor = actor_.lock();
        // The last share may go after the actor or the stage has gone. The stage's life is tested
        // before the blink because the actor reaches the stage through a plain pointer.
        if (cells_.returns && actor && !stage_life_.expired()) {
            const body_ptr copy = blink(*actor, cell_world(cells_.origin), cells_.origin_direction, 0.0f);
            if (copy && cover_) {
                implement_t* stage = actor->facade();
                // The queued release keeps this factor through a wait of 0.3 s, longer than the
                // 0.2 s the copy takes to shrink.
                std::shared_ptr<double> shown = copy->implementation().add_factor(1.0);
                stage->driver()->push(stage->wait_time(0.3))->push(stage->release(std::move(shown)));
            }
        }
        cover_.reset();
    }

private:
    body_ptr blink(actor_t& actor, math::vec3_t destination, std::int32_t direction, float lift) {
        float start = 1.0f;
        if (const std::shared_ptr<scale_up_t> grower = grower_.lock()) {
            // A blink that interrupts a growth starts its copy at the size reached so far: 0.1 s
            // into the 0.2 s, start is 0.5. With no growth running it stays 1.
            start = grower->current();
            grower->end();
        }
        implement_t& stage = *actor.facade();
        core::core_t& core = stage.core();
        puppet::implement_t& body = actor.body_implementation();
        body_ptr copy = make_body(stage.layer(), *actor.record(), actor.listed(), 1.0f, 1.0f, 0, true).body;
        if (copy) {
            puppet::implement_t& left = copy->implementation();
            // The copy takes its place and pose from the body as it stands, so this has to come
            // before the actor is moved and turned below.
            left.position = body.position;
            left.offset = body.offset;
            left.yaw = body.yaw;
            left.pitch = body.pitch;
            left.refresh();
            left.copy_look_list(body.looks().colors, true);
            left.copy_look_list(body.looks().values, true);
            left.tilt_pivot = body.tilt_pivot;
            left.set_elevation(body.elevation(), 1.0f);
            // A see-through unit leaves a see-through copy. The copy keeps its opacity itself: the return blink's
            // executor is already going when it leaves its copy.
            alpha_token_t alpha = actor.initial_alpha() ? left.add_factor(*actor.initial_alpha()) : nullptr;
            auto shrink = std::make_shared<blink_copy_t>(copy, start * actor.current_scale(), std::move(alpha));
            core.advancers().insert(shrink);
            core.suiciders().adopt(shrink);
        }
        // Made after the copy has read the actor's scale, because the new grower puts a zero scale
        // factor on the actor. This part also runs without a copy: the actor still moves and
        // grows.
        auto grower = std::make_shared<scale_up_t>(actor);
        grower_ = grower;
        core.advancers().insert(grower);
        core.suiciders().adopt(grower);

        actor.set_position(destination);
        face(actor, yaw_of_direction(direction));
        // The lift is added to the record's default elevation, so the blink back, with a lift of
        // 0, sets the unit at its default height.
        body.set_elevation(lift + actor.record()->default_elevation, 1.0f);
        static_cast<void>(sound::play(warp_sound, 1.0f, 0.0f));
        return copy;
    }

    std::weak_ptr<actor_t> actor_;
    std::weak_ptr<const void> stage_life_;
    warp_cells_t cells_;
    std::weak_ptr<scale_up_t> grower_;
    std::shared_ptr<const void> cover_;
};

// Both pointers are weak, so the list never delays the blink back, which waits for the executor's
// last share.
struct recorded_t {
    std::weak_ptr<warp_t> warp;
    std::weak_ptr<executor_t> executor;
};

/// The executors made for moves, while both live.
std::vector<recorded_t>& recorded() {
    static std::vector<recorded_t> list;
    return list;
}

} // namespace

std::shared_ptr<const void> warp_executor_for(const std::shared_ptr<warp_t>& warp, actor_t& actor) {
    if (!warp || !warp_hooks().read) {
        return nullptr;
    }
    const std::optional<warp_reading_t> reading = warp_hooks().read(*warp);
    if (!reading || reading->unit != actor.unit()) {
        return nullptr;
    }
    std::vector<recorded_t>& list = recorded();
    std::erase_if(list, [](const recorded_t& entry) { return entry.warp.expired() || entry.executor.expired(); });
    for (const recorded_t& entry : list) {
        // Several requests for one move share an executor, so the actor blinks out once, and back
        // once after the last holder lets go.
        if (entry.warp.lock() == warp) {
            if (std::shared_ptr<executor_t> executor = entry.executor.lock()) {
                return executor;
            }
        }
    }
    auto executor = std::make_shared<executor_t>(actor, reading->cells);
    list.push_back({warp, executor});
    return executor;
}

} // namespace velmora::Interface
