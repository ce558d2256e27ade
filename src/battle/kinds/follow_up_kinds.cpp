/*
 * Once a use is computed, these kinds look up the skill named in `params[0]` and pass it to the
 * kind services, returning false when there is no such skill.
 */
#include "battle/kinds/follow_up_kinds.h"

#include "battle/kinds/kind_services.h"
#include "battle/logic/use_request.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"

namespace velmora::battle::kinds {

namespace {

/// The skill of the id, only when the table has that very id.
const info::skillinf_t* named_skill(std::int32_t id) {
    const auto* found = info::skillinf_lookup(id);
    return found && found->id == id ? found : nullptr;
}

} // namespace

bool ensuite_t::after_compute(const logic::snapshots_t&, std::int32_t) {
    const auto* skill = named_skill(definition->params[0]);
    auto* queues = kind_services().follow_up_queues();
    if (!skill || !queues || (user->raw->type & unit::type_bit::player) == 0) {
        return false;
    }
    // Read before the push, so only an entry that found the queue empty is marked: two pushes in a
    // row give true, then false.
    const bool first = queues->follow_ups.empty();
    queues->follow_ups.push_back({skill, first});
    return true;
}

bool handover_t::after_compute(const logic::snapshots_t&, std::int32_t) {
    const auto* skill = named_skill(definition->params[0]);
    return skill && kind_services().hand_over({.skill = skill, .key = definition->params[1]});
}

} // namespace velmora::battle::kinds
