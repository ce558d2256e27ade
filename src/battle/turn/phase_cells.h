#pragma once

#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "data/game_id.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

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

enum class roster_kind_t : std::uint8_t { other, player, valet, enemy };

/// One unit of the unit map as the phase sees it. The pointers are good only while the map holds the object.
struct roster_entry_t {
    gameid::UNIT_ID id = 0;
    const unit::object_t* object = nullptr;
    /// Null for an object that is no unit.
    unit::unit_t* unit = nullptr;
    roster_kind_t kind = roster_kind_t::other;
    /// The unit, made once, so that handing it out as a weak pointer costs one copy.
    std::weak_ptr<unit::unit_t> weak;
};

/// The units of the map with their kinds, worked out once for each object: the phase walks the map many times a
/// step, and only the units that joined since the last walk are looked at again.
class unit_roster_t {
public:
    /// Calls visit(object, entry) for every object of the map, in map order. The visit must leave the map as it is.
    template <class Visit>
    void visit(const system_t::unit_map_t& units, Visit&& visit) {
        std::size_t at = 0;
        for (const auto& [id, object] : units) {
            if (at == entries_.size() || entries_[at].id != id || entries_[at].object != object.get()) {
                // The entries before this one are the map's; the rest are made again.
                rebuild(units);
            }
            visit(object, entries_[at]);
            ++at;
        }
        if (at != entries_.size()) {
            rebuild(units);
        }
    }

    /// The entries as the last visit left them: the caller knows that the map has not changed since.
    [[nodiscard]] const std::vector<roster_entry_t>& last_visited() const { return entries_; }

    /// The unit as a shared pointer that shares the map's ownership.
    [[nodiscard]] static std::shared_ptr<unit::unit_t> share(const std::shared_ptr<unit::object_t>& object,
                                                             const roster_entry_t& entry) {
        return entry.unit != nullptr ? std::shared_ptr<unit::unit_t>(object, entry.unit) : nullptr;
    }

private:
    [[nodiscard]] static roster_entry_t classify(gameid::UNIT_ID id, const std::shared_ptr<unit::object_t>& object);
    /// Keeps the entries of the objects still there and classifies the new ones.
    void rebuild(const system_t::unit_map_t& units);

    std::vector<roster_entry_t> entries_;
    std::vector<roster_entry_t> next_;
};

/// The cells of the units of the floor as they stood when last filled or asked.
class phase_cells_t {
public:
    /// Notes every unit's cell, unless the unit map holds the same units as at the last fill: the cells noted then,
    /// as the last query left them, stay, so that a move made between a query and this fill is still found. Forgets
    /// the units that the rules listed as moved (`cell_tracker_t::extra_moved`).
    void fill(const system_t::unit_map_t& units, const logic::cell_grid_t& grid, unit_roster_t& roster);
    /// The units that stand elsewhere than noted, and notes their new cells. Units that were not there when filled
    /// are not changes. The units that the rules listed as moved since are changes too, from the cell they stand on;
    /// the list is emptied.
    [[nodiscard]] changed_cells_t take_changes(const system_t::unit_map_t& units, const logic::cell_grid_t& grid);

private:
    [[nodiscard]] bool same_units(const system_t::unit_map_t& units) const;

    struct noted_t {
        gameid::UNIT_ID id = 0;
        std::int32_t cell = -1;
        const unit::object_t* object = nullptr;
        unit::unit_t* unit = nullptr;
    };
    /// In the unit map's order, which is the order of ids.
    std::vector<noted_t> cells_;
    /// Every object of the unit map at the last fill, units or not.
    std::vector<std::pair<gameid::UNIT_ID, const unit::object_t*>> filled_from_;
    bool filled_ = false;
};

} // namespace velmora::battle::turn
