/*
 * Pushes HUD changes at the moment of an action at which their cause is shown. Most suborders here
 * ask `moment_of` for the point that belongs to one time of the timing, and push nothing when it
 * answers an empty point. `present_hp_change` is a helper that works from a point its caller
 * already has, and answers the point to continue from.
 */
#include "battle/act/hud_suborders.h"

#include "battle/act/action.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/value_orders.h"
#include "core/driver/node.h"

#include <cmath>
#include <limits>

namespace velmora::battle::act {
namespace {

constexpr double split_wait = 0.4;
// Remainders below half a point are not popped.
constexpr double least_shown = 0.5;

} // namespace

void show_dp_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_settle)) {
        point->push(facade.change_dp(dp, false));
    }
}

void show_tp_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_settle)) {
        point->push(facade.update_tp(id, tp, max_tp, flag));
    }
}

void show_valet_turn_t::execute(Interface::interface_t& /*facade*/, action_t& /*performance*/, timing_t& /*timing*/) {}

void add_valet_cockpit_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_react)) {
        point->push(
            facade.add_valet(entry.unit, entry.actor_id, entry.level, entry.hp, entry.max_hp, entry.order, entry.tie));
    }
}

// Answers the incoming point, not the new command's, so what follows does not wait for the entry.
push_point_t add_valet_cockpit_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.add_valet(entry.unit, entry.actor_id, entry.level, entry.hp, entry.max_hp, entry.order, entry.tie));
    return in;
}

void footer_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_settle)) {
        point->push(facade.footer_text(id, text));
    }
}

void actor_condition_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    // `latest` wins over `late` when both are set.
    const double mark = latest ? timing.at_settle : late ? timing.at_end : timing.at_react;
    if (const push_point_t point = moment_of(performance, mark)) {
        point->push(facade.actor_condition(id, conditions, passives));
    }
}

void change_aura_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_react)) {
        point->push(facade.change_aura(id, aura, shown));
    }
}

void set_pasive_so::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    if (const push_point_t point = moment_of(performance, timing.at_contact)) {
        point->push(facade.set_passive(id, passive, shown, animated));
    }
}

// The player bit is tested before the companion bit, so a unit with both updates the player's
// gauges.
void show_levelup_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    push_point_t point = moment_of(performance, timing.at_settle);
    if (!point) {
        return;
    }
    const push_point_t start = point;
    if ((party & party_bit::player) != 0) {
        point = point->push(facade.update_player_lv(data_id))->push(facade.update_player_hp(hp, max_hp, false));
    } else if ((party & party_bit::companion) != 0) {
        point = point->push(facade.update_valet_lv(id, data_id))->push(facade.update_valet_hp(id, hp, max_hp));
    }
    // The point has moved on only if a gauge was updated, so units of neither party get no pop-up,
    // just the footer.
    if (point != start && gained > 0) {
        point->push(facade.pop_mark(area.origin(), id, with_sound));
    }
    point->push(facade.footer_hp(id, hp, max_hp, hp_state));
}

// A null record skips the gauge, the footer and the main number; a positive `extra` is still
// popped.
push_point_t present_hp_change(Interface::interface_t& facade, push_point_t point, gameid::UNIT_ID unit,
                               std::uint32_t party, Interface::cell_point_t pop_at, const hp_ex* record,
                               std::int32_t kind, double extra) {
    if (record != nullptr) {
        if ((party & party_bit::player) != 0) {
            point->push(facade.update_player_hp(record->after, record->maximum, false));
        } else if ((party & party_bit::companion) != 0) {
            point->push(facade.update_valet_hp(unit, record->after, record->maximum));
        }
        point->push(facade.footer_hp(unit, record->after, record->maximum, record->kind));
        double shown = shown_change(*record);
        // The split part is taken out of the main number, so the two add up: a change of 12 with
        // an extra of 5 pops 7, then 5. If the change is 5 as well, nothing is left and the NaN
        // suppresses the main number.
        if (extra > 0) {
            shown -= extra;
            if (std::abs(shown) < least_shown) {
                shown = std::numeric_limits<double>::quiet_NaN();
            }
        }
        if (!std::isnan(shown)) {
            point = point->push(facade.pop_number(pop_at, unit, shown, kind != 0));
        }
    }
    // The wait counts from the main number, or from the incoming point if none was popped. `point`
    // is not moved on, so the caller's next commands do not wait for the split part.
    if (extra > 0) {
        point->push(facade.wait_time(split_wait))->push(facade.pop_number(pop_at, unit, extra, false));
    }
    return point;
}

} // namespace velmora::battle::act
