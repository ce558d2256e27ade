#pragma once

#include "battle/turn/turn_battle.h"

namespace velmora::battle::act {
class action_t;
}

namespace velmora::battle::turn {

/// Counts a time stop down at the player's turn start; when it runs out the world comes back, with a line.
void make_restore_the_world(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner);
/// The same for the floor's loss state.
void make_show_loss(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner);
/// Passive 14 places traps every few player turns until the floor holds as many as it asks for.
void place_passive_traps(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner);

struct darkness_t {
    bool changed = false;
    float darkness = 0;
};
/// A side's darkness ends with the last unit of that side that carries it (passive 131); without any the floor is no
/// longer dark. Answers whether that changed it, and the darkness shown.
[[nodiscard]] darkness_t compute_darkness(turn_battle_t& battle);
/// Shows a change of the darkness.
void make_show_dark(turn_battle_t& battle, order_list_t& orders, const unit_ptr& partner, bool gated);
void make_show_dark_so(act::action_t& action, turn_battle_t& battle);

} // namespace velmora::battle::turn
