#pragma once

#include "foundation/util/hook.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// What the vital, item, sensing and follow-up kinds ask of the floor run and of rules built beside them. While a
/// hook is empty the kinds answer as though the thing were not there: no floor run, no filter, no rule flags.
namespace velmora::battle::kinds {

/// A skill that the floor run performs after the current use, for the player.
struct follow_up_t {
    const info::skillinf_t* skill = nullptr;
    /// The queue was empty when the entry was added.
    bool first = false;
};

/// A skill that the floor run performs by priority once the follow-ups are done.
struct handover_t {
    const info::skillinf_t* skill = nullptr;
    const void* reserved = nullptr;
    std::int32_t target = -1;
    std::int32_t priority = 0;
    bool done = false;
};

/// The floor run's queues of skills to perform after a use. The floor run owns them; the kinds only add to them.
struct follow_up_queues_t {
    std::deque<follow_up_t> follow_ups;
    /// A heap by `handover_less`.
    std::vector<std::unique_ptr<handover_t>> handovers;
    /// The floor run's ordering flag, which the comparator takes.
    bool ordering = false;
};

/// The hand-over heap's order: the entry with the highest priority comes out first; with the ordering flag set, of
/// equal priorities the one added first, else the one added last.
[[nodiscard]] bool handover_less(const handover_t& a, const handover_t& b, bool ordering);

struct kind_services_t {
    /// The floor run's queues; null without a floor run.
    hook_t<follow_up_queues_t*()> follow_up_queues;
    /// Sets the floor run's hunger accumulator (the per-turn counter toward btConfig 111).
    hook_t<void(std::int32_t value)> set_hunger;
    /// Whether a definition passes a passive record's target filter word (the npc target rules).
    hook_t<bool(const info::skillinf_t& definition, std::int32_t filter)> definition_passes_filter;
    /// The current floor's rule flags: bit 5 of the rule record's byte 0xc0 keeps TP from being taken from the
    /// player's side.
    hook_t<std::uint32_t()> floor_rule_flags;
    /// The player's controller: after something was stolen from the player, its passive-79 follow-up.
    hook_t<void(unit::unit_t& player)> passive_79_check;
};

[[nodiscard]] kind_services_t& kind_services();

} // namespace velmora::battle::kinds
