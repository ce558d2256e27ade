/*
 * Applies the kinds that change HP, MP, TP and level, and rates how useful a repair is to an npc.
 * The changes to vitals share one path: read the old value, compute the new one, write it, record
 * it on the subject, and add the party's MP and TP difference to a map that the log lines read.
 * Stats are addressed by number, 1 to 13 for the user and 14 to 26 for the target, so one routine
 * serves both. Level changes go through change_unit_level instead, and the lasting bonuses are
 * kept in the dungeon data.
 */
#include "battle/kinds/vital_kinds.h"

#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_lines.h"
#include "battle/kinds/use_view.h"
#include "battle/logic/controller.h"
#include "battle/logic/strike.h"
#include "battle/unit/kinds.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

namespace velmora::battle::kinds {

using logic::unit_snapshot_t;

namespace {

// Numbers in the stat space of a use. The user's twin of a target stat is 13 lower, so 12 is the
// user's TP where 25 is the target's.
constexpr std::int32_t stat_hp = 23;
constexpr std::int32_t stat_mp = 24;
constexpr std::int32_t stat_tp = 25;
constexpr std::int32_t stat_maximum = 27;
constexpr std::int32_t stat_user_tp = 12;
constexpr std::int32_t heal_share = 45;
constexpr std::int32_t heal_bonus = 115;
constexpr std::int32_t item_tp_ward = 68;
constexpr std::int32_t tp_ward = 142;
constexpr std::uint32_t keeps_player_tp = 1u << 5;

/// A stat as the use reads it: 1 to 13 the user's, 14 to 26 the target's.
double action_stat(const logic::action_t& action, unit_snapshot_t& target, std::int32_t id) {
    return logic::unit_stat_of(*action.user, &target, id);
}

/// Writes a stat of the use's space: the user's for 1 to 13, the target's for 14 to 26.
void write_stat(const logic::action_t& action, unit_snapshot_t& target, std::int32_t id, double value) {
    // set_stat gets the target numbering in both cases, so the user's 12 is written as 25 on the
    // user's own snapshot.
    if (id >= 1 && id <= 13) {
        (void)logic::set_stat(*action.user, id + 13, value);
    } else {
        (void)logic::set_stat(target, id, value);
    }
}

/// The party's values as the log lines compare them: MP and TP.
party_change_t party_now() {
    return {unit::player_mp(), unit::player_tp()};
}

/// Only the party's values have a change record: the player's, and a companion's TP.
bool party_value(const unit::unit_t& unit, std::int32_t id) {
    const bool player = (unit.type & unit::type_bit::player) != 0;
    const bool companion = (unit.type & unit::type_bit::field_companion) != 0;
    // HP is left out because it has its own record on the subject. For the player 24 to 26 count,
    // for a companion only 25.
    return id >= stat_mp && id <= 26 && (player || (id == stat_tp && companion));
}

// Adds the difference between now and the given earlier reading, so the reading must be taken
// before the write. The sums build up per unit when one action changes the same unit more than
// once.
void note_party_change(party_changes_t& changes, const unit::unit_t& unit, const party_change_t& before) {
    const auto after = party_now();
    auto& change = changes[unit.id()];
    change.mp += after.mp - before.mp;
    change.tp += after.tp - before.tp;
}

// Only points into the subject; it must not outlive it.
logic::hp_record_t record_of(act::subject_t& subject) {
    return {&subject.hp, &subject.fate, &subject.gauges};
}

// Cuts the fraction off: 41 of 200 is 20.5 and gives 20. A maximum of zero or less gives 0.
std::int32_t percent_of(double hp, double maximum) {
    return maximum > 0 ? static_cast<std::int32_t>(std::trunc(100 * hp / maximum)) : 0;
}

/// The HP line of a subject's change record: healed or hurt by the recorded total.
void log_hp_change(act::action_t& order, act::subject_t& subject, const unit::unit_t& unit) {
    if (!subject.hp) {
        return;
    }
    // The recorded total, not just the latest change; a total of zero is logged as a heal.
    const double v = subject.hp->total;
    log_line(order, 4, named_number_line(v >= 0 ? 16 : 14, unit, shown_magnitude(v)));
}

void log_party_change(act::action_t& order, const party_changes_t& changes, const unit::unit_t& unit,
                      std::int32_t destination) {
    const auto found = changes.find(unit.id());
    if (found == changes.end()) {
        return;
    }
    const auto [c, t] = found->second;
    // MP gets a line if it changed, unless the use aimed at TP, and also if it did not change
    // although the use aimed at it. A heal of MP that is already full therefore logs a 0. The TP
    // test below mirrors this.
    if ((c == 0 && destination == stat_mp) || (c != 0 && destination != stat_tp)) {
        log_line(order, 4, named_number_line(c >= 0 ? 19 : 18, unit, shown_magnitude(c)));
    }
    if ((t == 0 && destination == stat_tp) || (t != 0 && destination != stat_mp)) {
        log_line(order, 4, named_number_line(t >= 0 ? 10 : 11, unit, shown_magnitude(t)));
    }
}

/// The target holds a passive-45 record. Every record shares every heal: no skill is set apart from their share.
bool heal_share_test(const unit::unit_t& target) {
    return target.test_passive(heal_share, [](const info::passiveinf_t&) { return true; });
}

/// The user's passive-115 bonus for a heal from a source stat: {add, rate} of the last entry that applies.
std::optional<std::pair<double, double>> heal_bonus_of(const unit::unit_t& user, const info::skillinf_t& definition,
                                                       std::int32_t source) {
    if (!user.has_passive(heal_bonus)) {
        return std::nullopt;
    }
    const bool any_kind = definition.flags.bytes[0x55 - 0x4c] & (1u << 2);
    std::optional<std::pair<double, double>> bonus;
    for (const auto& [record, count] : user.passive_value(heal_bonus)) {
        (void)count;
        const std::int32_t mode = record->params[0];
        // Modes 1, 2 and 3 stand for sources 2, 3 and 4. A record whose third parameter is 1
        // applies only to skills with the flag read above. A later match replaces an earlier one;
        // they are not added up.
        if ((record->params[2] != 1 || any_kind) && mode >= 1 && mode <= 3 && source == mode + 1) {
            bonus = std::pair<double, double>{record->values[0], record->values[1]};
        }
    }
    return bonus;
}

} // namespace

bool repair_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    if (subject.hit_grade < 2 || !reachable(unit)) {
        return false;
    }
    const std::int32_t destination = definition->params[1];
    const std::int32_t source = definition->params[2];

    // 2 and 3. The amount.
    const bool from_maximum = source == stat_maximum;
    double amount = 0;
    if (from_maximum) {
        // The target's stat four below the destination supplies the amount, 19 for HP. Any other
        // destination gives 0, which the minimum below raises to 1.
        amount = destination >= 23 && destination <= 26 ? action_stat(*this, target, destination - 4) : 0.0;
    } else {
        const double base = action_stat(*this, target, source);
        // Scale 0.5, base 80, bias 10 and ratio 1.5 give (40 + 10) * 1.5 = 75. A bonus of add 5
        // and rate 0.2 then makes it 75 * 1.2 + 5 = 95.
        amount = (definition->scale * base + definition->bias) * definition->ratio;
        if (amount > 0) {
            if (const auto bonus = heal_bonus_of(*user->raw, *definition, source)) {
                amount = amount * (1 + bonus->second) + bonus->first;
            }
        }
    }
    // Comes before the share, so the share can still take the amount below 1: a heal of 1 at share
    // 0.5 is cut to 0, and a negative share turns the heal into a loss.
    amount = std::max(amount, 1.0);

    // 4 and 5. A share of the heal, then whole numbers.
    bool multiplied = false;
    if (destination == stat_hp && heal_share_test(unit)) {
        double sum = 0;
        // Each record counts as often as the unit holds it. Twice 0.25 and once 0.25 sum to 0.75,
        // so a heal of 75 becomes 56.25 and is cut to 56. A sum of zero leaves the heal whole.
        for (const auto& [record, count] : unit.passive_value(heal_share)) {
            sum += static_cast<double>(static_cast<std::uint32_t>(count)) * record->values[0];
        }
        if (sum != 0) {
            amount *= sum;
            multiplied = true;
        }
    }
    // An amount taken from a maximum keeps its fraction, unless a share was applied to it.
    const bool untruncated = from_maximum && !multiplied;
    if (!untruncated) {
        amount = std::trunc(amount);
    }

    // 6. The change.
    const double old_value = action_stat(*this, target, destination);
    // The result never falls below zero, and a restore from the maximum never below that amount
    // even if the old value was negative.
    const double new_value = std::max(old_value + amount, untruncated ? amount : 0.0);
    // Has to be read before write_stat, or the difference noted below would be zero.
    const auto before = party_now();
    write_stat(*this, target, destination, new_value);
    logic::record_stat_change(record_of(subject), target, destination, new_value, amount, old_value);
    if (party_value(unit, destination)) {
        note_party_change(party, unit, before);
    }

    // 7. Log lines.
    log_hp_change(*order, subject, unit);
    log_party_change(*order, party, unit, destination);

    // 8. Speech events. A fall into the last fifth is found by percentages, as a hit finds it.
    if (speaking_race(unit) && (order->mark & 1u) != 0) {
        auto& events = target.strike.speech_events;
        const unit::unit_t& acting = *user->raw;
        if (amount >= 0) {
            // Thanks are due only to another unit of the same side whose record is of the plain
            // unit kind; healing oneself adds no event.
            if (same_side(acting, unit) && &acting != &unit && acting.record() &&
                acting.record()->kind == info::unit_kind_t::unit) {
                events.push_back(37);
            }
        } else if (!definition->has(info::skill_flag_t::no_hurt_speech)) {
            events.push_back(12);
            if (unit.hp() < 1) {
                // Death is tested first and rules out the low HP event. That one needs a crossing
                // of 20 percent: with a maximum of 200, going from 50 to 30 counts, but from 41 to
                // 30 does not, since 41 already reads as 20.
                events.push_back(same_side(acting, unit) ? 16 : 17);
            } else if (target.max_hp > 0 && percent_of(new_value, target.max_hp) <= 20 &&
                       percent_of(old_value, target.max_hp) > 20) {
                events.push_back(15);
            }
        }
    }
    return true;
}

bool down_mtg_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    if (subject.hit_grade < 2 || !reachable(unit)) {
        return false;
    }
    const std::int32_t stat = definition->params[0];
    const double amount = definition->scale;
    const bool by_item = item_use(*this);

    // 2 and 3. Wards.
    const std::int32_t ward = by_item ? item_tp_ward : tp_ward;
    if ((stat == stat_user_tp && user->raw->has_passive(ward)) || (stat == stat_tp && unit.has_passive(ward))) {
        return false;
    }
    // A floor rule can protect the player's TP, whether the player is the user or the target;
    // other units are still affected.
    if ((kind_services().floor_rule_flags() & keeps_player_tp) != 0 &&
        ((stat == stat_user_tp && (user->raw->type & unit::type_bit::player) != 0) ||
         (stat == stat_tp && (unit.type & unit::type_bit::player) != 0))) {
        return false;
    }

    // 4. The change, stored as written.
    const double old_value = action_stat(*this, target, stat);
    // Subtracts without a lower limit here, so the difference can be negative; a negative scale
    // raises the stat.
    const double new_value = old_value - amount;
    const auto before = party_now();
    write_stat(*this, target, stat, new_value);
    logic::record_stat_change(record_of(subject), target, stat, new_value, -amount, old_value);
    if (party_value(unit, stat)) {
        note_party_change(party, unit, before);
    }

    // 5. Log.
    log_hp_change(*order, subject, unit);
    // Items skip this line, as do changes that do not lower TP.
    if (!by_item && (stat == stat_user_tp || stat == stat_tp) && amount > 0) {
        log_line(*order, 4, named_line(11, unit));
    }

    // 6. The warnings of a falling TP.
    if (stat == stat_tp && speaking_race(unit)) {
        // Thresholds work on whole numbers: from 21.5 to 20.4 is a step from 21 to 20 and gives
        // event 33. Reaching zero takes precedence, and an item gives 34 even when TP was already
        // gone. An item use that crosses no threshold gives 13.
        const auto old_tp = static_cast<std::int32_t>(old_value);
        const auto new_tp = static_cast<std::int32_t>(new_value);
        auto& events = target.strike.speech_events;
        if (new_tp <= 0 && (old_tp > 0 || by_item)) {
            events.push_back(34);
        } else if ((new_tp <= 10 && old_tp > 10) || (new_tp <= 20 && old_tp > 20)) {
            events.push_back(33);
        } else if (by_item) {
            events.push_back(13);
        }
    }
    target.party_changed = true;
    return true;
}

// Grants its gain once per use, however many targets were damaged, and only for a user whose low
// side byte is set.
bool add_tp_t::after_compute(const logic::snapshots_t& targets, std::int32_t) {
    const auto player = battle_player(*user->raw);
    if ((user->raw->type & 0xffu) == 0 || !player) {
        return false;
    }
    const bool damaged = std::any_of(targets.begin(), targets.end(),
                                     [](const unit_snapshot_t* each) { return each && each->damage_taken != 0; });
    if (!damaged) {
        return false;
    }
    // A player among the targets must be changed through its existing snapshot, so that one is
    // looked for first.
    unit_snapshot_t* snapshot = nullptr;
    for (auto* each : targets) {
        if (each && each->raw && (each->raw->type & unit::type_bit::player) != 0) {
            snapshot = each;
            break;
        }
    }
    if (!snapshot) {
        // Held by the action, not by this function, so the snapshot stays alive after the hook
        // returns.
        player_snapshot = std::make_unique<unit_snapshot_t>(player);
        snapshot = player_snapshot.get();
    }
    auto& subject = subject_of(*order, *snapshot->raw);
    const std::int32_t gain = definition->params[0];
    const double old_value = action_stat(*this, *snapshot, stat_tp);
    // The gain may be negative; TP then stops at zero.
    const double new_value = std::max(0.0, old_value + gain);
    const auto before = party_now();
    write_stat(*this, *snapshot, stat_tp, new_value);
    logic::record_stat_change(record_of(subject), *snapshot, stat_tp, new_value, gain, 0);
    note_party_change(party, *snapshot->raw, before);
    // The running sum for this unit, so the line shows the change measured so far and not the
    // nominal gain.
    const std::int32_t t = party[snapshot->raw->id()].tp;
    log_line(*order, 4, named_number_line(t >= 0 ? 10 : 11, *snapshot->raw, shown_magnitude(t)));
    return true;
}

bool append_vital_t::is_hit(unit_snapshot_t& target) {
    if ((target.raw->type & unit::type_bit::player) == 0) {
        return false;
    }
    (void)hit_memo.try_emplace(target.raw->id(), 0);
    return true;
}

bool append_vital_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    if (subject.hit_grade < 2 || !reachable(unit) || (unit.type & unit::type_bit::player) == 0) {
        return false;
    }
    auto& dungeon = data::edit_dungeon_data();
    const float hp_bonus = definition->scale;
    // Bonuses that are not a number or smaller than 1 in size are skipped: 0.9 does nothing, while
    // 1.5 is added with its fraction. The HP is set from its effective value before the dungeon's
    // bonus changes.
    if (!std::isnan(hp_bonus) && static_cast<std::int32_t>(std::fabs(hp_bonus)) != 0) {
        (void)unit.set_hp(unit.effective_hp(), true);
        dungeon.max_hp_bonus = std::clamp(dungeon.max_hp_bonus + hp_bonus, -99999.0, 99999.0);
        // Shows the bonus asked for, even if the limit on the total let only part of it through.
        log_line(*order, 4, named_number_line(hp_bonus >= 0 ? 256 : 257, unit, shown_magnitude(hp_bonus)));
        // Built after the bonus is stored, so that it reads the values that hold from now on.
        auto shown = std::make_unique<act::show_hp_t>(unit.id(), unit.effective_hp(), unit.max_hp(), unit.in_pinch());
        shown->flag = true;
        order->suborders.push_back(std::move(shown));
    }
    const std::int32_t tp_bonus = definition->params[0];
    // The lowest integer is left out because its magnitude does not fit the same type.
    if (tp_bonus != std::numeric_limits<std::int32_t>::min() && tp_bonus != 0) {
        // Summed in 64 bits so that it cannot overflow before the limit: 99990 plus 20 is stored
        // as 99999, while the line still shows 20.
        const std::int64_t sum = std::int64_t{dungeon.tp_bonus} + tp_bonus;
        dungeon.tp_bonus = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, -99999, 99999));
        log_line(*order, 4, named_number_line(tp_bonus >= 0 ? 258 : 259, unit, shown_magnitude(tp_bonus)));
    }
    return true;
}

bool reset_hunger_t::before_compute(const logic::snapshots_t&) {
    kind_services().set_hunger(0);
    return true;
}

std::int32_t level_t::delta_for(const unit::unit_t& unit) const {
    // The unit's rank picks the parameter, so one skill can raise some ranks and lower others; the
    // rank must be a valid index.
    return definition->params[static_cast<std::size_t>(logic::rank_of(unit))];
}

bool level_t::is_hit(unit_snapshot_t& target) {
    const unit::unit_t& unit = *target.raw;
    if (inanimate_race(unit) || (unit.type & unit::type_bit::player) != 0) {
        return false;
    }
    const std::int32_t delta = delta_for(unit);
    // Only a change that can take effect counts as a hit: no rise at the level cap, no fall from
    // level 1, nothing for a zero delta.
    if (delta == 0 || (delta > 0 && unit.level() >= unit.level_cap()) || (delta < 0 && unit.level() < 2)) {
        return false;
    }
    (void)hit_memo.try_emplace(unit.id(), 0);
    return true;
}

bool level_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    if (subject.hit_grade < 2 || !reachable(unit) || (unit.type & unit::type_bit::player) != 0) {
        return false;
    }
    // Everything shown below is read after this call and so describes the new level. If the level
    // did not change, nothing is shown or logged, but the result is still true.
    auto change = change_unit_level(unit, delta_for(unit));
    if (change.changed) {
        auto shown = std::make_unique<act::show_levelup_t>();
        shown->party = unit.type;
        shown->id = unit.id();
        shown->area = unit.rect;
        shown->data_id = unit.level();
        shown->hp = unit.effective_hp();
        shown->max_hp = unit.max_hp();
        shown->hp_state = unit.in_pinch() ? 1 : 0;
        shown->gained = -1;
        shown->with_sound = true;
        order->suborders.push_back(std::move(shown));
        log_line(*order, 8, std::move(change.text));
    }
    return true;
}

level_change_t change_unit_level(unit::unit_t& unit, std::int32_t delta) {
    // Both must be read before set_level, which can change the maximum they are compared with.
    const double old_maximum = unit.base_max_hp();
    const double old_hp = unit.effective_hp();
    const std::int64_t wanted = std::int64_t{unit.level()} + delta;
    // Added in 64 bits and then limited, so a large delta cannot wrap around and the request is
    // never below 1.
    const auto level = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 1, 2147483647));
    const auto result = unit.set_level(level);
    const auto change = static_cast<std::int32_t>(result.kind);
    if (change == 0) {
        return {};
    }
    // Compares whole maxima: from 100.6 to 104.2 is 104 - 100 = 4, so a unit at 50 HP goes to 54.
    // Damage already taken is kept. If the maximum falls or gains less than a whole point, HP is
    // not set here.
    const double gain = std::floor(unit.base_max_hp()) - std::floor(old_maximum);
    if (gain >= 1) {
        (void)unit.set_hp(old_hp + gain, false);
    }
    return {named_line(change >= 1 ? 3 : 4, unit), change, true};
}

logic::usefulness_t repair_usefulness(unit::unit_t& user, const unit::unit_t& target,
                                      const info::skillinf_t& definition) {
    using enum logic::usefulness_t;
    if (target.is_inanimate()) {
        return useless;
    }
    const std::int32_t destination = definition.params[1];
    // The party's MP and TP are weighed only if the user has a clear side byte or the target is
    // the player. In other cases the ratio keeps its starting value and the repair is useless.
    const bool party_reader = (user.type & 0xffu) == 0 || (target.type & unit::type_bit::player) != 0;
    const bool has_player = battle_player(user) != nullptr;
    double r = DBL_MAX;
    // A cap of zero gives the largest double, which stands for "no answer" and fails the threshold
    // test.
    const auto ratio = [](double value, double cap) { return cap > 0 ? value / cap : DBL_MAX; };
    switch (destination) {
    case stat_hp: r = target.hp() / target.max_hp(); break;
    case 10: r = user.hp() / user.max_hp(); break;
    case 11:
        if (has_player) {
            r = ratio(unit::player_mp_capped(), unit::player_max_mp());
        }
        break;
    case 12:
        if (has_player) {
            r = ratio(unit::player_tp_capped(), unit::player_tp_cap());
        }
        break;
    case stat_mp:
        if (party_reader) {
            r = ratio(unit::player_mp_capped(), unit::player_max_mp());
        }
        break;
    case stat_tp:
        if (party_reader) {
            r = ratio(unit::player_tp_capped(), unit::player_tp_cap());
        }
        break;
    default: break;
    }
    // The marker must skip the clamp; as 1.0 it would look like a full bar and could pass a
    // threshold of 1 or more.
    if (r != DBL_MAX) {
        r = std::clamp(r, 0.0, 1.0);
    }
    // Too full to be worth it: with the fallback of 0.9, anything above 90 percent is refused.
    if (r > config_float_or(34, 0.9f)) {
        return useless;
    }
    if ((destination == 10 || destination == stat_hp) && heal_share_test(target)) {
        return useless;
    }
    // The draw below needs the generator kept in the unit's ai, so a unit without one never picks
    // this.
    if (!user.ai) {
        return useless;
    }
    auto& ai = *user.ai;
    // Created on first need from the user's seeds, with three draws thrown away. It then lives on
    // in the ai, so each rating that gets this far moves it on by drawing, while the early returns
    // above leave it untouched.
    if (!ai.extra_engine) {
        ai.extra_engine = std::make_unique<logic::engine64_t>(user.seeds);
        for (int i = 0; i < 3; ++i) {
            (void)ai.extra_engine->next();
        }
    }
    const double hi = config_float_or(37, 1.0f);
    const double lo = config_float_or(36, 0.0f);
    const double e = config_float_or(35, 1.5f);
    // The emptier the bar, the likelier the use. With the fallback values a bar at 75 percent
    // gives 0.25 to the power 1.5, or 0.125, and an empty one gives 1.
    double p = hi != lo ? lo + (hi - lo) * std::pow(1 - r, e) : lo;
    // The configured ends may come in either order, but clamp needs the lower bound first.
    p = std::clamp(p, std::min(lo, hi), std::max(lo, hi));
    return random_bool_p(*ai.extra_engine, p) ? useful : useless;
}

} // namespace velmora::battle::kinds
