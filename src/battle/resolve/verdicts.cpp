/*
 * Puts a held unit through the id-keyed verdict cache and turns the verdict into a go-on or stop
 * answer for the caller.
 */
#include "battle/resolve/verdicts.h"

#include "battle/unit/unit.h"
#include "data/tables/skill.h"

namespace velmora::battle::logic {

usefulness_t cached_unit_verdict(const verdict_holder_t& holder, const void* data, const info::skillinf_t& definition,
                                 verdict_cache_t& cache, const usefulness_test_t& test, std::int32_t argument) {
    auto* unit = holder.unit.get();
    if (!unit) {
        return usefulness_t::unqualified;
    }
    // The low 16 bits of the type serve as the side bytes. The argument is no part of the cache
    // key: once a unit has a verdict, a call with another argument gets that same verdict.
    return cached_verdict(unit->id(), static_cast<std::uint16_t>(unit->type & 0xffffu), definition, cache,
                          [&] { return test(data, *unit, definition, argument); });
}

bool unit_verdict_into(verdict_holder_t& holder, const void* data, const info::skillinf_t& definition,
                       verdict_cache_t& cache, const usefulness_test_t& test, std::set<gameid::UNIT_ID>* fallbacks) {
    switch (cached_unit_verdict(holder, data, definition, cache, test, 0)) {
    // The mark is only ever set here, never cleared, so it outlasts later verdicts on the same
    // holder.
    case usefulness_t::useful: holder.found_useful = true; return false;
    case usefulness_t::fallback:
        // The set is optional; without one a fallback goes on just like a useless verdict.
        if (fallbacks && holder.unit) {
            fallbacks->insert(holder.unit->id());
        }
        return true;
    case usefulness_t::useless: return true;
    case usefulness_t::unqualified: return false;
    }
    return false;
}

} // namespace velmora::battle::logic
