#include "battle/turn/phase_cells.h"

#include "battle/unit/unit.h"

namespace velmora::battle::turn {

void phase_cells_t::fill(const system_t::unit_map_t& units, const logic::cell_grid_t& grid) {
    cells_.clear();
    for (const auto& [id, object] : units) {
        if (const auto* unit = dynamic_cast<const unit::unit_t*>(object.get())) {
            cells_[id] = cell_number(grid, unit->position());
        }
    }
}

changed_cells_t phase_cells_t::take_changes(const system_t::unit_map_t& units, const logic::cell_grid_t& grid) {
    changed_cells_t changes;
    for (const auto& [id, object] : units) {
        auto unit = std::dynamic_pointer_cast<unit::unit_t>(object);
        const auto known = cells_.find(id);
        if (!unit || known == cells_.end()) {
            continue;
        }
        const std::int32_t now = cell_number(grid, unit->position());
        if (now != known->second) {
            changes.emplace(id, changed_cell_t{std::move(unit), known->second});
            known->second = now;
        }
    }
    return changes;
}

} // namespace velmora::battle::turn
