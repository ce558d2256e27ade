/*
 * Holds the rules that effect kinds share during a use: where passives come from, what a stat id
 * means, when a unit endures, what a shield trap blocks and the order of a skill's lines. Stats
 * are read through combatant_stat, while set_stat and record_stat_change both send hit points
 * through endure_test before using the new value. Answers that must not change within a use, such
 * as the support question, are kept in the snapshot's strike marks. What is built elsewhere is
 * reached through the one strike_hooks object.
 */
#include "battle/logic/strike.h"

#include "battle/act/participant.h"
#include "battle/system/lowers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t passive_endure = 155;
constexpr std::int32_t event_endure = 150;
constexpr std::int32_t effect_line_bit = 0x800000;
constexpr std::int32_t shield_trap_class = 5;
constexpr std::int32_t party_mp = 24;
constexpr std::int32_t party_third = 26;

std::atomic<std::int32_t>& serial_counter() {
    static std::atomic<std::int32_t> counter{0};
    return counter;
}

} // namespace

// A function-local static is made at the first call, so other static initialisers may fill the
// hooks in any order.
strike_hooks_t& strike_hooks() {
    static strike_hooks_t hooks;
    return hooks;
}

strike_hooks_t::npc_counters_t npc_counters(unit::unit_t& unit) {
    if (!dynamic_cast<unit::npc_unit_t*>(&unit) || !strike_hooks().npc_counters) {
        return {};
    }
    return strike_hooks().npc_counters(unit);
}

// The effect object and the snapshot.

action_t::action_t(act::action_t& order_, unit_snapshot_t& user_, footer_ids_t& footer_ids_,
                   level_result_ctx_t& request, const info::skillinf_t& definition_, const info::skillinf_t* header_)
    : battle(nullptr), order(&order_), user(&user_), use(&request), definition(&definition_), header(header_),
      footer_ids(&footer_ids_) {
    // Serials start at 1 and 0 is never given out: a stored -1 would lead to 0, so 1 is taken
    // instead.
    std::int32_t next = serial_counter().load() + 1;
    if (next == 0) {
        next = 1;
    }
    serial_counter().store(next);
    serial = next;
}

bool action_t::apply(act::subject_t&, unit_snapshot_t&) {
    return false;
}

// The other snapshots are ignored here and the answer is that of apply.
bool action_t::compute(act::subject_t& subject, unit_snapshot_t& target, const snapshots_t&) {
    return apply(subject, target);
}

// Passives.

bool passive_source_t::has(std::int32_t id) const {
    // An item outranks a table and a table outranks the unit, with no falling through: a passive
    // that the item lacks is not looked for on the unit. records_of and any_of keep the same
    // order.
    if (item_) {
        return !records_of(id).empty();
    }
    if (table_) {
        const auto found = table_->find(id);
        return found != table_->end() && !found->second.empty();
    }
    return unit_ && unit_->has_passive(id);
}

data::passive_counts_t passive_source_t::records_of(std::int32_t id) const {
    if (item_) {
        return strike_hooks().item_passives(*item_, id);
    }
    if (table_) {
        const auto found = table_->find(id);
        return found != table_->end() ? found->second : data::passive_counts_t{};
    }
    return unit_ ? unit_->passive_value(id) : data::passive_counts_t{};
}

bool passive_source_t::any_of(std::int32_t id, const std::function<bool(const info::passiveinf_t&)>& predicate) const {
    if (!item_ && !table_) {
        return unit_ && unit_->test_passive(id, predicate);
    }
    // An entry with count 3 is asked up to three times, so a predicate that draws a chance gets
    // one draw for each copy.
    for (const auto& [record, count] : records_of(id)) {
        for (std::int32_t i = 0; i < count; ++i) {
            if (predicate(*record)) {
                return true;
            }
        }
    }
    return false;
}

double rank_value(const info::passiveinf_t& record, std::int32_t rank) {
    // Ranks outside 0 to 2 are clamped, so 5 reads the third value and -1 the first.
    return record.values[static_cast<std::size_t>(std::clamp(rank, 0, 2))];
}

std::int32_t rank_of(const unit::unit_t& unit) {
    // The boss bit is tested first, so a boss that also has a bit of 0xff00 still ranks 2.
    if ((unit.type & unit::type_bit::boss) != 0) {
        return 2;
    }
    return (unit.type & 0xff00u) != 0 ? 1 : 0;
}

std::int32_t kin_of(const unit::unit_t& unit) {
    return unit.record() ? unit.record()->unit.kin_id : 0;
}

// Stats.

double combatant_stat(const unit_snapshot_t& self, const unit_snapshot_t* other, std::int32_t id, double fallback) {
    // The two sides swap roles and the id drops by 13: 23 becomes 10, the other's hit points. The
    // new id is at most 13, so this recurses only once.
    if (id >= 14 && id <= 26) {
        return other ? combatant_stat(*other, &self, id - 13, fallback) : fallback;
    }
    const unit::unit_t* unit = self.raw;
    switch (id) {
    case 1:
    case 2:
    case 3:
    case 4: return self.stats[static_cast<std::size_t>(id - 1)];
    case 5: return unit ? unit->base_max_hp() : fallback;
    case 6: return self.max_hp;
    // The party's gauges and their maxima, as the player's rules keep them.
    case 7: return unit::player_max_mp();
    case 8: return unit::player_tp_cap();
    case 9: return unit::player_max_deviltry();
    case 11: return unit::player_mp_capped();
    case 12: return unit::player_tp_capped();
    case 13: return unit::player_deviltry();
    // Without a unit this answers 0, not the fallback.
    case stat_hp: return unit ? unit->hp_capped(self.max_hp) : 0.0;
    case 28: return unit ? unit->level() : fallback;
    default: return fallback;
    }
}

double unit_stat_of(const unit_snapshot_t& self, const unit_snapshot_t* other, std::int32_t id) {
    return combatant_stat(self, other, id, 0.0);
}

bool set_stat(unit_snapshot_t& snapshot, std::int32_t id, double value) {
    if (!snapshot.raw) {
        return false;
    }
    // The old value is taken as 1, so a write of 0 counts as a fatal change and becomes 1 when the
    // unit endures.
    if (id == stat_other_hp) {
        bool endured = false;
        (void)endure_test(snapshot, value, 1.0, endured);
        if (snapshot.raw->set_hp(value, false, snapshot.max_hp)) {
            snapshot.max_hp = snapshot.raw->max_hp();
        }
        return true;
    }
    // A field companion passes for id 25 alone; ids 24 and 26 need the player bit.
    const bool party = (snapshot.raw->type & unit::type_bit::player) != 0 ||
                       (id == 25 && (snapshot.raw->type & unit::type_bit::field_companion) != 0);
    if (party && id >= 24 && id <= 26) {
        const double whole = std::trunc(value);
        const auto number =
            static_cast<std::int32_t>(std::clamp(std::isnan(whole) ? 0.0 : whole, -2147483648.0, 2147483647.0));
        if (id == 24) {
            unit::player_set_mp(number);
        } else if (id == 25) {
            unit::player_set_tp(number);
        } else {
            unit::player_set_deviltry(static_cast<float>(number));
        }
    }
    return false;
}

namespace {

// Drops the fraction towards zero, so -2.5 gives -2. NaN becomes 0 and large values are clamped
// first, because casting an out-of-range double to an integer is undefined.
std::int32_t whole_number(double value) {
    const double whole = std::trunc(value);
    return static_cast<std::int32_t>(std::clamp(std::isnan(whole) ? 0.0 : whole, -2147483648.0, 2147483647.0));
}

void record_party_change(act::gauge_changes_t& gauges, const unit_snapshot_t& target, std::int32_t id, double new_value,
                         double delta, double old_value) {
    const auto group = static_cast<std::size_t>(id - party_mp);
    auto& entry = gauges.entries[group];
    // Only the first change sets the starting value. MP going from 30 to 20 and then to 15 leaves
    // before 30, total -15 and after 15.
    if (entry.before == act::gauge_changes_t::absent) {
        entry.before = whole_number(old_value);
    }
    // The sum is made in 64 bits and then clamped, so it cannot overflow.
    entry.total = static_cast<std::int32_t>(
        std::clamp(std::int64_t{entry.total} + whole_number(delta), std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX}));
    entry.after = whole_number(new_value);
    // The caps are stats 7, 8 and 9.
    entry.maximum = whole_number(combatant_stat(target, nullptr, 7 + static_cast<std::int32_t>(group), 0.0));
}

} // namespace

void record_stat_change(hp_record_t record, unit_snapshot_t& target, std::int32_t id, double new_value, double delta,
                        double old_value) {
    if (id >= party_mp && id <= party_third) {
        if (record.gauges) {
            if (!*record.gauges) {
                *record.gauges = std::make_unique<act::gauge_changes_t>();
            }
            record_party_change(**record.gauges, target, id, new_value, delta, old_value);
        }
        return;
    }
    if (id != stat_other_hp || !record.hp) {
        return;
    }
    // This may raise the local new_value to 1, so it must run before the value is stored and
    // tested for the down word. With 40 hit points and a delta of -60, an enduring unit records
    // after 1 and total -60, and is not marked down.
    bool endured = false;
    (void)endure_into_subject(target, new_value, old_value, endured);
    auto& change = *record.hp;
    if (!change) {
        change = std::make_shared<act::hp_ex>();
        change->before = std::numeric_limits<double>::quiet_NaN();
    }
    // NaN marks a record without a starting value; later changes keep the first one.
    if (std::isnan(change->before)) {
        change->before = old_value;
    }
    change->after = new_value;
    change->maximum = target.max_hp;
    change->total += delta;
    if (new_value < 1 && record.down) {
        *record.down = 1;
    }
    // The presentation then shows the whole blow, not the little that the unit lost.
    if (endured) {
        change->force = true;
    }
    // Each recorded hit-point change overwrites this mark, so it tells of the last one only.
    target.strike.endured = endured;
}

// Writes new_hp and endured only when the unit holds, so the caller must set endured to false
// beforehand.
bool endure_test(unit_snapshot_t& snapshot, double& new_hp, double old_hp, bool& endured) {
    if (!(old_hp >= 1 && new_hp < 1) || !snapshot.raw) {
        return false;
    }
    // The passive is asked first; a unit that has it does not use up its support question.
    bool holds = snapshot.raw->has_passive(passive_endure);
    if (!holds) {
        auto& marks = snapshot.strike;
        if (!marks.endure_asked) {
            marks.endure_asked = true;
            const auto answer = strike_hooks().support(*snapshot.raw, event_endure, 0.0);
            marks.endure_flag = answer.fired;
            marks.endure_amount = answer.fired ? answer.amount : std::numeric_limits<double>::quiet_NaN();
            // A support skill chosen earlier in the use is kept; 0 means none yet.
            if (answer.fired && snapshot.chosen_support == 0) {
                snapshot.chosen_support = answer.skill;
            }
        }
        holds = marks.endure_flag;
    }
    if (holds) {
        new_hp = 1.0;
        endured = true;
    }
    return holds;
}

bool endure_into_subject(unit_snapshot_t& snapshot, double& new_hp, double old_hp, bool& endured) {
    const bool holds = endure_test(snapshot, new_hp, old_hp, endured);
    auto& marks = snapshot.strike;
    if (holds && !snapshot.raw->has_passive(passive_endure) && !std::isnan(marks.endure_amount)) {
        // NaN must become 0 before the comparison, since std::max would return a NaN first
        // argument and the amount would never be kept.
        const double shown = std::isnan(marks.shown_endure) ? 0.0 : marks.shown_endure;
        marks.shown_endure = std::max(shown, marks.endure_amount);
    }
    return holds;
}

// Needs a snapshot with a unit, as raw is read without a test.
bool on_shield_trap(unit_snapshot_t& snapshot, main_t::lowers_t& lowers) {
    const unit::unit_t& unit = *snapshot.raw;
    const std::pair cell{unit.rect.left, unit.rect.top};
    // The answer holds for one top-left cell, so a unit moved during the use is looked up again.
    if (snapshot.strike.shield_cell == cell) {
        return snapshot.shielded;
    }
    snapshot.strike.shield_cell = cell;
    snapshot.shielded = false;
    // Units larger than one cell are never shielded, and the floor objects are not visited for
    // them.
    if (unit.size == 1) {
        snapshot.shielded = lowers.visit_rect(unit.rect, [](unit::lower_t& object) {
            const auto* record = object.record();
            return dynamic_cast<unit::ltrap_t*>(&object) && record && record->trap.effect_class == shield_trap_class;
        });
    }
    return snapshot.shielded;
}

std::vector<const info::skillinf_t*> skill_lines(const info::skillinf_t& main_record) {
    std::vector<const info::skillinf_t*> lines;
    // Extra lines are stored under the main id with the line bit set: skill 0x123 has its lines
    // under 0x800123.
    for (const auto& line : info::skill_table.equal_range(main_record.id | effect_line_bit)) {
        lines.push_back(&line);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const info::skillinf_t* a, const info::skillinf_t* b) { return a->order < b->order; });
    // The partition must be stable to keep the sorted order within both groups. Lines of order 1,
    // 2 and 3 with only 2 marked give 2, main, 1, 3.
    const auto middle = std::stable_partition(lines.begin(), lines.end(), [](const info::skillinf_t* line) {
        return line->has(info::skill_flag_t::before_main_record);
    });
    // The returned pointers refer to the table and to main_record itself, so the record must
    // outlive the list.
    lines.insert(middle, &main_record);
    return lines;
}

} // namespace velmora::battle::logic
