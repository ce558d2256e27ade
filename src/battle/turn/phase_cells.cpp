/*
 * Finds the units that stand on another cell than when they were last looked at. A fill notes each
 * unit's cell through the roster; a later query compares the notes with the present positions,
 * reports the differences and moves the notes forward, so that one move is reported once. The
 * map's stamp picks the path: while it stays, the noted pointers are used directly, otherwise
 * notes and map are walked side by side. Those walks rely on the map giving its ids in ascending
 * order.
 */
#include "battle/turn/phase_cells.h"

#include "battle/turn/npc_phase_utilities.h"
#include "battle/unit/kinds.h"

namespace velmora::battle::turn {

// `object` must be the map's own pointer and not a copy, because the entry keeps its address. A
// null object gets the kind `other` and no slot.
roster_entry_t unit_roster_t::classify(gameid::UNIT_ID id, const std::shared_ptr<unit::object_t>& object) {
    unit::object_t* raw = object.get();
    roster_entry_t entry{id, raw, dynamic_cast<unit::unit_t*>(raw), roster_kind_t::other, &object, nullptr};
    if (dynamic_cast<unit::enemy_unit_t*>(raw) != nullptr) {
        entry.kind = roster_kind_t::enemy;
    } else if (dynamic_cast<unit::valet_unit_t*>(raw) != nullptr) {
        entry.kind = roster_kind_t::valet;
    } else if (dynamic_cast<unit::player_unit_t*>(raw) != nullptr) {
        entry.kind = roster_kind_t::player;
    }
    if (entry.unit != nullptr) {
        // A deque that grows at its end leaves its elements in place, so the slots handed out
        // earlier stay good.
        entry.weak = &slots_.emplace_back(share(object, entry));
        entry.own_id = entry.unit->id() == id;
    }
    return entry;
}

// With entries 3, 5, 9 and a map of 3, 7, 9, the entries 3 and 9 are copied with their slots and
// memos, 5 is passed over and 7 is classified.
void unit_roster_t::rebuild(const system_t::unit_map_t& units) {
    next_.clear();
    next_.reserve(units.size());
    auto old = entries_.begin();
    for (const auto& [id, object] : units) {
        while (old != entries_.end() && old->id < id) {
            ++old;
        }
        if (old != entries_.end() && old->id == id && old->object == object.get()) {
            next_.push_back(*old);
            next_.back().owner = &object;
        } else {
            next_.push_back(classify(id, object));
        }
    }
    // The old storage goes to `next_` for reuse. The entries now lie elsewhere, which is why the
    // generation must move.
    entries_.swap(next_);
    next_.clear();
    ++generation_;
}

bool phase_cells_t::same_units(const system_t::unit_map_t& units) {
    if (unchanged(units)) {
        return true;
    }
    // Equal sizes keep `noted` from running past the end in the walk below.
    if (!filled_ || units.size() != filled_from_.size()) {
        return false;
    }
    auto noted = filled_from_.begin();
    for (const auto& [id, object] : units) {
        if (noted->first != id || noted->second != object.get()) {
            return false;
        }
        ++noted;
    }
    // The map was written to but holds the same objects: the noted cells stay, pointing at the map as it is now.
    auto known = cells_.begin();
    for (const auto& [id, object] : units) {
        // `cells_` holds units only, so the ids of other objects are passed over here.
        if (known != cells_.end() && known->id == id) {
            known->owner = &object;
            ++known;
        }
    }
    filled_map_ = &units;
    filled_stamp_ = units.stamp();
    return true;
}

void phase_cells_t::fill(const system_t::unit_map_t& units, const logic::cell_grid_t& grid, unit_roster_t& roster) {
    cell_tracker_t::extra_moved().clear();
    if (same_units(units)) {
        return;
    }
    filled_ = true;
    filled_from_.clear();
    filled_from_.reserve(units.size());
    cells_.clear();
    cells_.reserve(units.size());
    roster.visit(units, [&](const std::shared_ptr<unit::object_t>& object, const roster_entry_t& entry) {
        // Objects that are no units are noted too, since `same_units` compares the whole map.
        filled_from_.emplace_back(entry.id, object.get());
        if (entry.unit != nullptr) {
            cells_.push_back(
                {entry.id, cell_number(grid, entry.unit->position()), entry.object, entry.unit, &object, entry.weak});
        }
    });
    filled_map_ = &units;
    filled_stamp_ = units.stamp();
}

changed_cells_t phase_cells_t::take_changes(const system_t::unit_map_t& units, const logic::cell_grid_t& grid) {
    changed_cells_t changes;
    if (unchanged(units)) {
        // The noted units are the map's units, with its pointers to them.
        for (noted_t& known : cells_) {
            const std::int32_t now = cell_number(grid, known.unit->position());
            if (now != known.cell) {
                changes.emplace(known.id,
                                changed_cell_t{std::shared_ptr<unit::unit_t>(*known.owner, known.unit), known.cell});
                // At width 10, a step from (3, 2) to (4, 2) is reported with previous 23 and noted
                // as 24; asked again, the unit is no change.
                known.cell = now;
            }
        }
    } else {
        walk_changes(units, grid, changes);
    }
    take_listed(grid, changes);
    return changes;
}

void phase_cells_t::walk_changes(const system_t::unit_map_t& units, const logic::cell_grid_t& grid,
                                 changed_cells_t& changes) {
    // A noted unit that the map no longer holds where it was is followed through the roster's slot while it lives.
    const auto gone = [&](noted_t& noted) {
        if (noted.weak == nullptr) {
            return;
        }
        if (std::shared_ptr<unit::unit_t> unit = noted.weak->lock()) {
            const std::int32_t now = cell_number(grid, unit->position());
            if (now != noted.cell) {
                changes.emplace(noted.id, changed_cell_t{std::move(unit), noted.cell});
                noted.cell = now;
            }
        }
    };
    // The noted units are in the map's order: walk both together.
    auto known = cells_.begin();
    for (const auto& [id, object] : units) {
        while (known != cells_.end() && known->id < id) {
            gone(*known);
            ++known;
        }
        if (known == cells_.end()) {
            break;
        }
        // This unit joined after the fill: `known` waits for its own id.
        if (known->id != id) {
            continue;
        }
        // The noted object may be destroyed by now, so its address is only compared; `unit` is
        // followed once the map proves to hold the same object.
        if (known->object != object.get()) {
            gone(*known);
        } else {
            const std::int32_t now = cell_number(grid, known->unit->position());
            if (now != known->cell) {
                changes.emplace(id, changed_cell_t{std::shared_ptr<unit::unit_t>(object, known->unit), known->cell});
                known->cell = now;
            }
        }
        ++known;
    }
    for (; known != cells_.end(); ++known) {
        gone(*known);
    }
}

void phase_cells_t::take_listed(const logic::cell_grid_t& grid, changed_cells_t& changes) {
    // Units whose cell must be looked at again although the tracker may not have seen them move.
    std::vector<std::weak_ptr<unit::unit_t>>& listed = cell_tracker_t::extra_moved();
    for (const std::weak_ptr<unit::unit_t>& moved : listed) {
        if (std::shared_ptr<unit::unit_t> unit = moved.lock()) {
            const gameid::UNIT_ID id = unit->id();
            const std::int32_t cell = cell_number(grid, unit->position());
            // A unit already found to have moved keeps its entry with the cell it left. One that
            // is only listed gets its present cell as the previous one.
            changes.try_emplace(id, changed_cell_t{std::move(unit), cell});
        }
    }
    listed.clear();
}

std::int32_t cell_number(const logic::cell_grid_t& grid, math::point_t cell) {
    // Without this test a point off the grid would pass for a real cell: at width 10, (10, 0)
    // would give 10, which is (0, 1).
    if (cell.x < 0 || cell.y < 0 || cell.x >= grid.width || cell.y >= grid.height) {
        return -1;
    }
    return cell.x + cell.y * grid.width;
}

} // namespace velmora::battle::turn
