#pragma once

#include "battle/logic/action.h"

#include <cstdint>

/// The kinds that make another skill follow the current use instead of changing a target.
namespace velmora::battle::kinds {

/// Kind 86: queues a skill to follow the use, for the player.
class ensuite_t final : public logic::action_t, public logic::has_global_after_compute_t {
public:
    using action_t::action_t;
    bool after_compute(const logic::snapshots_t& targets, std::int32_t progress) override;
};

/// Kind 84: schedules a skill by priority, for any user.
class handover_t final : public logic::action_t, public logic::has_global_after_compute_t {
public:
    using action_t::action_t;
    bool after_compute(const logic::snapshots_t& targets, std::int32_t progress) override;
};

} // namespace velmora::battle::kinds
