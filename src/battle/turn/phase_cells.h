#pragma once

#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "data/game_id.h"

#include <cstdint>
#include <deque>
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
    /// The map's own pointer to the object; good only while the map's stamp is the one of the roster's last walk.
    const std::shared_ptr<unit::object_t>* owner = nullptr;
    /// The unit as a weak pointer, made once and kept in a slot of the roster that stays where it is for the
    /// roster's life, also after the unit left the map: collecting actors hands out the slot and copies nothing.
    /// Empty for an object that is no unit.
    const std::weak_ptr<unit::unit_t>* weak = nullptr;
    /// The unit is filed under its own id. Ids never change, so this holds for the entry's life.
    bool own_id = false;
    /// What the phase last read of the unit, each with what it was read from: a band that runs again after every
    /// act asks again only where that moved.
    struct memo_t {
        /// The cell whose room `room` is; the rooms of a floor stay as they are for the phase.
        math::point_t room_cell{INT32_MIN, INT32_MIN};
        std::int32_t room = -1;
        /// Whether the unit had one hit point or more, valid while its change stamp is `alive_stamp`.
        std::int8_t alive = -1;
        std::uint32_t alive_stamp = 0;
    };
    mutable memo_t memo;
};

/// The units of the map with their kinds, worked out once for each object: the phase walks the map many times a
/// step, and only the units that joined since the last walk are looked at again. While the map's stamp stays, no
/// object joined or left, and a walk goes over the roster's own entries without touching the map.
class unit_roster_t {
public:
    unit_roster_t() = default;
    unit_roster_t(const unit_roster_t&) = delete;
    unit_roster_t& operator=(const unit_roster_t&) = delete;
    unit_roster_t(unit_roster_t&&) = default;
    unit_roster_t& operator=(unit_roster_t&&) = default;
    ~unit_roster_t() = default;

    /// Calls visit(object, entry) for every object of the map, in map order. The visit must leave the map as it is.
    template <class Visit>
    void visit(const system_t::unit_map_t& units, Visit&& visit) {
        if (walked(units)) {
            for (const roster_entry_t& entry : entries_) {
                visit(*entry.owner, entry);
            }
            return;
        }
        std::size_t at = 0;
        for (const auto& [id, object] : units) {
            if (at == entries_.size() || entries_[at].id != id || entries_[at].object != object.get()) {
                // The entries before this one are the map's; the rest are made again.
                rebuild(units);
            }
            entries_[at].owner = &object;
            visit(object, entries_[at]);
            ++at;
        }
        if (at != entries_.size()) {
            rebuild(units);
        }
        walked_map_ = &units;
        walked_stamp_ = units.stamp();
    }

    /// The map is the one of the last whole walk, with no object added or taken away since.
    [[nodiscard]] bool walked(const system_t::unit_map_t& units) const {
        return walked_map_ == &units && walked_stamp_ == units.stamp();
    }

    /// The entries as the last visit left them: the caller knows that the map has not changed since.
    [[nodiscard]] const std::vector<roster_entry_t>& last_visited() const { return entries_; }
    /// Moves whenever the entries are made again; while it stays, pointers to them stay good.
    [[nodiscard]] std::uint64_t generation() const { return generation_; }

    /// The unit as a shared pointer that shares the map's ownership.
    [[nodiscard]] static std::shared_ptr<unit::unit_t> share(const std::shared_ptr<unit::object_t>& object,
                                                             const roster_entry_t& entry) {
        return entry.unit != nullptr ? std::shared_ptr<unit::unit_t>(object, entry.unit) : nullptr;
    }

private:
    [[nodiscard]] roster_entry_t classify(gameid::UNIT_ID id, const std::shared_ptr<unit::object_t>& object);
    /// Keeps the entries of the objects still there and classifies the new ones.
    void rebuild(const system_t::unit_map_t& units);

    std::vector<roster_entry_t> entries_;
    std::vector<roster_entry_t> next_;
    /// Grows only: an entry's slot must outlive every list of actors that holds it.
    std::deque<std::weak_ptr<unit::unit_t>> slots_;
    const system_t::unit_map_t* walked_map_ = nullptr;
    std::uint64_t walked_stamp_ = 0;
    std::uint64_t generation_ = 0;
};

/// The cells of the units of the floor as they stood when last filled or asked.
class phase_cells_t {
public:
    /// Notes every unit's cell, unless the unit map holds the same units as at the last fill: the cells noted then,
    /// as the last query left them, stay, so that a move made between a query and this fill is still found. Forgets
    /// the units that the rules listed as moved (`cell_tracker_t::extra_moved`). The units' cells are read at every
    /// query: the map's stamp only tells whether the set of units is the same.
    void fill(const system_t::unit_map_t& units, const logic::cell_grid_t& grid, unit_roster_t& roster);
    /// The units that stand elsewhere than noted, and notes their new cells. Units that were not there when filled
    /// are not changes; a unit that left the map since, or whose place another object took, is one while it lives. The
    /// units that the rules listed as moved since are changes too, from the cell they stand on; the list is emptied.
    [[nodiscard]] changed_cells_t take_changes(const system_t::unit_map_t& units, const logic::cell_grid_t& grid);

private:
    void walk_changes(const system_t::unit_map_t& units, const logic::cell_grid_t& grid, changed_cells_t& changes);
    void take_listed(const logic::cell_grid_t& grid, changed_cells_t& changes);
    /// Also makes the noted map pointers good for the map as it is now, when it holds the same units.
    [[nodiscard]] bool same_units(const system_t::unit_map_t& units);
    [[nodiscard]] bool unchanged(const system_t::unit_map_t& units) const {
        return filled_ && filled_map_ == &units && filled_stamp_ == units.stamp();
    }

    struct noted_t {
        gameid::UNIT_ID id = 0;
        std::int32_t cell = -1;
        const unit::object_t* object = nullptr;
        unit::unit_t* unit = nullptr;
        /// The map's pointer to the object; good while `unchanged`.
        const std::shared_ptr<unit::object_t>* owner = nullptr;
        /// The roster's slot of the unit, which outlives its place in the map.
        const std::weak_ptr<unit::unit_t>* weak = nullptr;
    };
    /// In the unit map's order, which is the order of ids.
    std::vector<noted_t> cells_;
    /// Every object of the unit map at the last fill, units or not.
    std::vector<std::pair<gameid::UNIT_ID, const unit::object_t*>> filled_from_;
    bool filled_ = false;
    const system_t::unit_map_t* filled_map_ = nullptr;
    std::uint64_t filled_stamp_ = 0;
};

} // namespace velmora::battle::turn
