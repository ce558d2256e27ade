/*
 * Fills three hooks of the npc decisions: a shown step becomes a move order, and two yes-or-no
 * questions are answered from the running battle and from the player unit. Nothing is kept between
 * calls.
 */
#include "battle/system/wiring_npc_decisions.h"

#include "battle/act/move_orders.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/placement.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"

namespace velmora::battle {
namespace {

std::shared_ptr<act::order_t> step_order(const ai::step_shown_t& step) {
    auto order = std::make_shared<act::move_t>();
    order->id = step.id;
    order->cell = step.cell;
    order->dir = step.direction;
    order->step_time = step.step_time;
    order->leading = step.leading;
    // The player's last step of a walk lets the view track it to its end.
    order->with_token = step.stopping;
    order->speed = step.speed;
    order->follow = step.follow;
    return order;
}

// An absent watch and a watch of 0 both mean that time runs; only a present, non-zero value stops
// it.
bool time_stopped() {
    system_t* system = system_t::current();
    if (system == nullptr) {
        return false;
    }
    const auto& watch = system->global_state().stop_watch;
    return watch.has_value() && *watch != 0;
}

// A unit that is not a player unit fails the cast and answers false.
bool player_affected_any(const unit::unit_t& player) {
    const auto* own = dynamic_cast<const unit::player_unit_t*>(&player);
    return own != nullptr && !own->used_ids.empty();
}

} // namespace

void connect_npc_decisions() {
    ai::think_hooks().step_order = step_order;
    ai::predicate_hooks().time_stopped = time_stopped;
    ai::skill_use_hooks().player_affected_any = player_affected_any;
}

} // namespace velmora::battle
