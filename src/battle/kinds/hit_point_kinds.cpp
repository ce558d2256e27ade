/*
 * Sacrifice takes a target down to a single hit point, absorption heals the user from each target
 * it accepts, and a third kind may grant the user an extra step. The first two set the hit points
 * on the unit, then pass the change to one helper that writes the act record. Absorption also sums
 * its healing over the targets, so that `after_compute` can log a single line for them together.
 */
#include "battle/kinds/hit_point_kinds.h"

#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/logic/strike.h"
#include "battle/logic/use_request.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"

#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t line_kind = 4;
/// The single hit point that a sacrifice leaves, just above 1.
constexpr double one_hit_point = 1.0000000000000002;
constexpr std::int32_t damage_taken_stat = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t sacrifice_event = 12;
constexpr std::uint32_t sacrifice_script_value = 25;

enum message : std::int32_t { absorbed = 16, sacrificed = 17, player_sacrificed = 101 };

bool fixed_record(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::inanimate);
}

bool speaks(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::speaks);
}

/// A double as an int: NaN gives 0, and values beyond the int range its nearest end.
std::int32_t saturated_int(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Clamped before the cast, since casting a double outside the int range is undefined: 12.7
    // gives 12, 1e12 the largest int.
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
}

/// Settles the change and records it in the act record: its defeated flag and the marker of an endured change.
void settle_and_record(act::unit_t& record, unit_snapshot_t& snapshot, double change, double old_value,
                       double new_value) {
    record_stat_change({&record.hp, &record.fate}, snapshot, stat_other_hp, new_value, change, old_value);
    if (record.hp) {
        // Asks the unit itself, so callers must set its new hit points first.
        record.hp->kind = snapshot.raw && snapshot.raw->in_pinch() ? 1 : 0;
        if (snapshot.strike.endured) {
            record.hp->force = true;
        }
    }
}

} // namespace

bool sacrifice_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    if (subject.hit_grade < 2 || unit.hp() < 1.0 || fixed_record(unit)) {
        return false;
    }
    const double before = unit_stat(target);
    // The lower bound keeps the loss above zero: from 250 it is about 249, while a unit already at
    // the single hit point still records a tiny positive loss.
    const double loss = std::max(before - one_hit_point, std::numeric_limits<double>::min());
    if (unit.set_hp(one_hit_point, false, target.max_hp)) {
        target.max_hp = unit.max_hp();
    }
    settle_and_record(subject, target, -loss, before, one_hit_point);

    bt_message_t line = unit_message(sacrificed, unit);
    put_number_text(line, 1);
    log_line(*order, line_kind, std::move(line.text));

    const bool quiet = (definition->flags.bytes[0x51 - 0x4c] & 0x20) != 0;
    if (loss > 0 && speaks(unit) && (order->mark & 1) != 0 && !quiet) {
        subject.records.push_back(sacrifice_event);
    }
    if ((side_byte(unit) & 1u) != 0) {
        // The floor may be absent; the script value and the second line do not depend on it.
        if (kind_floor_t* floor = kind_floor_of()(unit)) {
            floor->mark_sacrifice();
        }
        data::set_ivalue(sacrifice_script_value, 1);
        log_line(*order, line_kind, unit_message(player_sacrificed, unit).text);
    }
    return true;
}

bool absorb_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    // Bit 2 accepts targets with a hit grade below 2, bit 1 those under one hit point, so 3 waives
    // both tests. Inanimate targets are refused in any case.
    const auto flags = static_cast<std::uint32_t>(definition->params[0]);
    const unit::unit_t& unit = *target.raw;
    if (fixed_record(unit) || ((flags & 2u) == 0 && subject.hit_grade < 2) || ((flags & 1u) == 0 && unit.hp() < 1.0)) {
        return false;
    }
    double base = 0;
    if (definition->params[1] == damage_taken_stat) {
        if (!(target.damage_taken > 0.0)) {
            return false;
        }
        // The bias is left out of this branch: 40 damage at a scale of 0.25 gives 10.
        base = target.damage_taken * definition->scale;
    } else {
        base = combatant_stat(target, user, definition->params[1], 0) * definition->scale + definition->bias;
    }
    // A stat that is no number heals nothing.
    if (std::isnan(base)) {
        return false;
    }
    // Whole and at least 1: 7.9 gives 7, and 0.4 or a negative base gives 1.
    const double amount = std::max(1.0, std::floor(std::min(base, double{std::numeric_limits<std::int32_t>::max()})));

    unit::unit_t& healed_unit = *user->raw;
    const double current = healed_unit.hp();
    // The maximum limits only what the unit holds: at 95 of 100, an amount of 10 sets 100, yet the
    // recorded change and both totals take the full 10.
    const double wanted = std::min(current + amount, user->max_hp);
    if (healed_unit.set_hp(wanted, true, user->max_hp)) {
        user->max_hp = healed_unit.max_hp();
    }
    settle_and_record(order->user, *user, amount, current, healed_unit.hp());
    order->user.heal_total += amount;
    healed += amount;
    return true;
}

bool absorb_t::after_compute(const snapshots_t&, std::int32_t) {
    if (healed > 0.0 && order->user.hp) {
        bt_message_t line = unit_message(absorbed, *user->raw);
        put_number_text(line, saturated_int(healed));
        append_text_kind7(line, text_colour::end);
        log_line(*order, line_kind, std::move(line.text));
    }
    // Cleared so that a later run does not count this healing again.
    healed = 0.0;
    return true;
}

// A unit found by `foe_bit1_unit_alive` holds the step back; without a floor nothing does. The
// result is true either way.
bool req_step_t::apply(act::subject_t&, unit_snapshot_t& target) {
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    if ((target.stolen || target.taken) && !(floor && foe_bit1_unit_alive(*floor))) {
        user->extra_step = true;
    }
    return true;
}

// Alive means at least 1.0 hit points, so a unit left by a sacrifice still counts, while one at
// 0.6 does not.
bool foe_bit1_unit_alive(kind_floor_t& floor) {
    for (const auto& unit : floor.units()) {
        if ((second_side_byte(*unit) & 2u) != 0 && unit->hp() >= 1.0) {
            return true;
        }
    }
    return false;
}

} // namespace velmora::battle::logic
