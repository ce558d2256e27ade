/*
 * Takes one turn off a unit's conditions and turns what changed into display orders.
 * advance_unit_conditions puts passive 135's conditions back, then calls the unit's advance, which
 * reaches advance_conditions_of through the hook that connect_condition_advance sets. That picks
 * the player's, a bogey's or the plain advance and hands back a result record; the player's also
 * counts turns and runs down the floor's traps and timed masks. By then the state has already
 * changed, so the orders are built by comparing the record's old values with the present ones.
 */
#include "battle/turn/condition_advance.h"

#include "battle/act/stage_orders.h"
#include "battle/logic/controller.h"
#include "battle/turn/condition_orders.h"
#include "battle/turn/floor_display_orders.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "store/state/script_values.h"

#include <algorithm>
#include <limits>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t permanent_condition_passive = 135;
constexpr std::int32_t recovery_speed_passive = 56;
constexpr gameid::CONDITION_ID held_condition = 0x24000009;
constexpr std::uint32_t player_turn_value = 32;

std::unique_ptr<unit::advance_conditions_result_t> advance_player(unit::unit_t& unit) {
    auto result = std::make_unique<player_advance_t>();
    turn_battle_t* battle = battle_of(unit);
    // Read once, before the conditions run down, so the whole turn follows the time stop as it
    // stood at the start.
    const bool stopped = battle != nullptr && battle->floor().time_stop.has_value();
    run_down_conditions(unit, *result);
    result->old_mask = 0;
    data::set_ivalue(player_turn_value, data::ivalue_at(player_turn_value) + 1);
    logic::pc_t& pc = logic::pc_of(unit);
    // Alternates while the pair state is nonzero: false, true, false on successive advances. A
    // zero state resets it to false.
    pc.double_turn = unit.pair_state_27_28() != 0 && !pc.double_turn;
    if (battle == nullptr) {
        return result;
    }
    floor_state_t& floor = battle->floor();
    ++floor.player_turns;
    if (stopped) {
        ++floor.stopped_turns;
    }

    // A time stop freezes the traps' life but not the timed masks below, which lose a turn either
    // way.
    if (!stopped) {
        auto& objects = battle->floor_objects();
        bool removed = false;
        for (auto entry = objects.begin(); entry != objects.end();) {
            auto* trap = dynamic_cast<unit::ltrap_t*>(entry->get());
            // A trap whose rem is at or above no_remaining has no limited life and is never
            // counted down.
            if (trap == nullptr || trap->rem >= unit::ltrap_t::no_remaining) {
                ++entry;
                continue;
            }
            --trap->rem;
            // A trap with rem 2 drops to 1 and gets a footer; one with rem 1 drops to 0 and
            // vanishes in this same advance.
            if (trap->rem > 0) {
                result->ticking_traps.push_back(*entry);
                ++entry;
            } else {
                result->traps_vanished = true;
                // The pointer is copied before the erase, because the vanish orders still need the
                // trap after the floor has let go of it.
                result->vanished_traps.push_back(*entry);
                entry = objects.erase(entry);
                removed = true;
            }
        }
        if (removed) {
            battle->floor_objects_changed();
        }
    }

    bool expired = false;
    for (auto entry = floor.timed_masks.begin(); entry != floor.timed_masks.end();) {
        // The test is on zero or more after the decrement, so a mask with turns 1 survives this
        // advance at 0 and ends on the next one at -1.
        if (--entry->turns >= 0) {
            ++entry;
            continue;
        }
        // Gathered once, while the expiring entry is still in the list. With timed masks 1 and 4
        // where 1 ends, old_mask is 5 and remaining_mask later gives 4.
        if (!result->mask_changed) {
            result->mask_changed = true;
            for (const timed_mask_t& timed : floor.timed_masks) {
                result->old_mask |= timed.mask;
            }
        }
        entry = floor.timed_masks.erase(entry);
        expired = true;
    }
    if (expired) {
        // masks[0] is the OR of masks[1] to masks[4] and the timed masks, so it is rebuilt from
        // its sources; clearing the ended bits could drop one that another source still holds.
        std::int32_t combined = floor.masks[1] | floor.masks[2] | floor.masks[3] | floor.masks[4];
        for (const timed_mask_t& timed : floor.timed_masks) {
            combined |= timed.mask;
        }
        floor.masks[0] = combined;
    }
    return result;
}

// Unlike masks[0], this leaves out masks[1] to masks[4], so it can be compared with old_mask,
// which covers timed masks alone.
std::int32_t remaining_mask(turn_battle_t& battle) {
    std::int32_t mask = 0;
    for (const timed_mask_t& timed : battle.floor().timed_masks) {
        mask |= timed.mask;
    }
    return mask;
}

} // namespace

void run_down_conditions(unit::unit_t& unit, condition_advance_t& result) {
    if (!unit.conditions().empty()) {
        data::countdown_t countdown;
        countdown.recovery = unit.passive_value(recovery_speed_passive);
        countdown.hold = unit.has_condition(held_condition);
        countdown.halve = (first_side(unit) & 2u) != 0;
        // Ended keys are gathered just for a unit with side bit 1; a null list means they are not
        // wanted.
        data::condition_ids_t* ended = (first_side(unit) & 1u) != 0 ? &result.ended_keys : nullptr;
        const data::timed_change_t change =
            data::advance_timed_passives(unit.conditions_for_update(), countdown, ended);
        result.changed = change.changed;
        result.values_before = change.ids_before;
    }
    logic::log_t& controller = logic::controller_of(unit);
    const std::int32_t state = unit.pair_state_28_27();
    // Runs even when the unit has no conditions. While the state is nonzero the skip word flips on
    // each advance: 0, state, 0, state.
    if (state != 0) {
        controller.passive28_state = controller.passive28_state != 0 ? 0 : state;
    } else {
        controller.passive28_state = 0;
    }
}

std::unique_ptr<unit::advance_conditions_result_t> advance_conditions_of(unit::unit_t& unit) {
    // The run-down is skipped because on a shared list it would take a second turn off the
    // player's records.
    if (dynamic_cast<unit::bogey_unit_t*>(&unit) != nullptr) {
        return std::make_unique<condition_advance_t>();
    }
    if (dynamic_cast<unit::player_unit_t*>(&unit) != nullptr) {
        return advance_player(unit);
    }
    auto result = std::make_unique<condition_advance_t>();
    run_down_conditions(unit, *result);
    return result;
}

void advance_unit_conditions(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner, bool skip_advance) {
    if (unit.has_passive(permanent_condition_passive)) {
        for (const auto& [record, count] : unit.passive_value(permanent_condition_passive)) {
            // Comes before the skip_advance test, so the conditions are restored even when no turn
            // passes. An id that is already held or has no condition info is passed over.
            const gameid::CONDITION_ID id = record->params[0];
            if (!unit.has_condition(id) && info::find_conditioninf(id) != nullptr) {
                turn_hooks().add_condition(unit, id);
            }
        }
    }
    if (skip_advance) {
        return;
    }
    const std::unique_ptr<unit::advance_conditions_result_t> advanced = unit.advance_conditions();
    // The hook returns the base type; a null or foreign result ends the step here without orders.
    const auto* result = dynamic_cast<const condition_advance_t*>(advanced.get());
    if (result == nullptr) {
        return;
    }
    if (result->changed) {
        set_passive_orders2(orders, unit, result->values_before, unit.condition_values(), {}, partner, 0, 1);
        actor_condition_order(orders, unit, partner);
    }
    if (const auto* player = dynamic_cast<const player_advance_t*>(result)) {
        turn_battle_t* battle = battle_of(unit);
        if (player->mask_changed && battle != nullptr) {
            // The markers' mode is the floor's combined mask as the expiry left it.
            floor_mask_orders(orders, unit, player->old_mask, remaining_mask(*battle), battle->floor().masks[0],
                              partner);
        }
        if (player->traps_vanished) {
            vanished_object_orders(orders, unit, player->vanished_traps, partner);
        }
        for (const std::shared_ptr<unit::lower_t>& trap : player->ticking_traps) {
            std::u16string text;
            trap->log_name(text);
            auto footer = std::make_shared<act::footer_t>(trap->id(), std::move(text));
            target_pair_or_single(*footer, unit, partner);
            orders.push_back(std::move(footer));
        }
    }
    if ((first_side(unit) & 1u) != 0 && !result->ended_keys.empty()) {
        turn_battle_t* battle = battle_of(unit);
        if (battle == nullptr) {
            return;
        }
        for (const unit_ptr& companion : battle->units()) {
            if ((first_side(*companion) & 2u) == 0) {
                continue;
            }
            // Each key is removed and shown on its own, so ids_before for the second key already
            // lacks the first and no loss is shown twice.
            for (const std::int32_t key : result->ended_keys) {
                const data::timed_change_t ended = data::remove_timed_passives(companion->conditions_for_update(), key);
                if (ended.changed) {
                    set_passive_orders2(orders, *companion, ended.ids_before, companion->condition_values(), {},
                                        partner, 0, 0);
                    actor_condition_order(orders, *companion, partner);
                }
            }
        }
    }
}

// Has to run before the first advance_unit_conditions, which depends on this hook.
void connect_condition_advance() {
    unit::unit_hooks().advance_conditions = [](unit::unit_t& unit) { return advance_conditions_of(unit); };
}

} // namespace velmora::battle::turn
