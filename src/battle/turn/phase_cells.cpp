#include "battle/turn/phase_cells.h"

#include "battle/unit/kinds.h"

namespace velmora::battle::turn {

roster_entry_t unit_roster_t::classify(gameid::UNIT_ID id, unit::object_t* object) {
    roster_entry_t entry{id, object, dynamic_cast<unit::unit_t*>(object), roster_kind_t::other};
    if (dynamic_cast<unit::enemy_unit_t*>(object) != nullptr) {
        entry.kind = roster_kind_t::enemy;
    } else if (dynamic_cast<unit::valet_unit_t*>(object) != nullptr) {
        entry.kind = roster_kind_t::valet;
    } else if (dynamic_cast<unit::player_unit_t*>(object) != nullptr) {
        entry.kind = roster_kind_t::player;
    }
    return entry;
}

void phase_cells_t::fill(const system_t::unit_map_t& units, const logic::cell_grid_t& grid, unit_roster_t& roster) {
    cells_.clear();
    cells_.reserve(units.size());
    roster.visit(units, [&](const std::shared_ptr<unit::object_t>&, const roster_entry_t& entry) {
        if (entry.unit != nullptr) {
            cells_.push_back({entry.id, cell_number(grid, entry.unit->position()), entry.object});
        }
    });
}

changed_cells_t phase_cells_t::take_changes(const system_t::unit_map_t& units, const logic::cell_grid_t& grid,
                                            unit_roster_t& roster) {
    changed_cells_t changes;
    auto known = cells_.begin();
    roster.visit(units, [&](const std::shared_ptr<unit::object_t>& object, const roster_entry_t& entry) {
        while (known != cells_.end() && known->id < entry.id) {
            ++known;
        }
        if (known == cells_.end() || known->id != entry.id || known->object != entry.object || !entry.unit) {
            return;
        }
        const std::int32_t now = cell_number(grid, entry.unit->position());
        if (now != known->cell) {
            changes.emplace(entry.id, changed_cell_t{unit_roster_t::share(object, entry), known->cell});
            known->cell = now;
        }
    });
    return changes;
}

std::int32_t cell_number(const logic::cell_grid_t& grid, math::point_t cell) {
    if (cell.x < 0 || cell.y < 0 || cell.x >= grid.width || cell.y >= grid.height) {
        return -1;
    }
    return cell.x + cell.y * grid.width;
}

} // namespace velmora::battle::turn
