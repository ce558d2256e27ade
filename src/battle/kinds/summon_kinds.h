#pragma once

#include "battle/kinds/companion_joining.h"
#include "battle/logic/action.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// The kinds that bring companions onto the floor during a use. Each acts once, before the targets; the targets that
/// the use goes on with are those the kind leaves in `joined.targets`.
namespace velmora::battle::kinds {

/// The companions on the field, in the battle's order; those with passive 131 stay out of every summons.
[[nodiscard]] std::vector<std::shared_ptr<unit::unit_t>> field_valets();

/// Kind 12: calls the companion that the use names, in place of those on the field.
class summon_t final : public logic::action_t,
                       public logic::has_global_before_compute_t,
                       public logic::has_target_list_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
    [[nodiscard]] const logic::snapshots_t* changed_targets() const override { return &joined.targets; }

    joined_snapshots_t joined;
};

/// Kind 75: calls a companion of the summoned kind, or sends the summoned ones away when one is on the field.
class s_summon_t final : public logic::action_t,
                         public logic::has_global_before_compute_t,
                         public logic::has_target_list_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
    [[nodiscard]] const logic::snapshots_t* changed_targets() const override { return &joined.targets; }

    joined_snapshots_t joined;
};

/// Kind 71: calls companions from the reserve, at most one of each family.
class r_summon_t final : public logic::action_t,
                         public logic::has_global_before_compute_t,
                         public logic::has_target_list_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
    [[nodiscard]] const logic::snapshots_t* changed_targets() const override { return &joined.targets; }

    joined_snapshots_t joined;
};

} // namespace velmora::battle::kinds
