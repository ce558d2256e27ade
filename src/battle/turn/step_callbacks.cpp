/*
 * Wraps the skill a unit uses in a callback and hands that to run_npc_phase. A callback with a
 * skill records the choice for a player unit, then resolves the skill into the order list it is
 * given. A skill flagged strikes_twice can be resolved a second time, and its plain attack orders
 * then get paired strike motions. The callbacks hold the unit, and for double strikes the host, by
 * reference, so both must outlive them.
 */
#include "battle/turn/step_callbacks.h"

#include "battle/logic/use_request.h"
#include "battle/resolve/resolve.h"
#include "battle/turn/display_serial.h"
#include "battle/unit/kinds.h"
#include "data/tables/skill.h"

namespace velmora::battle::turn {
namespace {

/// The resolution's control bits of a step's strikes.
constexpr std::uint8_t use_line = 0x1;
constexpr std::uint8_t single_strike = 0x2;
// Shares its bit with single_strike, so only the combinations tell the strikes apart: a lone
// strike passes 0x1 | 0x2 = 0x3, the first of two 0x1 | 0x4 = 0x5, the second 0x2 | 0x4 = 0x6.
constexpr std::uint8_t second_strike = 0x2;
constexpr std::uint8_t first_strike = 0x4;
constexpr std::int32_t no_skill_id = 0x10000080;

void record_choice(unit::unit_t& unit, const info::skillinf_t* skill) {
    // Only the player keeps a choice; another controlled unit has no player controller to keep it in.
    if (dynamic_cast<unit::player_unit_t*>(&unit) == nullptr) {
        return;
    }
    logic::pc_t& pc = logic::pc_of(unit);
    pc.last_skill = skill;
    pc.last_skill_id = skill != nullptr ? skill->id : no_skill_id;
    pc.last_flag = 0;
}

bool resolve(order_list_t& orders, std::shared_ptr<act::action_t>& action, unit::unit_t& unit,
             logic::level_result_ctx_t& request, std::uint8_t control, const std::array<std::uint8_t, 2>* flags) {
    std::weak_ptr<act::action_t> made;
    logic::resolve_options_t options;
    options.control = control;
    options.turn_flags = flags;
    // A chosen action is the unit's step whether or not it reaches anybody: a swing at an empty cell, a bun eaten.
    options.forced = 1;
    const std::int32_t result = logic::resolve_skill(orders, made, unit, request, options);
    // The caller's action is replaced only when an order was made and is still alive. A second
    // strike that makes none therefore leaves the first strike's action in place.
    if (std::shared_ptr<act::action_t> order = made.lock()) {
        action = std::move(order);
    }
    return result != logic::resolve_result::nothing;
}

step_callback_t single_strike_callback(unit::unit_t& unit, const logic::level_result_ctx_t& choice,
                                       const info::skillinf_t* skill) {
    // The callback owns a copy of the choice, and it is mutable because resolve takes the request
    // by non-const reference.
    return [&unit, request = logic::level_result_ctx_t(choice),
            skill](order_list_t& orders, std::shared_ptr<act::action_t>& action, logic::FLICK_WEAPON&) mutable {
        record_choice(unit, skill);
        return resolve(orders, action, unit, request, use_line | single_strike, nullptr);
    };
}

step_callback_t double_strike_callback(npc_phase_host_t& host, unit::unit_t& unit,
                                       const logic::level_result_ctx_t& choice, const info::skillinf_t* skill) {
    return [&host, &unit, request = logic::level_result_ctx_t(choice),
            skill](order_list_t& orders, std::shared_ptr<act::action_t>& action, logic::FLICK_WEAPON&) mutable {
        record_choice(unit, skill);
        // Taken before resolving, so that mark_double_strike can tell whether the strike added
        // exactly one order.
        const std::size_t first_length = orders.size();
        if (!resolve(orders, action, unit, request, use_line | first_strike, nullptr)) {
            return false;
        }
        const bool marked = mark_double_strike(orders, unit, first_length, true);
        // Tested after the first strike, which may have cost the unit its hit points or decided
        // the result. Skipping the second strike still returns true, because the first one
        // resolved.
        if (unit.hp() >= 1.0 && !host.result_decided()) {
            std::array<std::uint8_t, 2> flags = logic::unit_turn_flags(unit, request);
            flags[1] = 0;
            const std::size_t second_length = orders.size();
            (void)resolve(orders, action, unit, request, second_strike | first_strike, &flags);
            // The second motion is given only when the first order got its own, so the later half
            // of the pair never appears without the earlier.
            if (marked) {
                (void)mark_double_strike(orders, unit, second_length, false);
            }
        }
        return true;
    };
}

} // namespace

bool mark_double_strike(order_list_t& orders, const unit::unit_t& unit, std::size_t length, bool first) {
    // Also guards back(): a size of length + 1 means the list is not empty. With length 3, only a
    // size of 4 passes; no new order, or two of them, leaves the motions alone.
    if (orders.size() != length + 1) {
        return false;
    }
    auto* action = dynamic_cast<act::action_t*>(orders.back().get());
    if (action == nullptr || action->user.id != unit.id() || action->motion != plain_attack_motion) {
        return false;
    }
    const bool framed = action->skill.has(info::skill_flag_t::announced_as_technique) &&
                        action->skill.has(info::skill_flag_t::no_preamble);
    // Framed strikes get 0x23020000 and 0x23020001, the others 0x23020002 and 0x23020003. The
    // order no longer has the plain motion afterwards, so marking it again returns false.
    action->motion = (framed ? double_strike_motion : double_strike_plain_motion) + (first ? 0 : 1);
    return true;
}

order_list_t run_npc_phase_step(npc_phase_host_t& host, unit::unit_t& unit, bool short_phase,
                                const logic::level_result_ctx_t& choice) {
    advance_display_serial();
    // The override wins over the chosen skill, and the winner decides between one and two strikes
    // and is what gets recorded.
    const info::skillinf_t* skill = choice.override_skill != nullptr ? choice.override_skill : choice.skill;
    step_callback_t callback;
    if (skill == nullptr) {
        callback = [](order_list_t&, std::shared_ptr<act::action_t>&, logic::FLICK_WEAPON&) { return false; };
    } else {
        // A step with a skill advances the serial twice before the phase starts, one without a
        // skill once. Entering through run_npc_phase_ctx adds one more.
        advance_display_serial();
        callback = skill->has(info::skill_flag_t::strikes_twice) ? double_strike_callback(host, unit, choice, skill)
                                                                 : single_strike_callback(unit, choice, skill);
    }
    return run_npc_phase(host, unit, callback, short_phase, false);
}

order_list_t run_npc_phase_ctx(npc_phase_host_t& host, unit::unit_t& unit, bool short_phase) {
    advance_display_serial();
    if (const info::skillinf_t* standing = unit.attack_entry().skill) {
        const logic::level_result_ctx_t choice(standing, 0, nullptr, 0);
        return run_npc_phase_step(host, unit, short_phase, choice);
    }
    // Without a standing skill the phase still runs, with a callback that adds no order and
    // returns false.
    return run_npc_phase(
        host, unit, [](order_list_t&, std::shared_ptr<act::action_t>&, logic::FLICK_WEAPON&) { return false; },
        short_phase, false);
}

} // namespace velmora::battle::turn
