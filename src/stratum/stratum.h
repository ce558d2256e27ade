#pragma once

#include "data/tables/field.h"
#include "platform/math/geometry.h"
#include "platform/os/byte_io.h"
#include "stratum/cell.h"
#include "stratum/layout.h"
#include "stratum/rogue_map.h"
#include "stratum/routes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::draw {
class container_t;
}
namespace velmora::advancer {
class container_t;
}

namespace velmora::stratum {

class overlays_t;

/// The current floor: its map record, what is derived from it when it is built, and what the player knows of it.
///
/// Building it sets the process-wide grid size (foundation/util/grid.h), which every cell query of the battle reads.
class stratum_t {
public:
    /// Builds the floor from the layout source; what the source throws passes on.
    stratum_t(draw::container_t* draws, advancer::container_t* advancers, const layout_source_t& source);
    ~stratum_t();
    stratum_t(const stratum_t&) = delete;
    stratum_t& operator=(const stratum_t&) = delete;

    [[nodiscard]] ROGUE::CRogueMap& map() { return *map_; }
    [[nodiscard]] const ROGUE::CRogueMap& map() const { return *map_; }
    [[nodiscard]] std::int32_t width() const { return width_; }
    [[nodiscard]] std::int32_t height() const { return height_; }
    [[nodiscard]] std::int32_t cell_count() const { return cell_count_; }
    [[nodiscard]] std::int32_t room_count() const { return static_cast<std::int32_t>(room_bounds_.size()); }

    /// The cell at a position; outside_cell outside the grid.
    [[nodiscard]] const floor_cell_t& cell(math::point_t position) const;
    [[nodiscard]] const floor_cell_t& cell(grid_no number) const;
    /// The room index of a cell number, -1 for walls, passages and numbers that are no cell.
    [[nodiscard]] std::int32_t room_of(grid_no number) const;
    /// The same for a position.
    [[nodiscard]] std::int32_t floor_cell_index(math::point_t position) const;
    /// {x0, y0, x1, y1} with x1 and y1 outside; zeros for an index that is no room, or a room without cells.
    [[nodiscard]] math::rect_t room_bounds(std::int32_t room) const;
    /// Ascending; the shared empty list for an index that is no room.
    [[nodiscard]] const std::vector<grid_no>& room_exits(std::int32_t room) const;

    [[nodiscard]] std::vector<grid_no> route(grid_no start, grid_no goal, const std::vector<grid_no>& avoid) const {
        return routes_.route(start, goal, avoid);
    }
    [[nodiscard]] const route_map_t& routes() const { return routes_; }

    /// The blocks' picture and the grid, one character a cell, while the debug output is on.
    void dump();
    [[nodiscard]] std::vector<std::string> dump_lines();

    // What the player knows. Each change marks the map for the next save.
    void visit_cell(math::point_t position, std::int32_t radius);
    void visit_cells(const std::vector<grid_no>& numbers);
    void enter_room(std::int32_t room);
    void forget_map();
    void reveal_floor_map();
    /// Takes back what a reveal showed: no cell counts as revealed any more.
    void hide_floor_map();
    [[nodiscard]] std::int32_t current_room() const { return current_room_; }
    [[nodiscard]] bool map_changed() const { return map_changed_; }

    /// The saved map record with the knowledge, made anew when the map has changed.
    [[nodiscard]] const os::bytes_t& save_map();
    /// Applies a saved map record. One that does not fit this floor is refused with a log line, and the floor stays
    /// as it was built.
    bool restore_map(os::byte_view_t bytes);

    /// The field record of the loaded field; zeros until then.
    [[nodiscard]] const fieldinf_t& field() const { return field_; }
    void set_field(const fieldinf_t& field) { field_ = field; }

    /// The grid overlays of this floor.
    [[nodiscard]] overlays_t& overlays();

    [[nodiscard]] draw::container_t* draws() const { return draws_; }
    [[nodiscard]] advancer::container_t* advancers() const { return advancers_; }

private:
    /// Whether marking the rectangle seen changes a cell.
    [[nodiscard]] bool would_see(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const;

    std::unique_ptr<ROGUE::CRogueMap> map_;
    fieldinf_t field_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t cell_count_ = 0;
    std::vector<math::rect_t> room_bounds_;
    std::vector<std::vector<grid_no>> room_exits_;
    route_map_t routes_;
    std::int32_t current_room_ = -1;
    bool map_changed_ = true;
    os::bytes_t map_blob_;
    draw::container_t* draws_;
    advancer::container_t* advancers_;
    std::unique_ptr<overlays_t> overlays_;
};

/// Writes the map record as a save keeps it under "radar".
[[nodiscard]] os::bytes_t write_map_record(const ROGUE::CRogueMap& map);

/// Keeps the floor of a battle, if there is one: its own, or in a pointer that the battle keeps.
class stratum_holder_t {
public:
    stratum_holder_t() : slot_(&own_) {}
    explicit stratum_holder_t(std::shared_ptr<stratum_t>& slot) : slot_(&slot) {}
    stratum_holder_t(const stratum_holder_t&) = delete;
    stratum_holder_t& operator=(const stratum_holder_t&) = delete;

    /// False, and nothing changes, when a floor exists already. False, and no floor, when the source throws.
    bool build(draw::container_t* draws, advancer::container_t* advancers, const layout_source_t& source);
    /// The floor of a mode (layout_mode) and a room row id. The size of a plain room, without its margins, goes to
    /// `size` before the floor is built; 0, 0 for the generator.
    bool CreateRogueMap(const floor_seed_t& seed, draw::container_t* draws, advancer::container_t* advancers,
                        std::int32_t mode, std::uint32_t id, math::extent_t* size = nullptr);
    void release() { slot_->reset(); }

    [[nodiscard]] stratum_t* floor() const { return slot_->get(); }
    [[nodiscard]] const std::shared_ptr<stratum_t>& shared() const { return *slot_; }

private:
    std::shared_ptr<stratum_t> own_;
    std::shared_ptr<stratum_t>* slot_;
};

} // namespace velmora::stratum
