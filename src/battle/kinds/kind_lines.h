#pragma once

#include "battle/resolve/cells.h"
#include "data/game_id.h"
#include "data/text/message.h"

#include <cstdint>
#include <string>

namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// What the movement and floor kinds share: the side bytes, the bound state, moving a unit and their log lines.
namespace velmora::battle::logic {

class kind_floor_t;

[[nodiscard]] std::uint32_t side_byte(const unit::unit_t& unit);
[[nodiscard]] std::uint32_t second_side_byte(const unit::unit_t& unit);
/// Holding another unit: it can neither walk nor dash, nor be swapped or pushed, while it keeps the hold.
[[nodiscard]] bool is_bound(const unit::unit_t& unit);
/// The unit's cell, its top-left corner.
[[nodiscard]] cell_t cell_of(const unit::unit_t& unit);
/// Writes all four corners of the unit's square at the cell.
void place_unit(unit::unit_t& unit, cell_t cell);
/// A step or push count from data, kept within the floor: no walk or push goes further than the floor is wide or
/// high, whatever a table says.
[[nodiscard]] std::int32_t clamp_to_floor(std::int64_t count, const floor_grid_t& grid);
/// The 8-way direction from the centre of one rectangle to the centre of the other; -1 when they coincide.
[[nodiscard]] std::int32_t direction_between(const cell_rect_t& from, const cell_rect_t& to);

/// A log line of the given kind into the order's suborders.
void log_line(act::action_t& order, std::int32_t kind, std::u16string text);
/// btText `id` with "<unit>" the unit's coloured name.
[[nodiscard]] bt_message_t unit_message(std::int32_t id, const unit::unit_t& unit);
/// The unit's condition icons and auras shown again, at the fourth time when `late`, else at the seventh.
void show_conditions(act::action_t& order, const unit::unit_t& unit, bool late);
/// The unit's actor turned and put on the cell at the fourth time, the view taken there first when `look`.
void show_dash(act::action_t& order, gameid::UNIT_ID id, std::int32_t dir, cell_t cell, bool look);

} // namespace velmora::battle::logic

namespace velmora::battle::act {
class subject_t;
}
namespace velmora::battle::logic {
/// The order's subject of the unit, or null.
[[nodiscard]] act::subject_t* find_subject(act::action_t& order, gameid::UNIT_ID id);
/// Moves the units that the unit holds after it moved, and writes every rectangle that changed into the order: into a
/// subject, into the user record, or into the user record's table of carried units.
void unit_moved(act::action_t& order, unit::unit_t& unit, const cell_rect_t& before);
/// Notes a unit's rectangle in the order's table of moved units: its first "before" counts.
void note_moved(act::action_t& order, gameid::UNIT_ID id, const cell_rect_t& before, const cell_rect_t& after);
} // namespace velmora::battle::logic
