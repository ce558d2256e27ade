#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"
#include "battle/resolve/cells.h"

namespace velmora::battle::unit {
class unit_t;
}

/// The kinds that move the acting unit itself: it walks, dashes, or trades places with its target.
namespace velmora::battle::logic {

class kind_floor_t;

/// Kind 51: plans a walk forward, trading places with companions in the way, and leaves it in the user's snapshot.
class walk_t final : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kind 20: rushes forward until something stops it, and clears companions out of the landing cell.
class dash_t final : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kind 49: the user and its target trade places.
class swap_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Neither the same unit, nor a fixed or bound one, they touch and the user is one cell.
[[nodiscard]] bool swap_possible(const unit::unit_t& user, const unit::unit_t& target);
struct swap_cells_t {
    cell_t user;
    cell_t target;
    bool fits = false;
};
/// Where each lands, and whether both fit there.
[[nodiscard]] swap_cells_t swap_cells(kind_floor_t& floor, unit::unit_t& user, unit::unit_t& target);
[[nodiscard]] usefulness_t swap_useful(unit::unit_t& user, unit::unit_t& target);

/// Message 228: the user is bound and cannot move.
void refuse_bound(action_t& kind);

} // namespace velmora::battle::logic
