#pragma once

#include "battle/logic/usefulness.h"
#include "data/game_id.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// Usefulness verdicts of one npc decision, asked once for each target unit.
namespace velmora::battle::logic {

using verdict_cache_t = std::map<gameid::UNIT_ID, usefulness_t>;
/// An effect kind's usefulness test: (its data, the target, the definition, an argument).
using usefulness_test_t = std::function<usefulness_t(const void* data, unit::unit_t& target,
                                                     const info::skillinf_t& definition, std::int32_t argument)>;

/// The unit a decision weighs, and whether some line was found useful on it.
struct verdict_holder_t {
    std::shared_ptr<unit::unit_t> unit;
    bool found_useful = false;
};

/// Unqualified without a unit or when the definition's target mask does not take the unit's sides; else the cached
/// verdict, asking the test only the first time.
[[nodiscard]] usefulness_t cached_unit_verdict(const verdict_holder_t& holder, const void* data,
                                               const info::skillinf_t& definition, verdict_cache_t& cache,
                                               const usefulness_test_t& test, std::int32_t argument);

/// Folds a verdict into the decision: useful marks the holder and stops (false); a fallback adds the unit to the
/// set and goes on; useless goes on; unqualified stops.
bool unit_verdict_into(verdict_holder_t& holder, const void* data, const info::skillinf_t& definition,
                       verdict_cache_t& cache, const usefulness_test_t& test, std::set<gameid::UNIT_ID>* fallbacks);

/// The same for a unit named by its id and side bytes, without the unit.
[[nodiscard]] usefulness_t cached_verdict(gameid::UNIT_ID id, std::uint16_t sides, const info::skillinf_t& definition,
                                          verdict_cache_t& cache, const std::function<usefulness_t()>& test);

} // namespace velmora::battle::logic
