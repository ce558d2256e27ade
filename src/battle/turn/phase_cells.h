#pragma once

#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "data/game_id.h"

#include <cstdint>
#include <map>
#include <memory>

namespace velmora::battle::unit {
class unit_t;
}

namespace velmora::battle::turn {

/// A cell of the grid as one number, x + width * y; -1 off the grid.
[[nodiscard]] std::int32_t cell_number(const logic::cell_grid_t& grid, math::point_t cell);

/// A unit that stands on another cell than it did: the unit and the cell it left (x + width * y, -1 off the grid).
struct changed_cell_t {
    std::shared_ptr<unit::unit_t> unit;
    std::int32_t previous = -1;
};
/// By unit id, so that the events that follow come in one order every time.
using changed_cells_t = std::map<gameid::UNIT_ID, changed_cell_t>;

/// The cells of the units of the floor as they stood when last filled.
class phase_cells_t {
public:
    /// Notes every unit's cell.
    void fill(const system_t::unit_map_t& units, const logic::cell_grid_t& grid);
    /// The units that stand elsewhere than when filled, and notes their new cells. Units that were not there when
    /// filled are not changes.
    [[nodiscard]] changed_cells_t take_changes(const system_t::unit_map_t& units, const logic::cell_grid_t& grid);

private:
    std::map<gameid::UNIT_ID, std::int32_t> cells_;
};

} // namespace velmora::battle::turn
