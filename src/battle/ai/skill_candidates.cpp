/*
 * Builds and narrows the list of skills an npc decision may choose from. Candidates point at table
 * entries they do not own, and their skill records are looked up by id on demand. Passive 123
 * records may drop a candidate and gather a replacement in a separate container, while the other
 * passives forbid skills at once or after use. The remaining functions drop candidates, find the
 * first that suits, or move the preferred ones to the front. An npc's drawn decisions live in its
 * ai state, so repeated filtering gives the same answer for a skill already drawn.
 */
#include "battle/ai/skill_candidates.h"

#include "battle/logic/controller.h"
#include "battle/logic/resolver_services.h"
#include "battle/logic/strike.h"
#include "battle/resolve/resolve.h"
#include "battle/unit/kinds.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "store/state/tables.h"

#include <algorithm>
#include <limits>
#include <set>

namespace velmora::battle::ai {
namespace {

using info::skill_flag_t;

constexpr std::int32_t no_skill = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t plain_item = 0x22000001;
constexpr std::int32_t equipped_item_id = 0x22ffffff;

// Two values stand for no skill: 0 and the smallest 32-bit integer.
[[nodiscard]] bool names_skill(std::int32_t id) {
    return id != 0 && id != no_skill;
}

[[nodiscard]] bool is_npc(const unit::unit_t& unit) {
    return dynamic_cast<const unit::npc_unit_t*>(&unit) != nullptr;
}

// Tests one bit of the type's second byte, which is narrower than the non-zero test that
// stop_reason uses for stopped time.
[[nodiscard]] bool is_enemy(const unit::unit_t& unit) {
    return ((unit.type >> 8) & 2u) != 0;
}

/// Every record of one passive of the unit, in the order the unit offers them.
[[nodiscard]] std::vector<const info::passiveinf_t*> records_of(const unit::unit_t& unit, std::int32_t passive) {
    std::vector<const info::passiveinf_t*> records;
    if (unit.has_passive(passive)) {
        (void)unit.test_passive(passive, [&](const info::passiveinf_t& record) {
            // Returning false accepts no record, so the visit goes on to the next and all are
            // collected. The pointers refer to the records themselves, not to copies.
            records.push_back(&record);
            return false;
        });
    }
    return records;
}

[[nodiscard]] bool has_reservation(std::int32_t id) {
    // Without the record nothing is reserved, so a passive 162 record that asks for a reservation
    // then forbids its skill.
    if (!data::has_dung2_record()) {
        return false;
    }
    return std::ranges::any_of(data::dung2_record().reservations,
                               [&](const auto& entry) { return entry.second.action_id == id; });
}

/// The first test of the npc's hit flags for passive 122: the unit was not struck yet.
[[nodiscard]] bool not_hit_yet(const unit::unit_t& unit, const logic::ai_t& ai, std::int32_t selector) {
    // The low byte of the type picks which flags count. With flags 0x0002, a unit whose low byte
    // is non-zero was not hit, as the second flag byte is 0. For a low byte of 0, a non-zero
    // selector reads bit 0 and also says not hit, while selector 0 reads the whole low byte and
    // says hit.
    const auto flags = static_cast<std::uint32_t>(ai.hit_flags);
    if ((unit.type & 0xffu) != 0) {
        return ((flags >> 8) & 0xffu) == 0;
    }
    return selector != 0 ? (flags & 1u) == 0 : (flags & 0xffu) == 0;
}

template <class Pass>
skill_entry_t* first_where(candidate_list_t& list, const Pass& pass) {
    const auto found = std::ranges::find_if(list, [&](const skill_entry_t& candidate) {
        const info::skillinf_t* skill = candidate.skill();
        return skill && pass(*skill);
    });
    // The pointer leads into the vector, so adding or erasing candidates can invalidate it. The
    // other searches return the same kind of pointer.
    return found == list.end() ? nullptr : &*found;
}

/// The skill's first effect line is an attack: a line placed before the skill's own record comes first.
[[nodiscard]] bool first_line_is_attack(const info::skillinf_t& skill) {
    const auto lines = logic::skill_lines(skill);
    return !lines.empty() && lines.front()->kind == 2;
}

/// A non-zero skill id whose record aims as asked and is not exempt.
[[nodiscard]] skill_entry_t* first_aiming(candidate_list_t& list, skill_flag_t aim, bool attack_only) {
    const auto found = std::ranges::find_if(list, [&](const skill_entry_t& candidate) {
        const info::skillinf_t* skill = candidate.skill_id() != 0 ? candidate.skill() : nullptr;
        return skill && skill->has(aim) && !skill_is_exempt(*skill) && (!attack_only || first_line_is_attack(*skill));
    });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

// Looked up anew on each call; null both without an entry and when the lookup finds no record for
// the id, so callers must test it.
const info::skillinf_t* skill_entry_t::skill() const {
    return entry ? info::skillinf_lookup(entry->id) : nullptr;
}

// The list stores the bare pointer, so the entry must outlive the candidate. The returned
// reference holds only until the vector next grows or is erased from.
skill_entry_t& push_candidate(candidate_list_t& list, const info::ranged_entry_t* entry, std::uint8_t flag) {
    return list.emplace_back(skill_entry_t{entry, 0, flag});
}

skill_entry_t& push_candidate_checked(candidate_list_t& list, const info::ranged_entry_t* entry) {
    return push_candidate(list, entry, entry != nullptr ? 1 : 0);
}

bool skill_is_exempt(const info::skillinf_t& skill) {
    return skill.has(skill_flag_t::normal_attack) || skill.has(skill_flag_t::attack_like);
}

// Any definition under the id may be the attack, unlike first_line_is_attack, which looks only at
// the first line.
bool skill_has_attack(const info::skillinf_t& skill) {
    return std::ranges::any_of(logic::skillinf_of(skill.id),
                               [](const info::skillinf_t& definition) { return definition.kind == 2; });
}

void add_passive_skill(const info::passiveinf_t& record, const passive_skill_floor_t& floor, candidate_list_t& list,
                       gathered_skills_t& gathered) {
    // The mode is stored as a fraction; adding 0.1 before truncating keeps a value just below a
    // whole number from losing one, so 1.99 becomes 2.
    const auto mode = static_cast<std::int32_t>(static_cast<double>(record.values[1]) + 0.1);
    const std::int32_t subject = record.params[0];
    switch (mode) {
    case 0: break;
    case 1:
        if (floor.floor_kind != (subject & 0xff)) {
            return;
        }
        break;
    case 2:
    case 3: {
        // Mode 2 needs the unit alive on the floor, mode 3 needs it absent. With an empty callback
        // the unit counts as absent, so mode 2 stops and mode 3 goes on.
        const bool present = floor.living_unit_of && floor.living_unit_of(subject);
        if (present != (mode == 2)) {
            return;
        }
        break;
    }
    default: return;
    }

    const std::int32_t drop = record.params[1];
    const std::int32_t add = record.params[2];
    const auto dropped = [&](const skill_entry_t& candidate) { return candidate.skill_id() == drop; };
    // With nothing to add, the record is a plain removal and gathers nothing.
    if (!names_skill(add)) {
        if (names_skill(drop)) {
            std::erase_if(list, dropped);
        }
        return;
    }
    bool keep = true;
    if (names_skill(drop) && std::ranges::any_of(list, dropped)) {
        // The flags must be read before the erase. keep turns false only when the replaced skill
        // was listed and all its candidates had flag 0; if it was not listed, keep stays true.
        keep = std::ranges::any_of(list, [&](const skill_entry_t& c) { return dropped(c) && c.flag != 0; });
        std::erase_if(list, dropped);
    }
    // One parameter packs both level bounds, low half first: 0x000A0001 gives 1 and 10. The new
    // entry goes only into the gathered container, not into the candidate list.
    const auto bands = static_cast<std::uint32_t>(record.params[3]);
    gathered.push_back({info::ranged_entry_t{add, static_cast<std::int16_t>(bands & 0xffffu),
                                             static_cast<std::int16_t>(bands >> 16), record.values[0]},
                        keep});
}

// Two sets are filled first and applied at the end, so the order of the passives does not affect
// which skills go. Passive 87 counts for any unit; the others are read for enemies only, and 122
// also needs an npc.
void filter_skills_by_passives(unit::unit_t& unit, candidate_list_t& list) {
    std::set<std::int32_t> forbidden;
    std::set<std::int32_t> once_used;
    for (const info::passiveinf_t* record : records_of(unit, 87)) {
        // A record applies when the condition's state matches params[2]. Passives 162 and 165
        // below work the other way round and forbid on a mismatch.
        if (unit.has_condition(record->params[0]) == (record->params[2] != 0)) {
            (record->params[3] != 0 ? forbidden : once_used).insert(record->params[1]);
        }
    }
    if (is_enemy(unit)) {
        for (const info::passiveinf_t* record : records_of(unit, 117)) {
            const double maximum = unit.max_hp();
            const double share = unit.hp_capped(maximum) / maximum;
            // The lower bound is exclusive and the upper inclusive: with 0.25 and 0.5, a unit at
            // half its hit points keeps the skill and one at a quarter loses it. Written as a
            // negation, so a NaN share forbids too.
            if (!(record->values[0] < share && share <= record->values[1])) {
                forbidden.insert(record->params[0]);
            }
        }
        for (const info::passiveinf_t* record : records_of(unit, 162)) {
            if (has_reservation(record->params[1]) != (record->params[2] != 0)) {
                forbidden.insert(record->params[0]);
            }
        }
        for (const info::passiveinf_t* record : records_of(unit, 165)) {
            if (unit.has_condition(record->params[1]) != (record->params[2] != 0)) {
                forbidden.insert(record->params[0]);
            }
        }
        if (is_npc(unit)) {
            logic::ai_t& ai = logic::ai_of(unit);
            for (const info::passiveinf_t* record : records_of(unit, 122)) {
                const std::int32_t skill = record->params[0];
                std::set<std::int32_t>& into = record->params[1] != 0 ? forbidden : once_used;
                // An npc not yet hit gets the restriction without a draw; chance matters only
                // afterwards.
                if (not_hit_yet(unit, ai, record->params[2])) {
                    into.insert(skill);
                    continue;
                }
                const double p = record->values[0];
                if (!(p > 0)) {
                    continue;
                }
                // Each skill id is drawn at most once and then remembered, so later calls and
                // further records for the same skill reuse the answer. A chance of 1 or more skips
                // the draw and leaves the engine where it was; otherwise 0.3 means yes for draws
                // below 0.3.
                auto decision = ai.id_map.find(skill);
                if (decision == ai.id_map.end()) {
                    const bool yes = p >= 1 || uniform_real_53(ai.engines[2]) < p;
                    decision = ai.id_map.emplace(skill, yes ? 1 : 0).first;
                }
                if (decision->second != 0) {
                    into.insert(skill);
                }
            }
        }
    }

    std::erase_if(list, [&](const skill_entry_t& c) { return forbidden.contains(c.skill_id()); });
    if (is_npc(unit)) {
        logic::ai_t& ai = logic::ai_of(unit);
        ai.ids_enabled = true;
        std::erase_if(list, [&](const skill_entry_t& c) {
            // An npc loses these skills only once their id is in ai.ids. Other units have no such
            // set here, so the branch below removes the skills at once.
            return once_used.contains(c.skill_id()) && ai.ids.contains(c.skill_id());
        });
    } else {
        std::erase_if(list, [&](const skill_entry_t& c) { return once_used.contains(c.skill_id()); });
    }
}

// Only exempt skills survive: ordinary skills go, as do candidates whose record cannot be found.
void drop_unusable_skills(candidate_list_t& list) {
    std::erase_if(list, [](const skill_entry_t& c) {
        const info::skillinf_t* skill = c.skill();
        return !skill || !skill_is_exempt(*skill);
    });
}

void drop_missing_skills(candidate_list_t& list) {
    std::erase_if(list, [](const skill_entry_t& c) { return c.skill() == nullptr; });
}

// An id of 0 removes the candidates without an entry, since those report 0 as their skill id.
void drop_skill_id(candidate_list_t& list, std::int32_t id) {
    std::erase_if(list, [&](const skill_entry_t& c) { return c.skill_id() == id; });
}

void drop_skills_with_value_2(candidate_list_t& list) {
    std::erase_if(list, [](const skill_entry_t& c) {
        const info::skillinf_t* skill = c.skill();
        // A candidate without a record is kept here; drop_missing_skills is the one that removes
        // it.
        return skill && skill_has_attack(*skill);
    });
}

skill_entry_t* first_skill_id(candidate_list_t& list, std::int32_t id) {
    const auto found = std::ranges::find_if(list, [&](const skill_entry_t& c) { return c.skill_id() == id; });
    return found == list.end() ? nullptr : &*found;
}

skill_entry_t* first_not_item_0x22000001(candidate_list_t& list, std::int32_t equipped_item) {
    return first_where(list, [&](const info::skillinf_t& skill) {
        // The equipped-item marker is replaced by the item passed in before comparing, so such a
        // skill is skipped when the equipped item is itself the plain one.
        return (skill.range_id == equipped_item_id ? equipped_item : skill.range_id) != plain_item;
    });
}

skill_entry_t* first_with_byte78_bit0(candidate_list_t& list) {
    return first_where(
        list, [](const info::skillinf_t& skill) { return skill.has(skill_flag_t::unconditional_for_enemies); });
}

skill_entry_t* first_with_byte84_bit5_kind2(candidate_list_t& list) {
    return first_aiming(list, skill_flag_t::aims_at_foes, true);
}

skill_entry_t* first_with_byte84_bit4(candidate_list_t& list) {
    return first_aiming(list, skill_flag_t::aims_at_friends, false);
}

skill_entry_t* first_with_byte84_bit5(candidate_list_t& list) {
    return first_aiming(list, skill_flag_t::aims_at_foes, false);
}

skill_entry_t* first_with_byte84_bit5_marked(candidate_list_t& list) {
    const auto found = std::ranges::find_if(list, [](const skill_entry_t& c) {
        const info::skillinf_t* skill = c.skill_id() != 0 ? c.skill() : nullptr;
        // The exemption test is the reverse of the one in first_aiming, so no candidate can
        // satisfy both this search and first_with_byte84_bit5.
        return skill && skill->has(skill_flag_t::aims_at_foes) && skill_is_exempt(*skill);
    });
    return found == list.end() ? nullptr : &*found;
}

void partition_strong_skills(candidate_list_t& list) {
    two_ended_partition(std::span<skill_entry_t>(list), [](const skill_entry_t& c) {
        const info::skillinf_t* skill = c.skill();
        // Only normal attacks are held back; an attack_like skill with a rate of 100 or more still
        // moves to the front, although it is exempt elsewhere.
        return c.entry && c.entry->rate >= 100 && skill && !skill->has(skill_flag_t::normal_attack);
    });
}

void partition_value(std::span<std::int32_t> values, std::int32_t value) {
    // For {1, 2, 3, 2} and value 2, the ends are exchanged to give {2, 2, 3, 1}: the matches lead,
    // and 1 and 3 have changed order.
    two_ended_partition(values, [&](std::int32_t v) { return v == value; });
}

} // namespace velmora::battle::ai
