#include "battle/kinds/follow_up_kinds.h"

#include "battle/kinds/kind_services.h"
#include "battle/logic/use_request.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"

#include <algorithm>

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
    const bool first = queues->follow_ups.empty();
    queues->follow_ups.push_back({skill, first});
    return true;
}

bool handover_t::after_compute(const logic::snapshots_t&, std::int32_t) {
    const auto* skill = named_skill(definition->params[0]);
    auto* queues = kind_services().follow_up_queues();
    if (!skill || !queues) {
        return false;
    }
    auto& heap = queues->handovers;
    heap.push_back(std::make_unique<handover_entry_t>(
        handover_entry_t{.skill = skill, .reserved = nullptr, .target = -1, .priority = definition->params[1]}));
    std::push_heap(heap.begin(), heap.end(),
                   [queues](const auto& a, const auto& b) { return queues->less(*a, *b, queues->ordering); });
    return true;
}

} // namespace velmora::battle::kinds
