#pragma once

#include "battle/turn/turn_battle.h"
#include "battle/unit/unit.h"
#include "store/passives/timed.h"

#include <memory>
#include <vector>

namespace velmora::battle::turn {

/// What one turn's run-down of a unit's conditions changed.
struct condition_advance_t : unit::advance_conditions_result_t {
    bool changed = false;
    /// The unit's condition ids just before the first record ended.
    data::condition_ids_t values_before;
    /// For the player: the ended conditions that its companions end too.
    data::condition_ids_t ended_keys;
};

/// The player's advance also runs the floor's timed states down.
struct player_advance_t final : condition_advance_t {
    bool mask_changed = false;
    /// The OR of all timed masks just before the first expiry of this turn.
    std::int32_t old_mask = 0;
    bool traps_vanished = false;
    std::vector<std::shared_ptr<unit::lower_t>> vanished_traps;
    /// Traps whose life went down and is still positive.
    std::vector<std::shared_ptr<unit::lower_t>> ticking_traps;
};

/// The shared step of both advances: one turn off every condition record, and the skip word of passive 28.
void run_down_conditions(unit::unit_t& unit, condition_advance_t& result);

/// The advance of a unit: the player's with the floor's timed states, any other unit's plain. A bogey shares the
/// player's conditions and advances nothing.
[[nodiscard]] std::unique_ptr<unit::advance_conditions_result_t> advance_conditions_of(unit::unit_t& unit);

/// Runs the unit's conditions down (unless `skip_advance`) and appends what changed: condition displays, floor masks
/// that ended, traps that vanished and the life footers of those that remain. Keeps passive 135's conditions in place.
void advance_unit_conditions(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner, bool skip_advance);

/// Sets the units' condition advance to this one; the battle calls it once at start-up.
void connect_condition_advance();

} // namespace velmora::battle::turn
