#pragma once

#include "battle/resolve/body.h"
#include "battle/resolve/cells.h"
#include "battle/resolve/range_table.h"

#include <cstdint>
#include <optional>
#include <span>

/// A range entry laid on the floor around a user, with the cells that its flags exclude taken out: closed cells,
/// cells a straight reach cannot get to, other rooms and cells cut off from the user.
namespace velmora::battle::logic {

/// The distance of a cell from a rectangle: king moves to the nearest of its corner cells.
[[nodiscard]] std::int64_t corner_distance(cell_t cell, const cell_rect_t& rect);

/// The offsets around the rectangle's top-left cell, filtered by the entry's flags; a null entry filters nothing.
/// The linked cell, when given, joins the list. Offsets that would leave the 32-bit range are dropped.
[[nodiscard]] cell_list_t place_range_cells(std::span<const cell_t> offsets, const rangeinf_t* entry,
                                            const floor_grid_t& floor, const cell_rect_t& rect, bool link_flag,
                                            std::optional<cell_t> linked_cell);
/// The unit's placement: its rectangle, its link state, its linked cell when include_link.
[[nodiscard]] cell_list_t place_range_cells(std::span<const cell_t> offsets, const rangeinf_t* entry,
                                            const floor_grid_t& floor, const body_t& unit, bool include_link);

/// Which list kind a unit uses for a skill's range: the skill says, else all cells for the player's side and for
/// enemies of the second kind, straight lines for the rest.
[[nodiscard]] std::int32_t range_list_kind(const body_t& unit, const info::skillinf_t* skill);
/// The unit's own range in every direction at once.
[[nodiscard]] cell_list_t range_cells_of(const body_t& unit, const floor_grid_t& floor);
[[nodiscard]] cell_list_t range_cells_in_direction(const range_query_t& query, const body_t& unit,
                                                   const floor_grid_t& floor, std::int32_t kind, std::int32_t direction,
                                                   bool include_link);
[[nodiscard]] cell_list_t unit_range_cells_in_direction(const body_t& unit, const floor_grid_t& floor,
                                                        std::int32_t direction);

/// The skill ids of a unit, and how far they reach at most in cells.
struct reach_unit_t {
    std::uint32_t type = 0;
    /// The record's flag for units that see the whole floor.
    bool wide_sight = false;
    /// The record's flag for a longer reach.
    bool extra_reach = false;
    std::int32_t size = 1;
};
[[nodiscard]] std::int32_t unit_reach_radius(std::span<const std::int32_t> skill_ids, const reach_unit_t& unit);

/// Rectangle reach: the owner's rectangle widened by the margin (below 0 counts as 0) against another.
[[nodiscard]] bool object_in_reach(const cell_rect_t& owner, const std::optional<cell_rect_t>& object_area,
                                   cell_t object_point, std::int32_t margin);
[[nodiscard]] bool unit_rect_in_reach(const cell_rect_t& owner, const body_t& unit, std::int32_t margin, bool use_link);
/// With a room and ignore_room false, whether the unit's top-left cell lies in that room.
[[nodiscard]] bool rect_in_reach(const cell_rect_t& owner, const body_t& unit, const floor_grid_t& floor,
                                 std::int32_t room, std::int32_t margin, bool ignore_room);

} // namespace velmora::battle::logic
