/*
 * Builds the orders for the start of a player turn. Controllers are reset first; then the player's
 * conditions, floor effects and DP changes put their orders into one list, while hit point changes
 * gather in a single record. Hunger, regeneration and drain add to that record last, and it is
 * settled once at the end, so a restriction on healing can act on the sum. The TP counter and the
 * remembered TP outlive the call and link one turn to the next.
 */
#include "battle/turn/player_turn.h"

#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/logic/controller.h"
#include "battle/turn/condition_advance.h"
#include "battle/turn/dp_changes.h"
#include "battle/turn/floor_state_orders.h"
#include "battle/turn/turn_effects.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/kinds.h"
#include "data/config.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t tp_cap_cell = 3;
constexpr std::int32_t tp_increment_cell = 108;
constexpr std::int32_t tp_company_cell = 109;
constexpr std::int32_t tp_scale_cell = 110;
constexpr std::int32_t tp_threshold_cell = 111;
constexpr std::int32_t tp_passive = 10;
constexpr std::int32_t no_turn_care_passive = 24;
constexpr std::int32_t no_turn_heal_passive = 82;
constexpr std::uint32_t sacrifice_value = 25;
constexpr std::int32_t starving_voice = 34;
constexpr std::int32_t hungry_voice = 33;
constexpr std::int32_t hungry_support_event = 147;
constexpr std::int32_t drain_factor = 2;

std::int32_t saturating(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

/// max(minimum, truncate((1 + factor) x increment)), the product saturated.
std::int32_t scaled_increment(double factor, std::int32_t increment, std::int32_t minimum) {
    // A factor of 0.5 turns 20 into 30. A factor of -1 leaves 0, and then the minimum decides if
    // it is higher.
    return std::max(minimum, saturate_to_int((factor + 1.0) * increment));
}

/// The TP lost to hunger, and the voice that goes with it.
void consume_tp(unit::player_unit_t& unit, order_list_t& orders) {
    // Read before the write, because the voice depends on which limit this one point crosses.
    const std::int32_t before = unit::player_tp_capped();
    unit::player_set_tp(saturating(std::int64_t{before} - 1));
    const std::int32_t after = unit::player_tp_capped();
    auto change = std::make_shared<act::change_tp_t>(unit.id());
    change->targets.clear();
    change->chained = false;
    change->gated = true;
    change->kind = 0;
    change->tp = after;
    change->max_tp = unit::player_tp_cap();
    change->flag = false;
    orders.push_back(std::move(change));

    // Each voice sounds only on the step that crosses its limit: 11 to 10 speaks, 10 to 9 is
    // silent. The step from 21 to 20 also raises the support event.
    std::int32_t event = 0;
    if (after <= 0 && before > 0) {
        event = starving_voice;
    } else if (after > 0 && after <= 10 && before > 10) {
        event = hungry_voice;
    } else if (after > 10 && after <= 20 && before > 20) {
        turn_hooks().support_event(unit, hungry_support_event);
        event = hungry_voice;
    }
    if (event != 0) {
        // The voice belongs to the player alone, whoever else the turn start shows.
        unit_ptr none;
        emplace_speak(orders, unit, none, event, 1);
    }
}

/// The satiety clock: one tick of the TP counter, and a point of TP when it reaches its threshold.
void tick_satiety(turn_battle_t& battle, unit::player_unit_t& unit, order_list_t& orders) {
    // With the fallback numbers and no adjustments, 20 a tick reaches the threshold of 200 on the
    // tenth tick.
    std::int32_t increment = config_int_or(tp_increment_cell, 20);
    bool any = false;
    increment = visit_turn_tp(battle.registry(), increment, any);
    // The visit reports through one flag, so this addition is made at most once.
    if (any) {
        increment = saturating(std::int64_t{increment} + config_int_or(tp_company_cell, 10));
    }
    // Each passive works on the result of the one before it.
    for (const auto& [record, count] : unit.passive_value(tp_passive)) {
        increment = fold_tp_increment(increment, record->params[0], record->params[1], count);
    }
    // The minimum is applied only inside the two scalings, so an increment that neither touches
    // may stay below it. When both apply they compound: 20 with two factors of 0.5 becomes 30 and
    // then 45.
    const std::int32_t minimum = battle.difficulty_min_tp();
    if (battle.tp_scale_switch()) {
        increment = scaled_increment(config_double_or(tp_scale_cell, 0.0), increment, minimum);
    }
    const float tp_factor = battle.difficulty_tp_factor();
    if (tp_factor != 0.0f) {
        increment = scaled_increment(static_cast<double>(tp_factor), increment, minimum);
    }
    // A reference, so the sum and the reset below are written straight into the battle's state.
    std::int32_t& counter = battle.tp_counter();
    counter = saturating(std::int64_t{counter} + increment);
    // The counter starts again at its threshold; what went beyond it is not carried.
    if (counter >= config_int_or(tp_threshold_cell, 200)) {
        counter = 0;
        consume_tp(unit, orders);
    }
}

/// Steps 9.1 to 9.8: hunger, regeneration and drain into the record.
void turn_care(turn_battle_t& battle, unit::player_unit_t& unit, order_list_t& orders, turn_hp_t& record) {
    // NaN marks a maximum that no earlier step has filled in.
    if (std::isnan(record.max_hp)) {
        record.max_hp = unit.max_hp();
    }
    // The inner maximum keeps the upper bound from falling below zero, since clamp needs ordered
    // bounds.
    const std::int32_t clamped = std::clamp(unit::player_tp(), 0, std::max(config_int_or(tp_cap_cell, 1), 0));
    data::dung2_record_t& dung2 = data::dung2_record();
    // Compared before the memory is overwritten. A rise since the last care means that the clock
    // does not tick this time.
    const bool tp_rose = dung2.remembered_tp < clamped;
    dung2.remembered_tp = clamped;
    const bool drain = battle.drain_switch();
    // The drain switch contributes 2 and exhausted TP another 1, so both together drain with a
    // factor of 3.
    double factor = drain ? drain_factor : 0.0;
    bool regenerate = true;
    // Exhaustion is judged before the clock ticks. If the tick below takes the last point of TP,
    // regeneration is still allowed this turn, and the hunger damage waits for a later one.
    if (unit::player_tp_capped() <= 0) {
        if (!tp_rose) {
            factor += 1.0;
            battle.tp_counter() = 0;
        }
        // No regeneration while the TP is exhausted.
        regenerate = false;
    } else if (tp_rose) {
        battle.tp_counter() = 0;
    } else if ((battle.difficulty_flags() & difficulty_bit::no_hunger) == 0) {
        tick_satiety(battle, unit, orders);
    }
    // The drain switch replaces regeneration; the two do not offset each other.
    if (regenerate && !drain) {
        natural_regeneration(unit, record.max_hp);
    }
    if (factor > 0.0) {
        drain_damage(unit, record.max_hp, factor);
    }
    // Regeneration and drain act on the unit and return nothing here, so the whole points are
    // taken from it after both have run.
    std::int32_t d = unit.split_whole();
    if (d == 0) {
        return;
    }
    // Under this difficulty bit a larger loss counts as one point: a d of -5 is recorded and shown
    // as -1.
    if ((battle.difficulty_flags() & difficulty_bit::gentle_damage) != 0 && d < -1) {
        d = -1;
        record.hp_delta = saturating(std::int64_t{record.hp_delta} - 1);
    } else {
        record.hp_delta = saturating(std::int64_t{record.hp_delta} + d);
        // A gain changes the sum but adds no pop and no cause.
        if (d >= 0) {
            return;
        }
    }
    // -1 means that no cause is set yet; one recorded by an earlier step is kept.
    if (record.cause_kind == -1) {
        record.cause_kind = 4;
    }
    record.pops.push_back(d);
}

} // namespace

order_list_t begin_player_turn(turn_battle_t& battle) {
    ++battle.display_serial();
    for (const unit_ptr& unit : battle.units()) {
        logic::controller_of(*unit).begin_turn();
    }
    order_list_t orders;
    if (const std::shared_ptr<unit::player_unit_t> player = battle.player()) {
        logic::log_t& controller = logic::controller_of(*player);
        // A non-zero state skips the player's turn start. Clearing it below takes effect at the
        // next call, since this one has already passed the test.
        if (controller.passive28_state == 0) {
            battle.advance_effect_serial();
            unit_ptr partner;
            process_turn(battle, *player, orders, partner);
        } else if (player->pair_state_28_27() != 0) {
            controller.passive28_state = 0;
        }
    }
    battle.set_fresh(true, true);
    return orders;
}

void process_turn(turn_battle_t& battle, unit::player_unit_t& unit, order_list_t& orders, unit_ptr& partner) {
    if (data::result_table().result != data::result_record_t::undecided) {
        return;
    }
    logic::log_t& controller = logic::controller_of(unit);
    // Must be read before the flag is set, as the DP gain and the turn care both leave out the
    // first turn.
    const bool first = !controller.had_turn;
    controller.had_turn = true;

    advance_unit_conditions(unit, orders, partner, false);

    make_restore_the_world(unit, orders, partner);
    make_show_loss(unit, orders, partner);
    place_passive_traps(unit, orders, partner);

    const dp_drain_result_t drained = turn_dp_drain(unit);
    if (drained.changed) {
        emplace_change_dp_order(orders, unit, drained.dp, partner);
        turn_hooks().kept_units(orders, unit, drained.supporters, partner);
    }

    turn_hp_t record;
    turn_result_orders(unit, orders, partner, record, 0, -1, false);

    const bool someone_stands = battle.registry().any_unit([](unit::unit_t& member) { return member.hp() >= 1.0; });
    // A drain that changed the DP suppresses this turn's gain, and so does a registry without a
    // unit of at least one hit point.
    if (!first && someone_stands && !drained.changed) {
        emplace_dp_change_orders(unit, orders, battle.turn_dp_gain(), partner);
    }

    floor_state_t& floor = battle.floor();
    // A negative value is turned into 1 here, in the floor and in the script value alike. The
    // satiety counter restarts and turn care is skipped for this turn.
    if (floor.sacrifice < 0) {
        floor.sacrifice = 1;
        data::set_ivalue(sacrifice_value, 1);
        battle.tp_counter() = 0;
    } else if (!first && !unit.has_passive(no_turn_care_passive) && unit.hp() >= 1.0) {
        turn_care(battle, unit, orders, record);
    }

    if (record.hp_delta == 0 && record.pops.empty()) {
        return;
    }
    // Only the gain is dropped: +12 becomes 0, while -3 stays. Since the branch above has already
    // set the value to 1, this also holds on the turn of that change.
    if (floor.sacrifice != 0 || unit.has_passive(no_turn_heal_passive)) {
        record.hp_delta = std::min(record.hp_delta, 0);
    }
    // Tested again because the cap may have left nothing to settle. Pops alone are enough to go
    // on.
    if (record.hp_delta == 0 && record.pops.empty()) {
        return;
    }
    // Hiding and defeat follow only when the settlement returns true, and the defeat takes the
    // cause gathered in the record.
    if (settle_turn_hp(orders, unit, record, partner)) {
        turn_hooks().hide_dead_unit(orders, unit, partner);
        turn_hooks().record_defeat(unit, record.cause_kind, record.cause, orders, partner);
    }
}

} // namespace velmora::battle::turn
