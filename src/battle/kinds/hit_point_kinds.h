#pragma once

#include "battle/logic/action.h"

namespace velmora::battle::logic {

class kind_floor_t;

/// Kind 34: leaves a hit target with exactly one hit point.
class sacrifice_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Kind 42: heals the user by a share of each target, and reports the total once.
class absorb_t final : public action_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
    bool after_compute(const snapshots_t& targets, std::int32_t progress) override;

    /// What this use healed so far.
    double healed = 0;
};

/// Kind 38: an extra step after a successful steal or take, while no key foe stands.
class req_step_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Some unit of the floor's unit map is a key foe with at least one hit point.
[[nodiscard]] bool foe_bit1_unit_alive(kind_floor_t& floor);

} // namespace velmora::battle::logic
