/*
 * Implements how presentation commands start, last and end, and how a driver container finds those
 * about given units. A moment command works and finishes within its start. A sustained command
 * enters the scene's containers according to the node types it derives from, leaves them on
 * finishing, and then runs end() once through discard(). The actor variant adds a weakly held
 * actor that is looked up at the start and tested again at each step. The owner is a raw pointer,
 * so sustained commands check the stage's life before using it.
 */
#include "interface/command.h"

#include "core/scene/core.h"
#include "core/world/has_3d.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"

#include <algorithm>
#include <utility>

namespace velmora::Interface {

void moment_command_t::on_start() {
    action();
    finish();
}

void callback_t::action() {
    if (action_) {
        action_();
    }
}

namespace {

std::vector<gameid::UNIT_ID> ascending_without_repeats(std::vector<gameid::UNIT_ID> units) {
    // Sorting comes first because unique drops adjacent repeats only, and because the lookups are
    // binary searches: {3, 1, 3} becomes {1, 3}.
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    return units;
}

// Being of the mixin type is not enough: a node that is not yet attached, or has finished, does
// not match.
bool runs_for_every_unit(const driver::node_t& node) {
    return dynamic_cast<const matches_every_unit_t*>(&node) != nullptr && node.attached() && !node.finished();
}

} // namespace

std::shared_ptr<driver::dummy_t> make_dummy_node() {
    return std::make_shared<driver::dummy_t>();
}

std::shared_ptr<const std::set<gameid::UNIT_ID>> make_unit_set(std::set<gameid::UNIT_ID>&& units) {
    return std::make_shared<const std::set<gameid::UNIT_ID>>(std::move(units));
}

has_actors_t::has_actors_t(std::vector<gameid::UNIT_ID> units) : units_(ascending_without_repeats(std::move(units))) {}

bool has_actors_t::concerns(gameid::UNIT_ID unit) const {
    return std::binary_search(units_.begin(), units_.end(), unit);
}

bool is_actor_t::operator()(const driver::node_t& node) const {
    if (node.finished()) {
        return false;
    }
    // The first type that fits decides. A command with a unit of its own is judged by that unit,
    // even if it also has the every-unit mixin.
    if (const auto* one = dynamic_cast<const has_actor_t*>(&node)) {
        return one->unit() == unit_;
    }
    if (const auto* many = dynamic_cast<const has_actors_t*>(&node)) {
        return many->concerns(unit_);
    }
    return runs_for_every_unit(node);
}

is_actors_t::is_actors_t(std::vector<gameid::UNIT_ID> units) : units_(ascending_without_repeats(std::move(units))) {}

bool is_actors_t::operator()(const driver::node_t& node) const {
    if (node.finished()) {
        return false;
    }
    if (const auto* one = dynamic_cast<const has_actor_t*>(&node)) {
        return std::binary_search(units_.begin(), units_.end(), one->unit());
    }
    if (const auto* many = dynamic_cast<const has_actors_t*>(&node)) {
        // One shared unit is enough. With an empty list on either side nothing is shared, and the
        // node does not match.
        return std::any_of(units_.begin(), units_.end(), [&](gameid::UNIT_ID unit) { return many->concerns(unit); });
    }
    return runs_for_every_unit(node);
}

} // namespace velmora::Interface

// Lasting commands.

namespace velmora::Interface {

sustained_command_t::sustained_command_t(implement_t* owner) : command_t(owner) {
    // With a null owner the life pointer stays empty and counts as expired, so stage_alive() is
    // false from the outset.
    if (owner) {
        stage_life_ = owner->life();
    }
}

void sustained_command_t::discard() {
    // The flag is set before end() runs, so a discard() reached from inside end(), or the later
    // one from make_command's deleter, does nothing.
    if (!std::exchange(ended_, true)) {
        end();
    }
}

void sustained_command_t::on_start() {
    if (!stage_alive()) {
        return;
    }
    // The containers share ownership of the command, so it must already be held by a shared_ptr
    // when it starts. The casts are independent: a command of several node kinds enters several
    // containers.
    const std::shared_ptr<driver::node_t> self = shared_from_this();
    core::core_t& core = owner()->core();
    if (auto advancer = std::dynamic_pointer_cast<advancer::node_t>(self)) {
        core.advancers().insert(std::move(advancer));
    }
    if (auto drawn = std::dynamic_pointer_cast<draw::node_t>(self)) {
        core.drawers().insert(std::move(drawn));
    }
    if (auto rendered = std::dynamic_pointer_cast<render::node_t>(self)) {
        owner()->layer().world.renders().insert(std::move(rendered));
    }
}

void sustained_command_t::on_finish() {
    // Once the stage is gone the owner pointer must not be followed, so the removals are skipped;
    // end() still gets its call below.
    if (stage_alive()) {
        core::core_t& core = owner()->core();
        if (const auto* advancer = dynamic_cast<const advancer::node_t*>(this)) {
            core.advancers().remove(*advancer);
        }
        if (const auto* drawn = dynamic_cast<const draw::node_t*>(this)) {
            core.drawers().remove(*drawn);
        }
        if (const auto* rendered = dynamic_cast<const render::node_t*>(this)) {
            owner()->layer().world.renders().remove(*rendered);
        }
    }
    discard();
}

std::shared_ptr<actor_t> sustained_actor_command_t::current_actor() {
    // After the start the unit is not looked up again, so a new actor made for the same unit is
    // not taken for the old one.
    if (started_) {
        return actor_.lock();
    }
    return stage_alive() ? owner()->find_actor(unit()) : nullptr;
}

void sustained_actor_command_t::on_start() {
    // Set before the lookup, so that if finish() leads to end() here, current_actor() gives the
    // empty actor_ and end_with() receives null.
    started_ = true;
    const std::shared_ptr<actor_t> actor = stage_alive() ? owner()->find_actor(unit()) : nullptr;
    if (!actor) {
        finish();
        return;
    }
    const std::shared_ptr<driver::node_t> self = shared_from_this();
    if (auto advancer = std::dynamic_pointer_cast<advancer::node_t>(self)) {
        if (attach_to_body_) {
            actor->body_implementation().add_advancer(advancer);
        } else {
            owner()->core().advancers().insert(std::move(advancer));
        }
    }
    if (auto drawn = std::dynamic_pointer_cast<draw::node_t>(self)) {
        owner()->core().drawers().insert(std::move(drawn));
    }
    if (auto rendered = std::dynamic_pointer_cast<render::node_t>(self)) {
        owner()->layer().world.renders().insert(std::move(rendered));
    }
    // Stored before begin(), which may therefore use current_actor() and finds the command already
    // entered in its containers.
    actor_ = actor;
    begin(*actor);
}

void sustained_actor_command_t::end() {
    const std::shared_ptr<actor_t> actor = current_actor();
    end_with(actor.get());
}

std::shared_ptr<actor_t> sustained_actor_command_t::step_actor(const inputter::state_t& state, bool any_frame) {
    // While the scene stands still this returns before the actor is looked at, so a command whose
    // actor has gone finishes at the next step that runs, or at one with any_frame.
    if (finished() || (!state.runs && !any_frame)) {
        return nullptr;
    }
    std::shared_ptr<actor_t> actor = current_actor();
    if (!actor) {
        finish();
    }
    return actor;
}

} // namespace velmora::Interface
