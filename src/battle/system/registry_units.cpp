/*
 * Runs the registry's living units through the TP fold, each result feeding the next.
 */
#include "battle/system/registry.h"
#include "battle/unit/unit.h"
#include "data/tables/passive.h"

namespace velmora::battle {

namespace {

/// Passive 10 changes the TP that a turn brings.
constexpr std::int32_t tp_passive = 10;

} // namespace

std::int32_t visit_turn_tp(unit_registry_t& registry, std::int32_t base, bool& found) {
    std::int32_t increment = base;
    registry.for_each_unit([&](unit::unit_t& unit) {
        // Only ever set to true here, so the caller has to clear it beforehand.
        found = true;
        for (const auto& [record, count] : unit.passive_value(tp_passive)) {
            // Order matters: from 0, floor 5 step 0 and then floor 0 step 2 give 7; the other way
            // round gives 5.
            increment = fold_tp_increment(increment, record->params[0], record->params[1], count);
        }
    });
    return increment;
}

} // namespace velmora::battle
