#include "battle/ai/skill_candidates.h"
#include "battle/resolve/hooks.h"
#include "battle/system/wiring_kinds.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"

#include <vector>

namespace velmora::battle {

void filter_reaction_candidates(unit::unit_t& target, std::vector<const info::passiveinf_t*>& candidates) {
    // The reaction entries go through the same passive filter as the skills an npc chooses from: each entry's first
    // word is its skill. The entries are all made before the list points into them, so that none moves.
    std::vector<info::ranged_entry_t> entries;
    entries.reserve(candidates.size());
    for (const info::passiveinf_t* candidate : candidates) {
        entries.push_back({.id = candidate ? candidate->params[0] : 0});
    }
    ai::candidate_list_t list;
    list.reserve(entries.size());
    for (const info::ranged_entry_t& entry : entries) {
        (void)ai::push_candidate_checked(list, &entry);
    }
    ai::filter_skills_by_passives(target, list);
    std::vector<const info::passiveinf_t*> kept;
    kept.reserve(list.size());
    for (const ai::skill_entry_t& entry : list) {
        kept.push_back(candidates[static_cast<std::size_t>(entry.entry - entries.data())]);
    }
    candidates = std::move(kept);
}

void connect_resolution_rest() {
    logic::use_hooks_t& hooks = logic::use_hooks();
    hooks.filter_reaction_candidates = filter_reaction_candidates;
}

} // namespace velmora::battle
