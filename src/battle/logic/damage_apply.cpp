/*
 * Decides whether a skill line is reflected by or misses a target, sums the blows of companions
 * beside it, and applies a rolled hit together with its log lines, speech and reactions.
 * apply_damage stores the new hit points before the reactions run, since these read them back from
 * the units. Marks and wishes that outlast one hit, such as a change of race, stay in the unit's
 * snapshot for later steps. Chances draw from several separate dungeon streams, so adding,
 * dropping or reordering a draw changes the results that follow it.
 */
#include "battle/act/participant.h"
#include "battle/logic/attack.h"
#include "battle/logic/condition_kinds.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "foundation/strings/wide_text.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

using info::skill_flag_t;
namespace flag = info::attack_flag;

// The two drains are looked up in the hit's passive source and breaks_hold on the unit that holds
// the receiver; the others are looked up on the unit that was struck.
enum : std::int32_t {
    hp_drain = 19,
    counter_skills = 46,
    hit_triggers = 48,
    low_hp_reaction = 49,
    tp_drain = 53,
    cures_on_hit = 55,
    breaks_hold = 73,
    transformation = 81,
    tp_drain_immune = 142,
};
constexpr gameid::CONDITION_ID sleep = 0x24000002;
constexpr gameid::CONDITION_ID hold = 0x24000007;
constexpr gameid::CONDITION_ID ended_by_hit = 0x24000019;

bool speaks(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::speaks);
}

std::u16string named_line(std::int32_t id, const unit::unit_t& unit) {
    bt_message_t text{bt_text_expand(id)};
    unit::format_unit_name(text, unit);
    return std::move(text.text);
}

std::u16string named_number_line(std::int32_t id, const unit::unit_t& unit, std::int32_t number) {
    bt_message_t text{bt_text_expand(id)};
    unit::format_unit_name(text, unit);
    put_number_text(text, number);
    return std::move(text.text);
}

void log(const strike_use_t& use, std::u16string text, std::shared_ptr<bool> done = nullptr) {
    strike_hooks().log_line(use.order, std::move(text), std::move(done));
}

// The rank of the struck unit chooses the stream, so cure rolls for rank 0 units do not shift
// those for other units.
data::dungeon_word_t cure_word(const unit::unit_t& receiver) {
    return rank_of(receiver) == 0 ? data::dungeon_word_t::cure_friend : data::dungeon_word_t::cure_foe;
}

/// Rates grouped with their counts, in ascending order.
using rates_t = std::map<double, std::int32_t>;

/// The first success of the rates, each tried as often as its count.
bool try_rates(const rates_t& rates, data::dungeon_word_t which) {
    // The map merges entries of equal rate and fixes the order of the tries, whatever order the
    // passives came in. With 0.1 held twice and 0.5 held once there are up to three tries, the two
    // at 0.1 first, and a success skips the rest.
    for (const auto& [rate, count] : rates) {
        for (std::int32_t i = 0; i < count; ++i) {
            if (random_chance(data::dungeon_word(which), rate)) {
                return true;
            }
        }
    }
    return false;
}

// Truncates, so 20.9 percent counts as 20. A maximum of 0 or less gives 0 instead of a division by
// zero.
std::int32_t percent_of(double hp, double maximum) {
    return maximum > 0 ? static_cast<std::int32_t>(std::trunc(100 * hp / maximum)) : 0;
}

// Only whether the low byte of the type is zero matters: two units with different non-zero low
// bytes still count as one side.
bool same_side(const unit::unit_t& a, const unit::unit_t& b) {
    return ((a.type & 0xffu) == 0) == ((b.type & 0xffu) == 0);
}

} // namespace

namespace {

constexpr std::int32_t passive_always_reflects = 101;
constexpr std::int32_t passive_reflect_chance = 137;

} // namespace

// Answers 0 for no reflection, 1 for the passive that needs no roll and 2 for a reflection by
// chance. The answer is kept under the target's id, a 0 from a ruled-out line included, so further
// lines sharing the memo neither roll again nor get a different answer.
std::int32_t reflect_test(const strike_use_t& use, const info::skillinf_t& line,
                          std::map<gameid::UNIT_ID, std::int32_t>& memo, unit_snapshot_t& target) {
    const gameid::UNIT_ID id = target.raw->id();
    if (const auto found = memo.find(id); found != memo.end()) {
        return found->second;
    }
    std::int32_t answer = 0;
    const bool may = line.has(skill_flag_t::aims_at_foes) &&
                     !(use.skill && use.skill->has(skill_flag_t::never_reflected)) &&
                     !(use.user && use.user->raw == target.raw) && !use.header && !use.trap_source;
    if (may) {
        if (target.raw->has_passive(passive_always_reflects)) {
            answer = 1;
        } else if (target.raw->has_passive(passive_reflect_chance)) {
            bool physical_line = false;
            // The chance covers the whole skill: one line of kind 2 that is physical and not
            // unanswerable is enough, even if the line being tested is another one. Without a
            // skill only the given line is looked at.
            const auto lines = use.skill ? skill_lines(*use.skill) : std::vector<const info::skillinf_t*>{&line};
            for (const auto* each : lines) {
                physical_line = physical_line || (each->kind == 2 && each->attack_has(flag::physical) &&
                                                  !each->attack_has(flag::unanswerable));
            }
            if (physical_line) {
                double p = 0;
                for (const auto& [record, count] : target.raw->passive_value(passive_reflect_chance)) {
                    p += count * double{record->values[0]};
                }
                // Chances add up over entries and copies: 0.3 held once and 0.4 held twice make
                // 1.1, which reflects without a draw. A sum of 0 makes no draw either.
                if (p >= 1 || (p > 0 && random_chance(data::dungeon_word(data::dungeon_word_t::critical), p))) {
                    answer = 2;
                }
            }
        }
    }
    memo[id] = answer;
    return answer;
}

namespace {

enum : std::int32_t {
    evades_direct = 36,
    avoidance = 105,
};
constexpr std::int32_t event_cover = 154;
constexpr gameid::RACE_ID first_hero = 10;
constexpr gameid::RACE_ID second_hero = 20;

} // namespace

// The order of the tests is the rule. A unit already below 1 hit point is missed even by a certain
// kill, a certain kill ignores every evasion, and a trap ignores the passives and the miss chance
// but not marks left on the target earlier. Besides the answer it sets those marks, so a call is
// not a mere query.
bool hit_roll_misses(const info::skillinf_t& line, unit_snapshot_t& target, const strike_use_t& use,
                     std::map<gameid::UNIT_ID, std::int32_t>& memo) {
    auto& marks = target.strike;
    unit::unit_t& unit = *target.raw;
    if (unit.hp() < 1) {
        return true;
    }
    if (line.attack_has(flag::certain_kill)) {
        return false;
    }
    // Once a target has evaded, avoided or been covered, later lines miss it without a new roll
    // for as long as the marks stand.
    if (marks.evaded || target.avoided || marks.covered) {
        return true;
    }
    if (use.trap_source) {
        return false;
    }
    const bool physical = line.attack_has(flag::physical);
    const bool magical = line.attack_has(flag::magical);
    if (unit.has_passive(evades_direct)) {
        marks.evasive = true;
        // The evasion gives way only to a reflection by chance, answer 2; with answer 1 the unit
        // still evades. The test runs for physical lines alone and may draw and fill the memo,
        // while the evasive mark is set for a magical line too.
        if (physical && reflect_test(use, line, memo, target) != 2) {
            marks.evaded = true;
            return true;
        }
    }
    // 0 stands for a physical line or one that is neither, 1 for a magical line and 2 for one that
    // is both.
    const std::int32_t selector = physical && magical ? 2 : (magical ? 1 : 0);
    if (const auto cover = strike_hooks().support(unit, event_cover, selector); cover.fired) {
        // A cover that fired counts only for a target of one of the two races, and the other race
        // is noted as the one covering: race 10 gives side 20. The unit id stays 0 unless the
        // bogey is present and of that race. For any other race the tests below go on.
        const gameid::RACE_ID race = unit.record() ? unit.record()->id : 0;
        if (race == first_hero || race == second_hero) {
            marks.covered = true;
            marks.cover_side = race == first_hero ? second_hero : first_hero;
            const unit::unit_t* bogey = strike_hooks().bogey();
            marks.cover_unit = bogey && bogey->record() && bogey->record()->id == marks.cover_side ? bogey->id() : 0;
            marks.cover_value = cover.no_value ? 0 : cover.amount;
            if (target.chosen_support == 0) {
                target.chosen_support = cover.skill;
            }
            return true;
        }
    }
    if (unit.has_passive(avoidance)) {
        double phys = 0;
        double mag = 0;
        for (const auto& [record, count] : unit.passive_value(avoidance)) {
            phys += std::max(0.0, double{record->values[0]});
            mag += record->values[1];
        }
        // A line that is physical and magical takes the higher sum, so 0.2 and 0.35 give 0.35. A
        // line that is neither uses the physical sum.
        const double p = physical && magical ? std::max(phys, mag) : (magical ? mag : phys);
        if (random_chance(data::dungeon_word(data::dungeon_word_t::hit), p)) {
            target.avoided = true;
            return true;
        }
    }
    // A percentage of 0 is sorted out first, so a line that cannot miss uses no draw here; 15
    // becomes a chance of 0.15.
    if (line.miss_percent() != 0 &&
        random_chance(data::dungeon_word(data::dungeon_word_t::hit), line.miss_percent() / 100.0)) {
        return true;
    }
    return false;
}

// Adds up one roll for each companion next to the target. Every roll is made against the same
// target_hp, so one companion's share does not lower it for the next. An empty result means that
// nobody stood beside the target, which differs from rolls that came to 0 damage.
std::optional<roll_result_t> gang_damage(const info::skillinf_t& line, unit_snapshot_t& target,
                                         const snapshots_t& targets, const strike_use_t& view, double target_hp) {
    const unit::unit_t& unit = *target.raw;
    std::optional<roll_result_t> total;
    for (unit_snapshot_t* ally : targets) {
        const unit::unit_t* other = ally ? ally->raw : nullptr;
        if (!other || other == &unit || (other->type & unit::type_bit::field_companion) == 0) {
            continue;
        }
        // The differences are formed in 64 bits so that far-apart coordinates cannot overflow. The
        // larger one must be exactly 1, so diagonal neighbours count: (3, 4) and (4, 5) differ by
        // 1 and 1.
        const auto dx = std::abs(std::int64_t{other->rect.left} - unit.rect.left);
        const auto dy = std::abs(std::int64_t{other->rect.top} - unit.rect.top);
        if (std::max(dx, dy) != 1) {
            continue;
        }
        passive_source_t own(other);
        roll_request_t request{.attacker = ally,
                               .source = &own,
                               .defender = &target,
                               .defender_hp = target_hp,
                               .line = &line,
                               .header = view.header,
                               .item = view.item,
                               .trap_source = view.trap_source};
        const auto rolled = roll_damage(request);
        if (!total) {
            total.emplace();
        }
        // The sum stops at the largest 32-bit integer, so it still fits where the damage is turned
        // into a whole number.
        total->damage = std::min(total->damage + rolled.damage, 2147483647.0);
        total->skill_result = total->skill_result || rolled.skill_result;
    }
    return total;
}

/// The change a log line shows, from the truncated values of the record.
std::int32_t displayed_change(const act::hp_ex& record, bool endured) {
    // Each value is truncated before subtracting, so the line agrees with the whole hit points:
    // from 10.2 to 3.9 shows -7, although 6.3 were lost.
    const double old_hp = std::trunc(record.before);
    const double new_hp = std::trunc(record.after);
    const double maximum = std::trunc(record.maximum);
    const double change = std::trunc(record.total);
    double shown = new_hp - old_hp;
    // A blow that leaves the unit above 0 shows the real loss. One that fells it or is endured
    // shows the whole blow: 50 damage against 30 hit points shows -50. Healing mirrors this at the
    // maximum: 25 healed at 90 of 100 shows 25, not 10.
    if (change < 0) {
        shown = (!endured && new_hp > 0) ? new_hp - old_hp : std::min(change, -old_hp);
    } else if (change > 0) {
        shown = (!endured && new_hp < maximum) ? new_hp - old_hp : std::max(change, maximum - old_hp);
    }
    // Converting a double outside the range of the integer type is undefined, hence the clamp
    // before the cast.
    return static_cast<std::int32_t>(std::clamp(shown, -2147483648.0, 2147483647.0));
}

namespace {

/// Reaction 1: conditions that the hit removes.
void cure_by_hit(const strike_use_t& use, const info::skillinf_t& line, unit_snapshot_t& receiver) {
    unit::unit_t& unit = *receiver.raw;
    if (unit.conditions().empty()) {
        return;
    }
    // Entries are grouped by condition first, so each condition gets its own run of tries and is
    // removed at most once. A line that never wakes drops the sleep entries here, before anything
    // is rolled for them.
    std::map<gameid::CONDITION_ID, rates_t> groups;
    for (const auto& [record, count] : unit.passive_value(cures_on_hit)) {
        if (record->params[0] == sleep && line.attack_has(flag::never_wakes)) {
            continue;
        }
        groups[record->params[0]][rank_value(*record, rank_of(unit))] += count;
    }
    // Taken before the first removal, so that a single call of condition_orders below can cover
    // everything this hit removed.
    const std::vector<gameid::CONDITION_ID> before = unit.condition_ids();
    bool removed = false;
    for (const auto& [condition, rates] : groups) {
        // The condition is looked up before the rates, so a condition that the unit lacks costs no
        // draws. The removal stands left of the "or", because on the right it would be skipped
        // once something else had been removed.
        if (unit.has_condition(condition) && try_rates(rates, cure_word(unit))) {
            removed = unit::remove_conditions_from(unit, condition).changed || removed;
        }
    }
    // This condition needs no passive and no roll: every hit that gets here ends it.
    if (unit.has_condition(ended_by_hit)) {
        removed = unit::remove_conditions_from(unit, ended_by_hit).changed || removed;
    }
    if (removed) {
        receiver.use.passive_change = true;
        strike_hooks().condition_orders(use.order, unit, before);
    }
}

/// Reaction 2: the hit may make the holder let go.
void break_hold(const strike_use_t& use, unit_snapshot_t& receiver) {
    unit::unit_t& unit = *receiver.raw;
    if (unit.hold_state() != 1) {
        return;
    }
    const auto hug = unit.held_by();
    // The link to the holder is weak, so a holder that no longer exists simply ends the reaction.
    const auto holder = hug ? hug->holder.lock() : nullptr;
    if (!holder) {
        return;
    }
    rates_t rates;
    // The rates come from the holder's passives, while the rank and the random stream are those of
    // the unit that was struck. The condition is then taken from the holder, not from the struck
    // unit.
    for (const auto& [record, count] : holder->passive_value(breaks_hold)) {
        rates[rank_value(*record, rank_of(unit))] += count;
    }
    if (!try_rates(rates, cure_word(unit))) {
        return;
    }
    if (const auto change = unit::remove_conditions_from(*holder, hold); change.changed) {
        strike_hooks().condition_orders(use.order, *holder, change.ids_before);
    }
}

/// Reaction 3: the attacker drains the party's TP.
void drain_tp(const strike_use_t& use, const info::skillinf_t& line, const damage_t& hit) {
    unit::unit_t& receiver = *hit.receiver->raw;
    const unit::unit_t& attacker = *hit.source->raw;
    if (!direct_line(line, attacker) || use.trap_source || hit.damage <= 0 ||
        (use.user && use.user->raw == &receiver) || (receiver.type & unit::type_bit::player) == 0 ||
        receiver.has_passive(tp_drain_immune)) {
        return;
    }
    std::int32_t drain = 0;
    for (const auto& [record, count] : hit.passives->records_of(tp_drain)) {
        // Every copy rolls for itself and a success does not end the loop, unlike try_rates: an
        // entry of 3 held twice drains 0, 3 or 6. The sum is formed in 64 bits and clamped so that
        // it cannot wrap.
        for (std::int32_t i = 0; i < count; ++i) {
            if (random_chance(data::dungeon_word(data::dungeon_word_t::drain), record->values[0])) {
                drain = std::clamp(drain + std::int64_t{record->params[0]}, std::int64_t{INT32_MIN},
                                   std::int64_t{INT32_MAX});
            }
        }
    }
    if (drain < 1) {
        return;
    }
    const auto before = static_cast<std::int32_t>(unit_stat_of(*hit.receiver, nullptr, 12));
    const std::int32_t after = before - drain;
    (void)set_stat(*hit.receiver, 25, after);
    record_stat_change(hit.record, *hit.receiver, 25, after, -drain, before);
    log(use, named_line(11, receiver));
    if (speaks(receiver)) {
        auto& events = hit.receiver->strike.speech_events;
        // Event 34 marks the fall from at least 1 to below 1. Event 33 marks entering the band 11
        // to 20 or 1 to 10 from above: 25 to 18 speaks, 18 to 14 does not, and 25 to 5 speaks
        // once.
        if (before >= 1 && after < 1) {
            events.push_back(34);
        } else if ((after >= 1 && after <= 10 && before >= 11) || (after >= 11 && after <= 20 && before >= 21)) {
            events.push_back(33);
        }
    }
}

/// Reaction 5: the attacker heals by a share of the damage.
void drain_hp(const strike_use_t& use, const info::skillinf_t& line, const damage_t& hit) {
    unit::unit_t& receiver = *hit.receiver->raw;
    unit::unit_t& attacker = *hit.source->raw;
    if (!direct_line(line, attacker) || use.trap_source || attacker.hp() < 1 || receiver.is_inanimate() ||
        hit.damage <= 0 || (use.user && use.user->raw == &receiver) || !hit.passives->has(hp_drain)) {
        return;
    }
    // Any skill but the normal attack uses up one number of the drain stream before the real
    // rolls. Removing this draw would shift all later results of that stream.
    if (!line.has(skill_flag_t::normal_attack)) {
        (void)data::dungeon_word(data::dungeon_word_t::drain).next();
    }
    // A transformed enemy is rated as rank 2 whatever its own rank.
    const std::int32_t rank = (receiver.type & unit::type_bit::enemy_transformed) != 0 ? 2 : rank_of(receiver);
    double heal = 0;
    for (const auto& [record, count] : hit.passives->records_of(hp_drain)) {
        // An entry whose first parameter is not 0 works only when the damage roll reported a skill
        // result.
        if (record->params[0] != 0 && !hit.skill_result) {
            continue;
        }
        double chance = rank_value(*record, rank);
        if (hit.order_flag) {
            // Under the order flag the third parameter scales the chance as a percentage: 0.5 with
            // 40 becomes 0.2.
            chance *= record->params[2] / 100.0;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            if (random_chance(data::dungeon_word(data::dungeon_word_t::drain), chance)) {
                // The share is taken from the rolled damage, not from the hit points really lost,
                // and successes add up: 25 percent held twice on 80 damage heals up to 40.
                heal += record->params[1] / 100.0 * hit.damage;
            }
        }
    }
    if (!(heal > 0)) {
        return;
    }
    // Rounded down but at least 1, so 5 percent of 7 damage, 0.35, still heals 1.
    heal = std::max(1.0, std::floor(heal));
    const double old_hp = unit_stat_of(*hit.source, nullptr, stat_hp);
    (void)set_stat(*hit.source, stat_other_hp, old_hp + heal);
    record_stat_change(use.user_record, *hit.source, stat_other_hp, attacker.hp(), heal, old_hp);
    log(use, named_number_line(16, attacker, static_cast<std::int32_t>(std::min(heal, 2147483647.0))));
}

const info::unitinf_t* existing_race(std::int32_t id) {
    return id != 0 ? info::find_unitinf(id) : nullptr;
}

/// Reactions 6 to 8: what low hit points and repeated hits set off.
void low_hp_reactions(const strike_use_t& use, const info::skillinf_t& line, const damage_t& hit) {
    unit_snapshot_t& snapshot = *hit.receiver;
    unit::unit_t& receiver = *snapshot.raw;
    if (hit.damage <= 0) {
        return;
    }
    const bool alive = receiver.hp() >= 1;
    if (alive) {
        const double ratio = receiver.hp() / receiver.max_hp();
        // The first entry whose threshold is reached, equality included, and whose race exists
        // wins. An entry without a usable race is passed over, not taken as a failure.
        for (const auto& [record, count] : receiver.passive_value(transformation)) {
            if (ratio <= record->values[0]) {
                if (const auto* race = existing_race(record->params[0])) {
                    // Resolution turns the unit into one of that race.
                    snapshot.use.summon = race;
                    break;
                }
            }
        }
    }
    const std::uint32_t changed =
        unit::type_bit::player_transformed | unit::type_bit::companion_transformed | unit::type_bit::enemy_transformed;
    const bool reacting_line =
        line.attack_has(flag::physical) || line.has(skill_flag_t::normal_attack) || line.has(skill_flag_t::attack_like);
    if (alive && reacting_line && (receiver.type & changed) == 0 && receiver.has_passive(low_hp_reaction)) {
        const double ratio = std::max(0.0, receiver.hp() / snapshot.max_hp);
        for (const auto& [record, count] : receiver.passive_value(low_hp_reaction)) {
            if (ratio < record->values[0]) {
                if (const auto* race = existing_race(record->params[0])) {
                    // Resolution replaces the unit by two of that race, with that share of their hit points. The
                    // entry names no sound.
                    auto& replacement =
                        snapshot.use.replacement ? *snapshot.use.replacement : snapshot.use.replacement.emplace();
                    replacement.records.push_back(race);
                    replacement.records.push_back(race);
                    // The share runs from 0 up to just under 1 at the threshold: a ratio of 0.2
                    // under a threshold of 0.5 gives 0.4. The divisor cannot be 0, because a ratio
                    // of at least 0 was found to be below it.
                    replacement.hp_factor = ratio / record->values[0];
                    break;
                }
            }
        }
    }
    const bool by_player = use.user && (use.user->raw->type & unit::type_bit::player) != 0;
    // Null for a unit that keeps no hit counter, which rules out the split below.
    std::int32_t* hits = npc_counters(receiver).hits;
    if (by_player && alive && hits && receiver.has_passive(hit_triggers)) {
        for (const auto& [record, count] : receiver.passive_value(hit_triggers)) {
            const std::int32_t from = record->params[3];
            if (from > *hits) {
                continue;
            }
            // The chance moves in a straight line from values[1] at params[3] hits to values[2] at
            // values[0] hits. From 0.1 at 2 hits to 0.5 at 6, the fourth hit has t 0.5 and p 0.3.
            // When both hit counts are equal the end chance applies at once, which avoids dividing
            // by zero.
            const double t = record->values[0] == static_cast<float>(from)
                                 ? 1.0
                                 : (*hits - static_cast<double>(from)) / (double{record->values[0]} - from);
            const double p = record->values[1] + (double{record->values[2]} - record->values[1]) * t;
            if (!random_chance(data::dungeon_word(data::dungeon_word_t::hit), p)) {
                continue;
            }
            std::vector<const info::unitinf_t*> races;
            for (std::size_t i = 0; i < 3; ++i) {
                if (const auto* race = existing_race(record->params[i])) {
                    races.push_back(race);
                }
            }
            // Without an existing race the next entry is tried and the hit count is kept. A split
            // sets the count back to 0 and ends the search, so one hit adds the races of one entry
            // only.
            if (!races.empty()) {
                // Resolution splits the unit into these.
                snapshot.use.split.insert(snapshot.use.split.end(), races.begin(), races.end());
                *hits = 0;
                break;
            }
        }
    }
}

} // namespace

void log_reflection(const strike_use_t& use, const unit::unit_t& reflecting) {
    if (!use.reflect_logged) {
        return;
    }
    // The key joins the unit's id with its place, left 3 and top 5 giving 196613, so the same unit
    // reflecting from another place is logged again. The set is shared through the use, and a
    // failed insert means that the line was already written.
    const auto key = std::pair{reflecting.id(), reflecting.rect.left * 65536 + reflecting.rect.top};
    if (!use.reflect_logged->insert(key).second) {
        return;
    }
    const std::int32_t skill_id = use.skill ? use.skill->id : 0;
    const bool named = bt_text_find(1, skill_id) != nullptr;
    bt_message_t text{bt_text_expand(named ? 198 : 199)};
    if (named) {
        append_text_ff80ff(text, skill_id);
    }
    unit::format_unit_name(text, reflecting);
    log(use, std::move(text.text));
}

// hit.receiver_hp holds the hit points before the blow, while the steps after the third read the
// new ones from the receiver and so must stay behind it. Both exits return true, also the early
// one for a unit that would knock itself out.
bool apply_damage(const strike_use_t& use, const info::skillinf_t& line, const damage_t& hit) {
    unit_snapshot_t& snapshot = *hit.receiver;
    unit::unit_t& receiver = *snapshot.raw;
    unit::unit_t& source = *hit.source->raw;

    // 1 and 2. Taken off, unless a unit that is knocked out instead of killed stops at one.
    snapshot.damage_taken += hit.damage;
    double new_hp = hit.receiver_hp - hit.damage;
    bool knocked_out = false;
    if (receiver.record() && receiver.record()->has(info::unit_flag_t::knocked_out_not_killed) && new_hp < 1) {
        // A unit that knocks itself out only sets the down mark, if the record has one. Nothing is
        // stored, logged or answered for that blow, though it was already added to damage_taken.
        if (&source == &receiver) {
            if (hit.record.down) {
                *hit.record.down = 1;
            }
            return true;
        }
        new_hp = 1.0;
        knocked_out = true;
        if (std::int32_t* number = npc_counters(receiver).knock_out) {
            // The number is one above the striker's and at least 1: struck by a unit with 3 it
            // becomes 4, but a receiver that already has 2 keeps 2. The largest integer is not
            // raised further, so it cannot overflow.
            std::int32_t next = 1;
            if (const std::int32_t* theirs = npc_counters(source).knock_out) {
                next = std::max(1, *theirs == INT32_MAX ? *theirs : *theirs + 1);
            }
            *number = *number != 0 ? std::min(*number, next) : next;
        }
    }

    // 3. Stored and recorded.
    (void)set_stat(snapshot, stat_other_hp, new_hp);
    record_stat_change(hit.record, snapshot, stat_other_hp, new_hp, -hit.damage, hit.receiver_hp);
    if (knocked_out) {
        // Its damage line and number show the whole blow, as for a unit that endures it.
        snapshot.strike.endured = true;
        if (hit.record.hp && *hit.record.hp) {
            (*hit.record.hp)->force = true;
        }
    }

    // 4. The npc remembers who struck it.
    if (std::int32_t* attackers = npc_counters(receiver).attackers; hit.damage > 0 && attackers) {
        *attackers |= static_cast<std::int32_t>(source.type);
    }

    // 5. A reflection is logged once for each reflecting unit in an order.
    if (hit.reflected) {
        // For a reflected hit the source is the unit that threw it back, so that is the unit the
        // line names.
        log_reflection(use, source);
    }

    // 6. The damage line.
    if (hit.record.hp && *hit.record.hp && !(receiver.is_inanimate() && source.is_inanimate())) {
        if (hit.critical) {
            log(use, bt_text_expand(12));
        } else {
            if (hit.heavy_hit) {
                log(use, bt_text_expand(13));
            }
            const std::int32_t shown = displayed_change(**hit.record.hp, snapshot.strike.endured);
            // The receiver's previous damage line is marked done before a new one takes its place,
            // so line_done belongs to the latest line. A critical hit writes its own line without
            // a number and leaves the flag alone.
            if (snapshot.strike.line_done) {
                *snapshot.strike.line_done = true;
            }
            auto done = std::make_shared<bool>(false);
            snapshot.strike.line_done = done;
            // The smallest 32-bit integer has no positive counterpart, so abs would overflow on
            // it.
            const std::int32_t magnitude = shown == INT32_MIN ? INT32_MAX : std::abs(shown);
            log(use, named_number_line(shown > 0 ? 16 : 14, receiver, magnitude), done);
        }
    }

    // 7. The receiver's pending lines.
    for (auto& text : snapshot.pending_lines) {
        log(use, std::move(text));
    }
    snapshot.pending_lines.clear();

    // 8. Speech events.
    if (hit.damage > 0 && speaks(receiver) && !line.has(skill_flag_t::no_hurt_speech)) {
        auto& marks = snapshot.strike;
        marks.damaged = true;
        if ((use.flags & 1u) != 0) {
            marks.speech_events.push_back(12);
        }
        const double now = receiver.hp();
        // Speaks only on the hit that crosses the line: with a maximum of 200, going from 42 to 40
        // is 21 to 20 percent and counts, while a further hit from 40 does not.
        if (now >= 1 && percent_of(hit.receiver_hp, snapshot.max_hp) >= 21 && percent_of(now, snapshot.max_hp) <= 20) {
            marks.speech_events.push_back(15);
        }
        if (now < 1) {
            marks.speech_events.push_back(same_side(receiver, source) ? 16 : 17);
        }
    }

    // 9. Reactions.
    cure_by_hit(use, line, snapshot);
    break_hold(use, snapshot);
    // Lines of a gang attack set off neither drains nor counters, but still cure, break holds and
    // cause the low hit point reactions.
    if (!line.attack_has(flag::gang_attack)) {
        drain_tp(use, line, hit);
        if (hit.per_target) {
            counter_skill(use, line, snapshot, hit.damage);
        }
        // Comes after the counter, so a striker whom the counter brought below 1 hit point no
        // longer heals.
        drain_hp(use, line, hit);
    }
    low_hp_reactions(use, line, hit);
    return true;
}

void counter_skill(const strike_use_t& use, const info::skillinf_t& line, unit_snapshot_t& receiver, double damage) {
    if (!line.attack_has(flag::physical) || line.attack_has(flag::unanswerable) || use.header || use.trap_source ||
        !use.user) {
        return;
    }
    unit_snapshot_t& user = *use.user;
    // A user whose knock-out number is above 0 is not countered at all.
    if (value_of(npc_counters(*user.raw).knock_out) > 0) {
        return;
    }
    unit::unit_t& defender = *receiver.raw;
    const std::int32_t user_kin = kin_of(*user.raw);
    for (const auto& [record, count] : defender.passive_value(counter_skills)) {
        const std::int32_t kin = record->params[1];
        // Each of the three lower bytes is a switch of its own, and any non-zero value turns it
        // on: 0x010001 logs the damage and also answers a hit that did no harm. A kin of 0 answers
        // every user.
        const auto options = static_cast<std::uint32_t>(record->params[3]);
        const bool logs_damage = (options & 0xffu) != 0;
        const bool records_feller = (options & 0xff00u) != 0;
        const bool even_unhurt = (options & 0xff0000u) != 0;
        const info::skillinf_t* skill = info::skillinf_lookup(record->params[0]);
        if ((kin != 0 && kin != user_kin) || !(damage > 0 || even_unhurt) || !skill) {
            continue;
        }
        std::shared_ptr<bool> flag_a;
        std::shared_ptr<bool> flag_b;
        const std::int32_t announce = record->params[2];
        // The flags are shared with the lines already handed over, so the outcome below can still
        // change them. Both start true and stay so if the counter neither deals a blow nor gives a
        // condition.
        if (announce != 0) {
            flag_a = std::make_shared<bool>(true);
            flag_b = std::make_shared<bool>(true);
            log(use, named_line(announce, *user.raw), flag_a);
            log(use, named_line(announce, defender), flag_b);
        }
        bool rolled = false;
        bool given = false;
        bool announced_again = false;
        const bool shows_singly = skill->singly_id != 0 && (static_cast<std::uint32_t>(skill->singly_id) >> 24) != 0x23;
        for (const info::skillinf_t* each : skill_lines(*skill)) {
            if (each->kind == 2) {
                rolled = true;
                // Read again for every line, so the blows of a counter with several damage lines
                // add up on the user.
                const double old_hp = unit_stat_of(user, nullptr, stat_hp);
                passive_source_t source(&defender);
                roll_request_t request{
                    .attacker = &receiver, .source = &source, .defender = &user, .defender_hp = old_hp, .line = each};
                const double dealt = roll_damage(request).damage;
                (void)set_stat(user, stat_other_hp, old_hp - dealt);
                record_stat_change(use.user_record, user, stat_other_hp, user.raw->hp(), -dealt, old_hp);
                if (std::int32_t* attackers = npc_counters(defender).attackers; dealt > 0 && attackers) {
                    *attackers |= static_cast<std::int32_t>(user.raw->type);
                }
                if (records_feller && user.raw->hp() < 1) {
                    user.strike.felled_by = receiver.unit;
                }
                if (logs_damage && use.user_record.hp && *use.user_record.hp) {
                    const std::int32_t c = displayed_change(**use.user_record.hp, user.strike.endured);
                    const std::int32_t magnitude = c == INT32_MIN ? INT32_MAX : std::abs(c);
                    if (shows_singly && bt_text_find(1, skill->id) && c <= 0) {
                        bt_message_t text{bt_text_expand(173)};
                        unit::format_unit_name(text, *user.raw);
                        (void)append_coloured_text(text, placeholder_t::num, format_wide_64(u"%d", magnitude),
                                                   text_colour::item);
                        append_text_ff80ff(text, skill->id);
                        log(use, std::move(text.text));
                    } else {
                        log(use, named_number_line(c > 0 ? 16 : 14, *user.raw, magnitude));
                    }
                }
                if (dealt > 0 && speaks(*user.raw) && user.raw->hp() < 1) {
                    user.strike.speech_events.push_back(16);
                }
            }
        }
        // Settled before the condition lines run: once the counter has struck, flag_a is false and
        // a reflected condition cannot announce it a second time.
        if (rolled && flag_a) {
            *flag_a = false;
        }
        for (const info::skillinf_t* each : skill_lines(*skill)) {
            if (each->kind != 4) {
                continue;
            }
            // A condition line of the counter: the receiver gives its condition to the user as a hit.
            condition_use_t view{.use = use, .line = each};
            view.use.user = &receiver;
            view.landing = [each, &receiver](unit_snapshot_t& target, const info::conditioninf_t& record) {
                return line_landing(*each, target, &receiver, record);
            };
            // Reflected while both announcements still stand: the receiver announces the counter once more.
            view.reflected = [&] {
                if (flag_a && flag_b && *flag_a && *flag_b) {
                    flag_a = std::make_shared<bool>(true);
                    log(use, named_line(announce, defender), flag_a);
                    announced_again = true;
                }
            };
            std::map<gameid::UNIT_ID, std::int32_t> reflect_memo;
            std::map<gameid::UNIT_ID, std::int32_t> hit_memo;
            // The call stands left of the "or", so each condition line is tried even after one has
            // landed. The memos are new for every line, so reflection and hit are tested afresh.
            given = give_line_condition(view, reflect_memo, hit_memo, user, 2) || given;
        }
        if (given) {
            // After a repeated announcement flag_a belongs to the new line, so the defender's
            // first line is switched off instead and the repeated one stands.
            if (announced_again && flag_b && (!flag_a || *flag_a)) {
                *flag_b = false;
            } else if (flag_a) {
                *flag_a = false;
            }
        }
        // Shown once for the skill, after all its lines, and only if a damage line was among them.
        if (rolled && shows_singly) {
            strike_hooks().presentation(use.order, 1, skill->singly_id, *user.raw, 0.0);
        }
    }
}

} // namespace velmora::battle::logic
