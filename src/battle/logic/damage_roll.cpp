/*
 * Computes the damage of one hit from a request holding the skill line, the two unit snapshots and
 * the attacker's passive source. roll_damage picks a base, rolls for a critical and then a heavy
 * hit, and passes the number through additive and multiplicative steps before whole-number,
 * survival and kin rules have the last word. The two rolls draw from separate shared random
 * engines, so the order and number of draws is part of the behaviour. Besides the returned result,
 * the function may write the request's critical flag and outcome, switch the source to an item and
 * queue text on the defender's snapshot.
 */
#include "battle/logic/attack.h"

#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "store/items/equipment.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

using info::skill_flag_t;
namespace flag = info::attack_flag;

// A wildcard in passive parameters: it matches whichever element or skill line is at hand, stands
// for an arbitrary ailment in condition entries, and marks a missing rate in heavy_chance entries.
constexpr std::int32_t any_id = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kin_of_passive_30 = 0x28000001;
constexpr double largest_float = 3.4028234663852886e+38;
constexpr double shown_limit = 2147483647.0;

// Passive ids, used as lookup keys on the attacker's source, on the defender and on a weapon. The
// numbers must match the passive data; the names matter only to this code.
enum : std::int32_t {
    element_bonus = 4,
    element_resistance = 5,
    skill_modifier = 6,
    defender_modifier = 7,
    attacker_multiplier = 8,
    defender_multiplier = 9,
    critical_chance = 20,
    heavy_chance = 21,
    counts_as_kin = 30,
    race_modifier = 31,
    enables_scaling = 37,
    element_factor = 44,
    kin_bonus = 57,
    physical_base = 61,
    condition_bonus = 63,
    no_damage_to_kin = 67,
    sure_critical_kin = 71,
    defender_condition = 72,
    held_modifier = 75,
    streak = 79,
    critical_immune = 80,
    heavy_cap = 83,
    defender_physical = 88,
    defender_magical = 89,
    attacker_physical = 96,
    attacker_magical = 97,
    always_reflects = 101,
    heavy_with_header = 129,
};

bool has_trait(const info::skillinf_t& line, skill_flag_t trait) {
    return line.has(trait);
}

/// Traits bit 7: the line is a skill result.
bool is_skill_result(const info::skillinf_t& line) {
    return has_trait(line, skill_flag_t::normal_attack);
}

double config_or(std::int32_t id, double fallback) {
    return config_double_or(id, fallback);
}

// Returns a reference, so that a draw advances the shared engine and not a copy of it.
auto& word(data::dungeon_word_t which) {
    return data::dungeon_word(which);
}

bool chance_on(data::dungeon_word_t which, double p) {
    return random_chance(word(which), p);
}

/// Lowest negative plus highest positive of the values, both starting at 0.
struct extremes_t {
    double lowest = 0;
    double highest = 0;
    // Values do not add up: a new one counts only if it goes beyond the current extreme on its
    // side. Adding 0.2, 0.3 and -0.1 leaves -0.1 and 0.3, a sum of 0.2.
    void add(double v) {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    [[nodiscard]] double sum() const { return lowest + highest; }
};

bool carries_condition_for(const unit::unit_t& unit, std::int32_t condition) {
    // A concrete id is looked up directly; the wildcard accepts the first condition flagged as an
    // ailment.
    if (condition != any_id) {
        return unit.has_condition(condition);
    }
    for (const auto& entry : unit.conditions()) {
        if (entry.condition && entry.condition->has(info::condition_flag_t::ailment)) {
            return true;
        }
    }
    return false;
}

bool carries_marked(const unit::unit_t& unit) {
    for (const auto& entry : unit.conditions()) {
        if (entry.condition && entry.condition->has(info::condition_flag_t::marked)) {
            return true;
        }
    }
    return false;
}

/// The sum of the rank values of the entries whose condition the unit carries.
double condition_bonus_sum(const data::passive_counts_t& entries, const unit::unit_t& carrier, std::int32_t rank) {
    double sum = 0;
    for (const auto& [record, count] : entries) {
        // The count is not used here, so stacked copies of an entry add its rank value once.
        if (carries_condition_for(carrier, record->params[0])) {
            sum += rank_value(*record, rank);
        }
    }
    return sum;
}

/// D + a + b D with the a and b of the last entry that applies.
double last_entry_form(double damage, const data::passive_counts_t& entries, bool with_group) {
    const info::passiveinf_t* last = nullptr;
    for (const auto& [record, count] : entries) {
        // Entries with a first parameter of 1 apply only when the caller passes with_group. The
        // rest are not summed: a later entry replaces an earlier one. With damage 100 and a last
        // entry of 5 and 0.1, the result is 100 + 5 + 10 = 115.
        if (record->params[0] == 1 && !with_group) {
            continue;
        }
        last = record;
    }
    if (!last) {
        return damage;
    }
    return damage + last->values[0] + last->values[1] * damage;
}

double saturated_trunc(double damage) {
    // NaN has to be caught first, because clamp would hand it through. Infinities need no such
    // test, as they end at the bounds.
    if (std::isnan(damage)) {
        return 0;
    }
    return std::clamp(std::trunc(damage), -2147483648.0, shown_limit);
}

/// The player's worn weapon whose passive spares the kin adds a line to the defender's pending lines, one for each
/// such entry.
void note_sparing_weapon(const unit::unit_t& attacker, unit_snapshot_t& defender, std::int32_t kin) {
    // The item_passives hook is optional and the attacker may have no record, so both are tested
    // before they are used below.
    if ((attacker.type & unit::type_bit::player) == 0 || !strike_hooks().item_passives || !attacker.record()) {
        return;
    }
    const auto& list = data::item_list(data::item_container_t::items);
    const auto slot = data::find_equipped_item(list, attacker.record()->id, data::equipment_slot_t::weapon);
    if (!slot) {
        return;
    }
    const data::item_record_t& weapon = list.records[*slot];
    for (const auto& [record, count] : strike_hooks().item_passives(weapon, no_damage_to_kin)) {
        if (record->params[0] == kin) {
            bt_message_t text{bt_text_expand(177)};
            put_name_by_text_id(text, weapon.id);
            unit::format_unit_name(text, *defender.raw);
            defender.pending_lines.push_back(std::move(text.text));
        }
    }
}

} // namespace

// Decides whether a line counts as the attacker's own kind of attack: the magical bit for a unit
// flagged as a magical attacker, the physical bit for others, including units without a record.
// Kin bonuses, passive criticals and passive heavy hits depend on it.
bool direct_line(const info::skillinf_t& line, const unit::unit_t& attacker) {
    const bool magical_attacker = attacker.record() && attacker.record()->has(info::unit_flag_t::magical_attacker);
    return line.attack_has(magical_attacker ? flag::magical : flag::physical);
}

/// The heavy and critical shares of a line's rates.
std::pair<double, double> heavy_and_critical(const info::skillinf_t& line) {
    const double heavy = line.heavy_hit_percent();
    const double critical = line.critical_percent();
    // Once heavy, miss and critical rates fill 100 percent, the miss share is dropped and the
    // other two are rescaled to sum to 1. Heavy 60, miss 20 and critical 40 give 0.6 and 0.4,
    // while 10, 5 and 20 stay 0.1 and 0.2. DBL_MIN prevents 0 / 0 when the miss rate alone reaches
    // 100.
    if (heavy + line.miss_percent() + critical >= 100) {
        return {heavy / std::max(DBL_MIN, critical + heavy), critical / std::max(DBL_MIN, heavy + critical)};
    }
    return {heavy / 100, critical / 100};
}

// Finds the chance p from the line's own rate or, for a direct line without one, from the
// attacker's passives, then lowers it by the defender's caps and rolls. Trap hits never pass, and
// hits with a header need the heavy_with_header passive.
bool heavy_hit_test(const roll_request_t& request, bool skill_result) {
    const auto& line = *request.line;
    const unit::unit_t& attacker = *request.attacker->raw;
    const unit::unit_t& defender = *request.defender->raw;
    if (request.trap_source || (request.header && !request.source->has(heavy_with_header))) {
        return false;
    }
    const bool direct = direct_line(line, attacker);
    double p = 0;
    if (line.heavy_hit_percent() != 0) {
        p = heavy_and_critical(line).first;
    } else if (direct) {
        const bool special = (defender.type & (unit::type_bit::enemy_transformed | unit::type_bit::player_transformed |
                                               unit::type_bit::companion_transformed)) != 0;
        // NaN means that no entry has supplied a rate yet. It needs explicit tests, since
        // comparisons with NaN are false. The highest usable rate wins; rates are not added.
        double best = std::numeric_limits<double>::quiet_NaN();
        for (const auto& [record, count] : request.source->records_of(heavy_chance)) {
            if (record->params[0] != 0 && !skill_result) {
                continue;
            }
            // Transformed defenders take their rate from the second parameter, in ten-thousandths,
            // so 2500 means 0.25. Other defenders use the value for their rank.
            const double value = special ? (record->params[1] == any_id ? std::numeric_limits<double>::quiet_NaN()
                                                                        : record->params[1] / 10000.0)
                                         : rank_value(*record, rank_of(defender));
            if (!std::isnan(value) && (std::isnan(best) || value > best)) {
                best = value;
            }
        }
        p = std::isnan(best) ? 0 : best;
    }
    // Several caps do not combine; the lowest one below p is what remains.
    if (p > 0) {
        for (const auto& [record, count] : defender.passive_value(heavy_cap)) {
            if (!std::isnan(record->values[0]) && record->values[0] < p) {
                p = record->values[0];
            }
        }
    }
    // A line that is not direct leaves here without touching the engine. A direct line goes on
    // even with p at 0, so the extra step below still happens for it.
    if (!direct && !(p > 0)) {
        return false;
    }
    auto& engine = word(data::dungeon_word_t::heavy_hit);
    // Lines that are not skill results use up one extra number before the roll. Dropping it would
    // shift the later results of this engine.
    if (!is_skill_result(line)) {
        (void)engine.next();
    }
    return random_chance(engine, p);
}

namespace {

/// Step 3: whether the hit is a critical.
bool roll_critical(const roll_request_t& request, bool direct) {
    const auto& line = *request.line;
    const unit::unit_t& defender = *request.defender->raw;
    const std::int32_t kin = kin_of(defender);
    // A matching kin makes the hit critical without a draw, so the critical engine does not move.
    if (line.attack_has(flag::critical_against_kin) && kin != 0 && kin == line.attack_kin()) {
        return true;
    }
    // The sources of a critical are tried in order of priority and the first that applies decides
    // alone. A line with its own rate never reaches the tuned rate or the passives, even when its
    // roll fails.
    if (line.critical_percent() != 0) {
        return chance_on(data::dungeon_word_t::critical, heavy_and_critical(line).second);
    }
    if (line.attack_has(flag::tuned_critical)) {
        return chance_on(data::dungeon_word_t::critical, config_or(63, 0.0));
    }
    if (!direct) {
        return false;
    }
    if (kin != 0) {
        for (const auto& [record, count] : request.source->records_of(sure_critical_kin)) {
            if (record->params[0] == kin) {
                return true;
            }
        }
    }
    // Immunity is tested after the line's own rates and the sure kin criticals, so it blocks only
    // the passive chances below.
    if (!request.source->has(critical_chance) || defender.has_passive(critical_immune)) {
        return false;
    }
    auto& engine = word(data::dungeon_word_t::critical);
    if (!is_skill_result(line)) {
        (void)engine.next();
    }
    const double factor = request.order_flag ? config_or(64, 1.0) : 1.0;
    for (const auto& [record, count] : request.source->records_of(critical_chance)) {
        // Copies of a passive roll separately instead of adding their rates. Two copies at 0.1
        // give 1 - 0.9 * 0.9 = 0.19. The first success ends the loop, so the number of draws
        // varies.
        for (std::int32_t i = 0; i < count; ++i) {
            const double p = rank_value(*record, rank_of(defender)) * factor;
            if (p > 0 && random_chance(engine, p)) {
                return true;
            }
        }
    }
    return false;
}

/// Step 2's ordinary base: a stat of the attacker, or a trap's growth value.
double stat_base(const roll_request_t& request, std::int32_t& element) {
    const auto& line = *request.line;
    // The stat id starts at 2, and the tests run in priority order: a line with both the
    // gang_attack and magical bits uses 28, not 4.
    std::int32_t id = 2;
    if (line.attack_has(flag::gang_attack)) {
        id = 28;
    } else if (line.attack_has(flag::from_max_hp)) {
        id = 19;
    } else if (line.attack_has(flag::from_current_hp)) {
        id = 23;
    } else if (line.attack_has(flag::magical)) {
        id = 4;
    }
    if (request.trap_source) {
        element = line.element == info::skillinf_t::users_element ? -1 : line.element;
        // The growth values cover ids 1 to 4 and are indexed from 0. The other ids chosen above
        // have no entry, so they give a trap a base of 0.
        if (id < 1 || id > 4) {
            return 0;
        }
        const auto growth = strike_hooks().trap_growth(*request.trap_source);
        return growth[static_cast<std::size_t>(id - 1)];
    }
    // The maximum and current hit points that bits 2 and 3 name are the defender's.
    double base = unit_stat_of(*request.attacker, request.defender, id);
    const unit::unit_t& attacker = *request.attacker->raw;
    if ((attacker.type & unit::type_bit::player) != 0) {
        if (id == 2) {
            double a = 0;
            double b = 0;
            for (const auto& [record, count] : request.source->records_of(physical_base)) {
                a += count * double{record->values[1]};
                b += count * double{record->values[0]};
            }
            // The sign test makes a positive share raise the base on both sides of zero: with a =
            // 0.2, 10 becomes 12 and -10 becomes -8. The flat part b is added afterwards and so is
            // not scaled.
            if (a != 0) {
                base *= base < 0 ? 1 - a : 1 + a;
            }
            if (b != 0) {
                base += b;
            }
        }
        if (line.attack_has(flag::times_party_mp)) {
            // The lower limit of 1 keeps this factor from shrinking the base.
            base *= std::max(1.0, unit_stat_of(*request.attacker, nullptr, 11));
        }
    }
    return base;
}

} // namespace

// Runs the numbered steps in a fixed order; moving one changes the results, because additions,
// multiplications and lower limits alternate. The line, both snapshots with their raw units, and
// the source must be set, as they are used without a test. Header, trap, item, critical and
// outcome may be null.
roll_result_t roll_damage(const roll_request_t& request) {
    const auto& line = *request.line;
    unit_snapshot_t& attacker_snapshot = *request.attacker;
    unit_snapshot_t& defender_snapshot = *request.defender;
    const unit::unit_t& attacker = *attacker_snapshot.raw;
    const unit::unit_t& defender = *defender_snapshot.raw;
    passive_source_t& source = *request.source;
    roll_result_t result;
    const bool direct = direct_line(line, attacker);
    const bool no_trap = request.trap_source == nullptr;
    // Neither a header nor a trap is involved. This gates the attacker's condition, skill and
    // element bonuses and most of step 12.
    const bool plain = request.header == nullptr && no_trap;
    const std::int32_t defender_rank = rank_of(defender);

    // 1. Element, fixed and sign. No unit has an element of its own, so a line that takes its user's has none.
    std::int32_t element =
        line.element == info::skillinf_t::users_element ? info::skillinf_t::no_element : line.element;
    // Exempts the hit from the defence subtraction in step 4 and from nothing else. It is separate
    // from the fixed_damage flag, which chooses the base.
    const bool fixed = line.attack_has(flag::ignores_defence) || request.header != nullptr;
    // 0 is an ordinary line, 1 a conditional line whose scaling is enabled, -1 one whose scaling
    // is not. At -1 the base is used without scale and bias, the ratio is skipped and the survive
    // rule in step 21 applies.
    std::int32_t sign = 0;
    if (line.attack_has(flag::conditional_scaling)) {
        sign = source.has(enables_scaling) ? 1 : -1;
    }

    // 2. Base.
    double damage = 0;
    const bool certain_kill = line.attack_has(flag::certain_kill);
    if (line.attack_has(flag::item_attack) && request.header && request.item && request.item->info) {
        // The item's kind chooses the stat: magic for a magical weapon, attack for other weapons and supplies,
        // defence for a protector.
        const info::unitinf_t& item = *request.item->info;
        // 4 means that no stat fits the item's kind. The value v is then 0 and only bias times
        // scale remains.
        std::size_t stat = 4;
        if (item.kind == info::unit_kind_t::weapon) {
            stat = (item.item.equipment_mask() & info::magical_weapon_bit) != 0 ? 3 : 1;
        } else if (item.kind == info::unit_kind_t::consumable) {
            stat = 1;
        } else if (item.kind == info::unit_kind_t::protector) {
            stat = 2;
        }
        const double v = stat < 4 ? strike_hooks().item_attack_value(*request.item, attacker_snapshot.stats[stat]) : 0;
        // The bias is scaled here too, unlike in the ordinary branch. With bias 10, value 20 and
        // scale 2 this gives 60, where the ordinary formula gives 50.
        damage = (double{line.bias} + v) * line.scale;
        result.skill_result = true;
        // Items carry no element: an item attack has none.
        element = info::skillinf_t::no_element;
        source.use_item(request.item);
    } else if (certain_kill) {
        // A placeholder for the steps in between; step 20 replaces it with a figure based on the
        // defender's maximum hit points.
        damage = largest_float;
    } else if (line.attack_has(flag::fixed_damage)) {
        damage = line.bias;
    } else {
        const double base = stat_base(request, element);
        damage = sign >= 0 ? double{line.scale} * base + double{line.bias} : base;
        result.skill_result = is_skill_result(line);
    }

    // 3. Critical.
    bool critical = false;
    const std::uint32_t uncritical = unit::type_bit::player_transformed | unit::type_bit::companion_transformed |
                                     unit::type_bit::boss | unit::type_bit::enemy_transformed;
    // When this test fails nothing is drawn, and the caller's critical flag keeps the value it
    // had.
    if (request.critical && !certain_kill && (defender.type & uncritical) == 0 && no_trap) {
        critical = roll_critical(request, direct);
        *request.critical = critical;
    }

    // 4. Heavy hit or defence.
    const bool heavy = !critical && request.outcome && request.in_use && heavy_hit_test(request, result.skill_result);
    if (heavy) {
        *request.outcome = 3;
        damage += config_or(158, 0.0);
    } else if (!fixed) {
        // Half of the stat is subtracted: a base of 100 against 40 leaves 80. A heavy hit skips
        // this and gets a flat addition instead.
        damage -= 0.5 * unit_stat_of(attacker_snapshot, &defender_snapshot, 16);
    }

    // 5 and 6. The multiplier, with the kin bonus and the slayer.
    damage = std::max(damage, 1.0);
    double multiplier = 1.0;
    if (direct) {
        // The counts_as_kin passive replaces the defender's real kin for these bonuses only. The
        // critical roll and step 24 use kin_of directly.
        const std::int32_t kin = defender.has_passive(counts_as_kin) ? kin_of_passive_30 : kin_of(defender);
        if (kin != 0) {
            for (const auto& [record, count] : source.records_of(kin_bonus)) {
                if (record->params[0] == kin) {
                    multiplier += count * double{record->values[1]};
                }
            }
            if (line.attack_has(flag::slayer) && line.attack_kin() != 0 && line.attack_kin() == kin) {
                multiplier += config_or(69, 0.0);
            }
        }
    }

    // 7. The attacker's condition bonus and skill modifiers.
    if (plain) {
        if (direct && !attacker.conditions().empty()) {
            multiplier += condition_bonus_sum(source.records_of(condition_bonus), attacker, defender_rank);
        }
        extremes_t skill;
        for (const auto& [record, count] : source.records_of(skill_modifier)) {
            const std::int32_t skill_id = record->params[1];
            if (skill_id != any_id && skill_id != line.id) {
                continue;
            }
            const std::int32_t kind = record->params[0];
            // Kind 1 needs the physical bit and kind 3 the magical bit; entries of another kind
            // are ignored.
            if (!(kind == 1 && line.attack_has(flag::physical)) && !(kind == 3 && line.attack_has(flag::magical))) {
                continue;
            }
            skill.add(record->values[1]);
        }
        multiplier += skill.sum();
    }

    // 8. The defender's modifiers.
    extremes_t modifiers;
    for (const auto& [record, count] : defender.passive_value(defender_modifier)) {
        modifiers.add(record->values[1]);
    }
    // The defender's modifiers are added to the attacker's multiplier, not multiplied with it: 1.3
    // and -0.2 give 1.1.
    double total = multiplier + modifiers.sum();
    if (heavy) {
        total += config_or(157, 0.0);
    }

    // 9. Ratio.
    double x = total;
    if (sign >= 0) {
        const double ratio = line.ratio;
        // A ratio below 1 scales the total, one from 1 upwards adds its excess. With a total of
        // 1.2, ratio 0.5 gives 0.6 and ratio 1.5 gives 1.7. Both forms agree at 1, so there is no
        // jump.
        x = ratio < 1 ? ratio * total : (ratio - 1) + total;
    }
    damage = std::max(1.0, x * damage);

    // 10. Against the attacker's race.
    if (no_trap) {
        double m2 = 1.0;
        const gameid::RACE_ID race = attacker.record() ? attacker.record()->id : 0;
        for (const auto& [record, count] : defender.passive_value(race_modifier)) {
            if (std::find(record->params.words.begin(), record->params.words.end(), race) !=
                record->params.words.end()) {
                // Copies add up before the multiplication: two copies of 0.1 make the factor 1.2.
                m2 += count * double{record->values[1]};
            }
        }
        damage = std::max(1.0, m2 * damage);
    }

    // 11. Element.
    if (!request.reflected && element >= 0 && element <= 2) {
        double s = 0;
        double n = 0;
        double p = 0;
        for (const auto& [record, count] : defender.passive_value(element_resistance)) {
            if (record->params[0] != element && record->params[0] != any_id) {
                continue;
            }
            // The product is taken in float and then widened. Computing it in double could change
            // the last digits and, after truncation, the damage.
            const double v = static_cast<float>(count) * static_cast<float>(rank_value(*record, defender_rank));
            const std::int32_t kind = record->params[1];
            // Kinds of 0 and below add to s, negative ones also to n, positive ones to p. The
            // positive part then acts on what the negative kinds leave: 0.5 of a negative kind and
            // 0.2 of a positive one give r = 0.5 + 0.5 * 0.2 = 0.6.
            if (kind <= 0) {
                s += v;
            }
            if (kind < 0) {
                n += v;
            }
            if (kind > 0) {
                p += v;
            }
        }
        double r = s;
        if (p != 0) {
            r += (1 - n) * p;
        }
        double a = 0;
        if (plain) {
            for (const auto& [record, count] : source.records_of(element_bonus)) {
                if (record->params[0] == element) {
                    a += count * rank_value(*record, defender_rank);
                }
            }
        }
        // No lower limit of 1 follows, so resistance above 1 + a turns the damage negative.
        // Several later steps test for damage above 0 for this reason.
        damage *= 1 + a - r;
    }

    // 12. Additive multipliers.
    double m3 = 1.0;
    if (plain) {
        for (const auto& [record, count] : source.records_of(attacker_multiplier)) {
            // Entries with a first parameter of 1 count only for skill results; the others count
            // for normal hits as well.
            if (record->params[0] != 1 || result.skill_result) {
                m3 += count * double{record->values[1]};
            }
        }
        for (const auto& [record, count] : defender.passive_value(defender_multiplier)) {
            m3 += count * double{record->values[1]};
        }
        if (!defender.conditions().empty()) {
            m3 += condition_bonus_sum(defender.passive_value(defender_condition), defender, defender_rank);
        }
    }
    if (no_trap) {
        const auto streak_of = [](const unit::unit_t& unit) {
            // The streak hook is optional; without it the streak is 0 and neither side gets a
            // bonus.
            return strike_hooks().streak ? strike_hooks().streak(unit) : 0;
        };
        if (source.has(streak) && streak_of(attacker) > 0) {
            extremes_t values;
            for (const auto& [record, count] : source.records_of(streak)) {
                // One passive serves both sides: its first value applies when the attacker holds
                // it, its second when the defender does. Here the count is multiplied in before
                // the extremes are taken.
                values.add(count * double{record->values[0]});
            }
            m3 += values.sum();
        }
        if (defender.has_passive(streak) && streak_of(defender) > 0) {
            extremes_t values;
            for (const auto& [record, count] : defender.passive_value(streak)) {
                values.add(count * double{record->values[1]});
            }
            m3 += values.sum();
        }
    }
    damage = m3 * damage;

    // 13 and 14. The attacker's and the defender's forms D + a + b D.
    const bool physical = line.attack_has(flag::physical);
    const bool magical = line.attack_has(flag::magical);
    if (damage > 0 && (physical || magical)) {
        const bool group = line.has(skill_flag_t::announced_as_item) && line.has(skill_flag_t::deviltry);
        damage = last_entry_form(damage, source.records_of(physical ? attacker_physical : attacker_magical), group);
    }
    // Tested again because the attacker's form may have brought the damage down to 0 or below.
    if (damage > 0) {
        if (defender.hold_state() == 1) {
            damage = last_entry_form(damage, defender.passive_value(held_modifier), true);
        }
        if (physical || magical) {
            damage =
                last_entry_form(damage, defender.passive_value(physical ? defender_physical : defender_magical), true);
        }
    }

    // 15. Marked conditions and halving.
    if (damage > 0) {
        // The factors combine: both marked bonuses give 3, and with the halving 1.5.
        double f = 1.0;
        if (line.attack_has(flag::doubled_when_attacker_marked) && carries_marked(attacker)) {
            f = 2.0;
        }
        if (line.attack_has(flag::stronger_when_defender_marked) && carries_marked(defender)) {
            f *= 1.5;
        }
        if (line.attack_has(flag::halved)) {
            f *= 0.5;
        }
        if (f != 1) {
            damage *= f;
        }
    }

    // 16. No floor scales the damage: neither the floor records nor the difficulties keep a ratio.
    const bool players_side = (defender.type & 0xffu) != 0;
    const bool reflects = defender.has_passive(always_reflects);

    // 17. Element factor.
    if (damage > 0 && element >= 0 && element <= 2) {
        // The sum itself is the factor and does not start from 1: entries of 0.5 and 0.25 give
        // 0.75. A sum of 0 leaves the damage unchanged.
        double e = 0;
        for (const auto& [record, count] : defender.passive_value(element_factor)) {
            if (record->params[0] == element) {
                e += count * double{record->values[0]};
            }
        }
        if (e != 0) {
            damage *= e;
        }
    }

    // 18 and 19. Whole damage; it saturates where a log line would show it as an int.
    damage = saturated_trunc(damage);
    if (line.attack_has(flag::one_damage)) {
        damage = 1.0;
    }
    result.critical = critical;

    // 20. A critical takes at least the defender's hit points, a certain kill its maximum.
    if (critical) {
        const double v = std::max({damage, defender_snapshot.max_hp, request.defender_hp});
        // The bound is the next power of ten above v, and the damage is the largest double below
        // it. For v = 250 that is just under 1000, for v = 1000 just under 10000. This replaces
        // the one_damage value as well.
        const double bound = std::pow(10.0, std::floor(std::log10(std::max(v, 1.0))) + 1);
        damage = std::nextafter(bound, 0.0);
    } else if (certain_kill) {
        const double h = defender_snapshot.max_hp;
        damage = std::max(h, std::nextafter(std::floor(h + 1), 0.0));
    }

    // 21 and 22. The survive rule and the floor's one-damage rule.
    const std::uint32_t rules = strike_hooks().floor_rule_flags();
    // This runs after the critical and certain-kill values are set, so it limits them too. With 50
    // hit points left, a hit of 80 becomes 49; a hit of 30 is untouched.
    if (((rules & 4u) != 0 && players_side) || sign < 0 || line.attack_has(flag::leaves_alive)) {
        if (request.defender_hp - damage < 1) {
            damage = request.defender_hp - 1.0000000000000002;
        }
    }
    if ((rules & 16u) != 0 && damage > 1 && players_side && !reflects) {
        damage = 1.0;
    }

    // 23. No damage.
    if (line.attack_has(flag::no_damage)) {
        result.damage = 0.0;
        return result;
    }

    // 24. No damage to a kin; the player's weapon that spares it says so.
    if (const std::int32_t kin = kin_of(defender); damage > 0 && direct && kin != 0) {
        for (const auto& [record, count] : source.records_of(no_damage_to_kin)) {
            if (record->params[0] == kin) {
                damage = 0.0;
            }
        }
        note_sparing_weapon(attacker, defender_snapshot, kin);
    }
    // Only the upper end is limited; negative and fractional damage reaches the caller as it is.
    result.damage = std::min(damage, shown_limit);
    return result;
}

} // namespace velmora::battle::logic
