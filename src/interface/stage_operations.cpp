// The stage's one-shot operations: held objects, calls, sounds, story requests, shakes, input nodes, the camera's
// target, the stage lights and effects that ride on bodies. Each command captures its arguments when it is built and
// acts when it starts.

#include "core/node/inputter.h"
#include "core/scene/core.h"
#include "core/scene/script_calls.h"
#include "core/world/has_3d.h"
#include "device/sound/game_sound.h"
#include "interface/effect_rider.h"
#include "interface/hud/table_effects.h"
#include "interface/implement.h"
#include "interface/stage_lights.h"
#include "platform/os/code_page.h"

namespace velmora::Interface {

// An empty function is accepted and gives a command that does nothing, so callers can pass on an
// optional callback untested.
node_ptr implement_t::call(const std::function<void()>& function) {
    return std::make_shared<callback_t>(this, [function] {
        if (function) {
            function();
        }
    });
}

// The command shares ownership from the moment it is built and gives its share up when it starts,
// not when the node itself is destroyed. The object dies there only if nobody else holds it.
node_ptr implement_t::release(std::shared_ptr<const void> object) {
    return std::make_shared<callback_t>(this, [held = std::move(object)]() mutable { held.reset(); });
}

node_ptr implement_t::release_all(std::vector<std::shared_ptr<const void>> objects) {
    return std::make_shared<callback_t>(this, [held = std::move(objects)]() mutable {
        // Resetting one by one fixes the order of release, first to last; clear() alone promises
        // no order of destruction.
        for (std::shared_ptr<const void>& object : held) {
            object.reset();
        }
        held.clear();
    });
}

node_ptr implement_t::sound(const std::string& name, float volume) {
    // The name is read as UTF-8 and converted once, while the command is built, so the caller's
    // string may be gone by the time the sound starts.
    return std::make_shared<callback_t>(
        this, [name = os::to_wide(name, CP_UTF8), volume] { static_cast<void>(sound::play(name, volume, 0.0f)); });
}

node_ptr implement_t::adv_request(const std::u16string& label, const std::function<void()>& before,
                                  const std::function<void()>& after) {
    // This only queues the story scene and does not wait for it; a wait_adv_t pushed behind it
    // does, since it looks at the same queue. On a scene without script calls the request is
    // dropped, and neither callback is handed on.
    return std::make_shared<callback_t>(this, [this, label, before, after] {
        if (core::has_adv_t* calls = core().script_calls()) {
            calls->queue_call({.label = os::to_utf8(label), .before = before, .after = after});
        }
    });
}

node_ptr implement_t::shake(float strength, double seconds) {
    return std::make_shared<callback_t>(this, [this, strength, seconds] { layer_->world.shake(strength, seconds); });
}

node_ptr implement_t::reset_carry() {
    return std::make_shared<callback_t>(this, [this] {
        // The actors are looked up when the command starts, so those added after it was built are
        // reset too. Entries without an actor are passed over.
        for (const auto& entry : actors_) {
            if (entry.second) {
                entry.second->catch_up = 0;
            }
        }
    });
}

node_ptr implement_t::push_input(bool skip, std::weak_ptr<inputter::node_t> node) {
    // The skip choice is fixed when the command is built. The node is held weakly: if its owners
    // drop it before the command starts, nothing is inserted.
    return std::make_shared<callback_t>(this, [this, skip, node = std::move(node)] {
        if (skip) {
            return;
        }
        if (std::shared_ptr<inputter::node_t> input = node.lock()) {
            core().inputters().insert(std::move(input));
        }
    });
}

node_ptr implement_t::push_input_unless_fast(std::weak_ptr<inputter::node_t> node) {
    return std::make_shared<callback_t>(this, [this, node = std::move(node)] {
        // Asked at the start, unlike the flag of push_input, so a speed change made while the
        // command was waiting still counts.
        if (core().boosted()) {
            return;
        }
        if (std::shared_ptr<inputter::node_t> input = node.lock()) {
            core().inputters().insert(std::move(input));
        }
    });
}

node_ptr implement_t::focus(gameid::UNIT_ID unit) {
    return std::make_shared<callback_t>(this, [this, unit] {
        // The unit may have left the stage since the command was built; the camera then keeps the
        // target it has.
        if (find_actor(unit)) {
            track_actor(unit);
        }
    });
}

node_ptr implement_t::unfocus() {
    return std::make_shared<callback_t>(this, [this] { release_camera(); });
}

node_ptr implement_t::follow(gameid::UNIT_ID unit) {
    return std::make_shared<callback_t>(this, [this, unit] {
        // As in focus(), a unit that is no longer on the stage leaves the anchor unchanged.
        if (find_actor(unit)) {
            set_anchor(unit);
        }
    });
}

node_ptr implement_t::focus_snap() {
    return std::make_shared<callback_t>(this, [this] { aim_camera(); });
}

// Acts at once and answers null when no slot was free. The light takes its slot in its
// constructor, so placed() is tested before the light enters either list; one without a slot is
// never advanced and dies here.
std::shared_ptr<stage_light_t> implement_t::make_light(const std::shared_ptr<void>& owner, const gfx::light_t& light,
                                                       double fade_in, double fade_out) {
    auto made = std::make_shared<stage_light_t>(layer_->world, owner, light, fade_in, fade_out);
    if (!made->placed()) {
        return nullptr;
    }
    core().advancers().insert(made);
    core().suiciders().adopt(made);
    return made;
}

void implement_t::ride_effect(CEffect::handle_t effect, math::vec3_t start,
                              std::shared_ptr<const puppet::locater_t> point) {
    // Without a point to ride on or an effect to move, no rider is made, and the caller is not
    // told.
    if (!point || !effect) {
        return;
    }
    auto made = std::make_shared<effect_rider_t>(effect, start, std::move(point));
    core().advancers().insert(made);
    core().suiciders().adopt(made);
}

node_ptr implement_t::light(const std::shared_ptr<void>& owner, const gfx::light_t& light, double fade_in,
                            double fade_out) {
    // The strong reference keeps the owner alive until the command starts, even if the caller has
    // let go of it. A null owner gives no light, and with all slots taken the command passes
    // without one.
    return std::make_shared<callback_t>(this, [this, held = owner, light, fade_in, fade_out]() mutable {
        if (held) {
            static_cast<void>(make_light(held, light, fade_in, fade_out));
        }
        // The command must not keep the owner, or the light would outlive it.
        held.reset();
    });
}

node_ptr implement_t::singly(std::int32_t singly_id, const singly_position_t& source,
                             const std::vector<singly_target_t>& targets, const singly_size_query_t& size) {
    // Placement is worked out while the command is built, not when it starts. The source, targets
    // and size query therefore need not outlive this call, and later movement does not change the
    // result.
    std::optional<singly_placement_t> placement = place_singly(singly_id, source, targets, size);
    if (!placement) {
        // An empty command rather than null, so that callers can push onto the answer in either
        // case.
        return std::make_shared<callback_t>(this, [] {});
    }
    return std::make_shared<callback_t>(
        this, [this, placed = std::move(*placement)] { spawn_singly_kind(placed, stage_effects_); });
}

} // namespace velmora::Interface
