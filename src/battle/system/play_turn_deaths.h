#pragma once

#include "battle/act/order.h"

#include <array>
#include <cstdint>
#include <memory>

namespace velmora::battle::unit {
class unit_t;
}

/// A unit that dies outside a use, at a turn start or by a rule of the floor: its body leaves the floor, its defeat
/// is recorded and what it yields is shown, all as orders of the step that killed it.
namespace velmora::battle {

/// The other unit of a dead unit's hold, while it stands, then the unit itself, lose the hold condition; a dead npc is
/// hidden. `partner` is the unit whose presentation the step follows (the last to act in the npc phase), or null: the
/// orders wait for it too. It is never taken for the hold's other unit.
void hide_dead_unit(act::order_list_t& orders, unit::unit_t& unit, const unit::unit_t* partner);

/// The defeat handling with experience, race points, gold, DP and drops, shown as log lines and orders that wait for
/// `partner` too, when one is given. `kind` is the general handler's (6 yields nothing but passive 125's conditions).
void kill_unit_growth(act::order_list_t& orders, unit::unit_t& unit, std::int32_t kind,
                      const std::shared_ptr<unit::unit_t>& partner = nullptr);

/// The end of the run when the player dies of its turn start: the player leaves the floor and the result is written
/// with the cause; `cause` holds the race that caused it, when one did.
void record_player_defeat(unit::unit_t& player, std::int32_t cause_kind, const std::array<std::int32_t, 2>& cause);

} // namespace velmora::battle
