/*
 * Fills the turn layer's hooks with answers about skills and with two ways of presenting a
 * condition change. The range question is put to the target rules, which work on bodies, so both
 * units are first looked up by id in the scene of the user's floor.
 */
#include "battle/system/wiring_turn_builders.h"

#include "battle/ai/placement.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/resolve/targets.h"
#include "battle/turn/condition_orders.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/unit.h"

#include <algorithm>

namespace velmora::battle {
namespace {

// Null when no body has the id. The pointer must not be used after the scene is gone, which is why
// the caller holds the shared scene until its answer is ready.
const logic::body_t* body_in(const logic::battle_scene_t& scene, gameid::UNIT_ID id) {
    const auto bodies = scene.units();
    const auto found = std::ranges::find_if(bodies, [id](const logic::body_t& body) { return body.id == id; });
    return found != bodies.end() ? &*found : nullptr;
}

/// Read on the user's own floor.
bool unit_targets_unit(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& skill, std::int32_t facing) {
    const std::shared_ptr<logic::battle_scene_t> scene = ai::skill_use_hooks().scene(user);
    if (!scene) {
        return false;
    }
    const logic::body_t* from = body_in(*scene, user.id());
    const logic::body_t* to = body_in(*scene, target.id());
    // Both lookups are checked before either is dereferenced, so a unit without a body in this
    // scene counts as not reached.
    return from != nullptr && to != nullptr && logic::unit_targets_unit(*scene, *from, *to, skill, facing);
}

/// A condition change outside a use, as the plain variant of the passive orders.
constexpr std::uint8_t plain_variant = 0;
constexpr std::int32_t plain_mode = 0;
constexpr std::int32_t no_timing = 0;

void connect_condition_presenters(turn::condition_presenters_t& presenters) {
    presenters.as_orders = [](act::order_list_t& orders, unit::unit_t& unit, const turn::condition_list_t& before,
                              const turn::condition_list_t& after, const turn::excluded_set_t& excluded,
                              const unit::object_t* partner) {
        // The orders take a shared pointer, but the partner comes as a raw const one. Locking its
        // weak pointer gives null for an object no shared pointer owns, where shared_from_this
        // would throw; the cast gives null for a partner that isn't a unit.
        const turn::unit_ptr shared =
            partner != nullptr ? std::dynamic_pointer_cast<unit::unit_t>(
                                     std::const_pointer_cast<unit::object_t>(partner->weak_from_this().lock()))
                               : nullptr;
        turn::set_passive_orders2(orders, unit, before, after, excluded, shared, plain_variant, plain_mode);
    };
    // Here the change is attached to an action that already exists, and no partner is passed on.
    presenters.as_suborders = [](act::action_t& action, unit::unit_t& unit, const turn::condition_list_t& before,
                                 const turn::condition_list_t& after, const turn::excluded_set_t& excluded) {
        turn::set_passive_orders(action, unit, before, after, excluded, plain_variant, no_timing);
    };
}

} // namespace

void connect_turn_builders() {
    connect_condition_presenters(turn::condition_presenters());
    turn::turn_hooks_t& hooks = turn::turn_hooks();
    hooks.unit_can_use = [](unit::unit_t& unit, const info::skillinf_t& skill) {
        return ai::unit_can_use(unit, skill);
    };
    hooks.unit_targets_unit = unit_targets_unit;
}

} // namespace velmora::battle
