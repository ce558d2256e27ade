#pragma once

#include "battle/ai/npc_floor.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// One-cell moves: the tests a step must pass, the step itself with the passives that send it astray, and the small
/// routines with which npcs choose among their neighbour cells.
namespace velmora::battle::ai {

/// A neighbour step: the direction (-1 stay), the top-left after it and its grid number (-1 off the floor).
struct step_record_t {
    std::int32_t direction = -1;
    std::int32_t x = 0;
    std::int32_t y = 0;
    grid_no_t cell = -1;
};
[[nodiscard]] step_record_t make_step_record(const logic::floor_grid_t& grid, cell_t from, std::int32_t direction);

/// Where the units that block the steps of one approach are noted, by the direction being tried.
struct blocked_record_t {
    std::int32_t direction = -1;
    std::map<std::int32_t, std::vector<unit_ptr_t>> blockers;
};

/// Distances between rectangles, taken between their nearest cells. A coordinate far off the floor (the "no cell"
/// value included) gives a distance far beyond any floor rather than one that wraps.
[[nodiscard]] std::int32_t manhattan(const cell_rect_t& a, const cell_rect_t& b);
[[nodiscard]] std::int32_t chebyshev(const cell_rect_t& a, const cell_rect_t& b);
/// Between the centres; NaN for a rectangle off the floor.
[[nodiscard]] float squared_centre_distance(const cell_rect_t& a, const cell_rect_t& b);
[[nodiscard]] cell_rect_t moved(const cell_rect_t& rect, std::int32_t direction);

/// Every cell of the rectangle exists and lets lines pass.
[[nodiscard]] bool rect_open(const logic::floor_grid_t& grid, const cell_rect_t& rect);
/// The unit's footprint at the rectangle: 1 blocks on everyone but companions, 0 for the player's side lets the
/// side's own units share cells, 2 tests the floor only, any other mode blocks on every unit. Blockers go to the
/// record under its direction.
[[nodiscard]] bool unit_fits(npc_floor_t& floor, const unit::unit_t& unit, std::int32_t mode, const cell_rect_t& rect,
                             blocked_record_t* blocked = nullptr);
/// One cell in the direction: the footprint fits there (mode 3 as given, else by the player's bit), and a diagonal
/// step does not cut a wall's corner.
[[nodiscard]] bool can_step_dir(npc_floor_t& floor, const unit::unit_t& unit, std::int32_t direction, std::int32_t mode,
                                blocked_record_t* blocked = nullptr);
/// A unit of the size may stand there: the cells are open and no other unit overlaps them.
[[nodiscard]] bool can_place_at(npc_floor_t& floor, cell_t position, gameid::UNIT_ID id, std::int32_t size);
/// The step test of a movement mode: mode 3 for forced moves (2), else 0.
[[nodiscard]] constexpr std::int32_t step_test_mode(std::int32_t movement_mode) {
    return movement_mode == 2 ? 3 : 0;
}

[[nodiscard]] bool in_room(const npc_floor_t& floor, const unit::unit_t& unit);
[[nodiscard]] bool holds_known_trap(const npc_floor_t& floor, const cell_rect_t& rect);

/// Moves the unit one cell, as asked or astray by confusion, stagger or a side-step, and shows it. Mode 2 moves are
/// forced and never stagger; avoid keeps a stagger off known traps and disables the side-step; keep_course skips
/// the confusion. A confused step may be lost: nothing moves, and it still counts as done.
bool step_unit(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode, bool avoid,
               std::int32_t direction, bool keep_course);

/// The eight neighbour steps, shuffled with the npc's movement engine.
[[nodiscard]] std::vector<step_record_t> shuffled_steps(npc_floor_t& floor, unit::unit_t& unit);
/// Tries the steps in order: the stay record answers -1, a step made 1, nothing 0.
std::int32_t try_steps(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode, bool avoid,
                       std::span<const step_record_t> steps, std::int32_t test_mode);
/// The same with the step test of the movement mode; whether anything came of it.
bool try_steps_mode(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                    std::span<const step_record_t> steps);

/// The best step toward the target rectangle: -1 when staying is best, 1 a step made, 0 none possible.
std::int32_t approach_rect(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                           bool no_stay, bool avoid, const cell_rect_t& target);
bool approach_cell(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode, bool no_stay,
                   bool avoid, cell_t target);

} // namespace velmora::battle::ai
