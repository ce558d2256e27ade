/*
 * Answers a usefulness question from the cache, running the test only on a miss.
 */
#include "battle/resolve/verdicts.h"

#include "data/tables/skill.h"

namespace velmora::battle::logic {

usefulness_t cached_verdict(gameid::UNIT_ID id, std::uint16_t sides, const info::skillinf_t& definition,
                            verdict_cache_t& cache, const std::function<usefulness_t()>& test) {
    // This refusal comes before the lookup and is not stored, so the cache holds only results of
    // the test, keyed by unit id alone.
    if (!info::flags_compatible(definition.targets, sides)) {
        return usefulness_t::unqualified;
    }
    if (const auto found = cache.find(id); found != cache.end()) {
        return found->second;
    }
    const auto verdict = test();
    cache.emplace(id, verdict);
    return verdict;
}

} // namespace velmora::battle::logic
