#pragma once

#include "battle/logic/action.h"
#include "battle/resolve/cells.h"

#include <array>
#include <cstdint>
#include <map>

namespace velmora::battle::unit {
class unit_t;
}

/// The player's companions gather around the player: in a pattern, in a line along the player's facing, or back into
/// the formation remembered for the dungeon.
namespace velmora::battle::logic {

struct valet_place_t {
    std::int32_t facing = 0;
    cell_t cell;
    friend bool operator==(const valet_place_t&, const valet_place_t&) = default;
};
using valet_plan_t = std::map<gameid::UNIT_ID, valet_place_t>;

/// Kind 55: the before-hook plans every companion's cell without moving anyone, the targets move to their planned
/// cells, and the after-hook sets the companions' controllers to start afresh.
class repos_valet_t final : public action_t, public has_global_before_compute_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
    bool after_compute(const snapshots_t& targets, std::int32_t progress) override;

    valet_plan_t plan;
};

/// Plans the companions' cells around the player; false when a gathering finds no cell.
bool plan_valet_positions(const info::skillinf_t& line, const unit::unit_t& player, valet_plan_t& plan);

/// k × k × 0.25625 for k = 0, 1, 1, 2, 2, 3, 3, 4: what a line's cell costs by its place among the neighbours.
[[nodiscard]] const std::array<double, 8>& line_penalties();
/// The direction from the centre to the cell, less the reference facing and a half turn: 0 straight behind.
[[nodiscard]] std::int32_t relative_facing(cell_t centre, std::int32_t reference, cell_t cell);
/// Nearer first; then by how far the cell's angle turns from the reference, in twelfths of a half turn; then by angle.
[[nodiscard]] bool formation_before(cell_t centre, double reference, cell_t a, cell_t b);

inline constexpr std::int32_t remembered_formation = 0x220000fb;

} // namespace velmora::battle::logic
