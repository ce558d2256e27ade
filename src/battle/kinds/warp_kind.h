#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// Kind 7, the warp: each target it hits goes to another cell of the floor, and the whole party travels with the
/// player. Only the rules move; the stage follows the orders that the move leaves.
namespace velmora::battle::kinds {

/// The party members among the targets come first, the player, then the companions in order; the others keep
/// their order after them.
void order_by_party_rank(logic::snapshots_t& targets, const std::vector<std::shared_ptr<unit::unit_t>>& party);

/// Of several candidates, those farther than 6 cells from the target's area, else farther than 3, else all.
[[nodiscard]] std::vector<math::point_t> spread_candidates(const std::vector<math::point_t>& candidates,
                                                           const math::rect_t& area);

/// The cells at Chebyshev distance 1, then 2, then 3 around each candidate, inside the floor and where `fits`
/// accepts them, sorted and each once; the unit's own cell only when nothing else was met.
[[nodiscard]] std::vector<math::point_t> ring_candidates(const std::vector<math::point_t>& around, math::point_t own,
                                                         const std::function<bool(math::point_t)>& fits);

class warp_t final : public logic::action_t,
                     public logic::has_global_before_compute_t,
                     public logic::has_is_hit_t,
                     public logic::has_target_list_t {
public:
    using action_t::action_t;
    /// The targets with the party that travels along, once the hook added any.
    [[nodiscard]] const logic::snapshots_t* changed_targets() const override {
        return added.empty() ? nullptr : &gathered;
    }
    [[nodiscard]] bool is_hit(logic::unit_snapshot_t& target) override;
    bool before_compute(const logic::snapshots_t& targets) override;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;

    /// Moves one unit to a cell and leaves what the presentation needs of the move.
    void place_warped_unit(act::subject_t& subject, logic::unit_snapshot_t& target, math::point_t cell);

    /// The snapshots of the party members that the hook added to the targets; the use keeps pointers to them.
    std::vector<std::unique_ptr<logic::unit_snapshot_t>> added;
    /// The targets with the party added, in party order, for the use to take.
    logic::snapshots_t gathered;

private:
    bool follow_party(act::subject_t& subject, logic::unit_snapshot_t& target);
    [[nodiscard]] std::vector<math::point_t> destinations() const;
    void log_warp(logic::unit_snapshot_t& target);
};

/// Whether an npc should use a warp line on the target.
[[nodiscard]] logic::usefulness_t warp_usefulness(const unit::unit_t& user, const unit::unit_t& target);

} // namespace velmora::battle::kinds
