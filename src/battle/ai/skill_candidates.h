#pragma once

#include "data/tables/master.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
struct skillinf_t;
} // namespace velmora::info
namespace velmora::battle::unit {
class unit_t;
}

/// The candidate skills of an npc decision: the entries of the unit's skill table that the decision may still use,
/// and the filters that narrow them. Every filter keeps the order of what it keeps, unless it says otherwise.
namespace velmora::battle::ai {

/// One candidate: a level-skill entry (skill id, level band, use rate in percent), a value and a flag byte.
struct skill_entry_t {
    const info::ranged_entry_t* entry = nullptr;
    std::int32_t value = 0;
    std::uint8_t flag = 0;

    /// 0 without an entry.
    [[nodiscard]] std::int32_t skill_id() const { return entry ? entry->id : 0; }
    /// The skill's record, or null.
    [[nodiscard]] const info::skillinf_t* skill() const;
};
using candidate_list_t = std::vector<skill_entry_t>;

/// A skill that a passive 123 record adds, with whether the skill it replaces was kept.
struct gathered_skill_t {
    info::ranged_entry_t entry;
    bool keep = true;
};
/// What the candidate list points to while it lives: kept where a vector's growth would not move it.
using gathered_skills_t = std::deque<gathered_skill_t>;

skill_entry_t& push_candidate(candidate_list_t& list, const info::ranged_entry_t* entry, std::uint8_t flag);
/// The flag is 1 when there is an entry.
skill_entry_t& push_candidate_checked(candidate_list_t& list, const info::ranged_entry_t* entry);

/// A skill is exempt from the npc rules (normal attacks and their like).
[[nodiscard]] bool skill_is_exempt(const info::skillinf_t& skill);
/// The skill's effect definitions hold an attack (kind 2).
[[nodiscard]] bool skill_has_attack(const info::skillinf_t& skill);

/// What add_passive_skill reads of the floor: the kind byte of the floor record, and whether a unit of a record id
/// with at least one hit point is on the floor.
struct passive_skill_floor_t {
    std::int32_t floor_kind = 0;
    std::function<bool(std::int32_t record_id)> living_unit_of;
};
/// One passive 123 record: by its mode it may drop a skill from the candidates and gather one to add.
void add_passive_skill(const info::passiveinf_t& record, const passive_skill_floor_t& floor, candidate_list_t& list,
                       gathered_skills_t& gathered);

/// Removes the candidates that the unit's passives 87, 117, 162, 165 and 122 forbid: some at once, some only once
/// an npc has used them. The passive 122 decisions are drawn on the npc's stored order engine and kept.
void filter_skills_by_passives(unit::unit_t& unit, candidate_list_t& list);

// The candidate filters of the npc decisions.

/// Candidates with an entry, a skill record, and an exempt skill.
void drop_unusable_skills(candidate_list_t& list);
void drop_missing_skills(candidate_list_t& list);
void drop_skill_id(candidate_list_t& list, std::int32_t id);
/// Removes the candidates whose skill has an attack definition.
void drop_skills_with_value_2(candidate_list_t& list);
[[nodiscard]] skill_entry_t* first_skill_id(candidate_list_t& list, std::int32_t id);
/// The first whose skill uses an item other than the plain one; a skill using the user's equipped item asks for
/// that item's id.
[[nodiscard]] skill_entry_t* first_not_item_0x22000001(candidate_list_t& list, std::int32_t equipped_item);
[[nodiscard]] skill_entry_t* first_with_byte78_bit0(candidate_list_t& list);
/// Aims at foes, not exempt, and its first effect line is an attack.
[[nodiscard]] skill_entry_t* first_with_byte84_bit5_kind2(candidate_list_t& list);
/// Aims at friends, not exempt.
[[nodiscard]] skill_entry_t* first_with_byte84_bit4(candidate_list_t& list);
/// Aims at foes, not exempt.
[[nodiscard]] skill_entry_t* first_with_byte84_bit5(candidate_list_t& list);
/// Aims at foes and exempt.
[[nodiscard]] skill_entry_t* first_with_byte84_bit5_marked(candidate_list_t& list);
/// The candidates of a use rate of 100 or more that are not normal attacks come first; the order is not kept.
void partition_strong_skills(candidate_list_t& list);
/// The values equal to the given one come first; the order is not kept.
void partition_value(std::span<std::int32_t> values, std::int32_t value);

/// Moves the items that pass to the front by scanning from both ends and exchanging: not stable.
template <class T, class Pass>
void two_ended_partition(std::span<T> items, const Pass& pass) {
    std::size_t front = 0;
    std::size_t back = items.size();
    while (true) {
        while (front < back && pass(items[front])) {
            ++front;
        }
        while (front < back && !pass(items[back - 1])) {
            --back;
        }
        if (back - front < 2) {
            return;
        }
        std::swap(items[front], items[back - 1]);
        ++front;
        --back;
    }
}

} // namespace velmora::battle::ai
