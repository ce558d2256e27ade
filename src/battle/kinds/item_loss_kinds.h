#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"

namespace velmora::battle::unit {
class unit_t;
}

/// The kinds that take things from the carrier of the party's bag: items scattered on the floor, worn equipment
/// knocked off and thrown down, or only taken off.
namespace velmora::battle::logic {

/// Kind 32.
class drop_items_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// The shared hit test of kinds 68 and 70: the target wears something of the line's slots that may come off, and the
/// line's chance hits, rolled once per target and use.
class drop_or_unequip_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(unit_snapshot_t& target) override;
};

/// Kind 68.
class drop_equip_t final : public drop_or_unequip_t, public has_global_before_compute_t {
public:
    using drop_or_unequip_t::drop_or_unequip_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kind 70.
class unequip_t final : public drop_or_unequip_t {
public:
    using drop_or_unequip_t::drop_or_unequip_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

[[nodiscard]] usefulness_t drop_items_useful(const unit::unit_t& user, const unit::unit_t& target);

} // namespace velmora::battle::logic
