#include "battle/resolve/reaction.h"

#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "store/state/tables.h"

namespace velmora::battle::logic {

bool counter_roll(double chance) {
    return random_chance(data::dungeon_word(data::dungeon_word_t::reaction), chance);
}

std::size_t attacker_kind(std::uint32_t type) {
    if ((type & 0x1u) != 0) {
        return 0;
    }
    return ((type >> 8) & 0x2u) != 0 ? 2 : 1;
}

reaction_candidates_t roll_reaction_candidates(const std::vector<const info::passiveinf_t*>& entries,
                                               std::size_t kind) {
    // Every check takes exactly one step of the stored engine, whatever survives; its draws come from a copy.
    auto& stored = data::dungeon_word(data::dungeon_word_t::reaction);
    reaction_candidates_t rolled{{}, stored};
    (void)stored.next();
    for (const auto* entry : entries) {
        if (random_chance(rolled.engine, entry->values[kind])) {
            rolled.entries.push_back(entry);
        }
    }
    return rolled;
}

} // namespace velmora::battle::logic
