/*
 * Decides which units a user may target and whether its range reaches them. can_target weighs
 * sides and the unit's state against a target mode; rect_meets_cells weighs the unit's rectangle
 * against a list of cells, with straight_reach as an optional line test. That list must be sorted:
 * functions that build their own range sort it first, while target_in_area, units_in_area,
 * find_unit_for and unit_at_cell rely on their caller. Searches follow the order of scene.units()
 * and return pointers into it.
 */
#include "battle/resolve/targets.h"

#include "battle/resolve/range_cells.h"
#include "data/tables/skill.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::battle::logic {
namespace {

// Index 8 of flags.bytes: byte 0x54 counted from 0x4c.
constexpr std::size_t target_byte = 0x54 - 0x4c;

/// Searches need a list sorted by rows; range cells may come nearest first.
cell_list_t sorted(cell_list_t cells) {
    sort_cells(cells);
    return cells;
}

/// Every cell between the two, one step at a time from `from`, open.
bool open_between(const floor_grid_t& floor, cell_t from, math::vec2_t towards, std::int64_t steps) {
    const cell_t step = direction_step(direction_of(towards));
    // Both end cells are left out: 3 steps test the cells 1 and 2 steps away, and 1 step tests
    // none. The sums are 64-bit and checked before narrowing, since a coordinate past the int32
    // limits would otherwise become a different cell.
    for (std::int64_t i = 1; i < steps; ++i) {
        const std::int64_t x = from.x + i * step.x;
        const std::int64_t y = from.y + i * step.y;
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX ||
            !floor.is_open(cell_t{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)})) {
            return false;
        }
    }
    return true;
}

math::vec2_t centre_difference(const cell_rect_t& to, const cell_rect_t& from) {
    const math::vec2_t a = cell_rect_center(to);
    const math::vec2_t b = cell_rect_center(from);
    return {a.x - b.x, a.y - b.y};
}

bool straight_reach(const floor_grid_t& floor, const cell_rect_t& u, const cell_rect_t& r) {
    const std::int64_t dx = std::llabs(std::int64_t{r.left} - u.left);
    const std::int64_t dy = std::llabs(std::int64_t{r.top} - u.top);
    if (cell_passable(floor, u.origin())) {
        // Here the target must cover all the user's columns or rows, or touch it; the cells
        // between are then not looked at.
        if ((r.left <= u.left && u.right <= r.right) || (r.top <= u.top && u.bottom <= r.bottom) ||
            rects_adjacent(u, r)) {
            return true;
        }
        // What remains is an exact diagonal between the top left corners. From (2,3) to (5,6) both
        // distances are 3, so the two cells between must be open; to (5,7) they are 3 and 4, and
        // the reach fails.
        if (dx != dy) {
            return false;
        }
        return dx <= 1 || open_between(floor, u.origin(), centre_difference(r, u), dx);
    }
    // With the user's origin impassable the roles are swapped: the user must cover the target's
    // columns or rows, and a diagonal is walked from the target. If neither origin is passable the
    // reach holds at once.
    if (!cell_passable(floor, r.origin()) || (u.left <= r.left && r.right <= u.right) ||
        (u.top <= r.top && r.bottom <= u.bottom) || rects_adjacent(u, r)) {
        return true;
    }
    if (dx != dy) {
        return false;
    }
    return dx <= 1 || open_between(floor, r.origin(), centre_difference(u, r), dx);
}

bool margin_holds(const body_t& user, const body_t& unit, std::optional<std::int32_t> margin, bool use_link) {
    return !margin || unit_rect_in_reach(user.rect, unit, *margin, use_link);
}

} // namespace

// Yields 0 to 3, so friends_or_fixed and the modes above it never come from a skill. A byte of
// 0x25 gives 2, foes_or_fixed.
std::int32_t skill_target_mode(const info::skillinf_t& skill) {
    return (skill.flags.bytes[target_byte] >> 4) & 3;
}

bool skill_line_check(const info::skillinf_t& skill) {
    return skill.has(info::skill_flag_t::line_check);
}

// Not the reverse of opposite_sides: a body with neither side set passes neither test, and one
// with both set passes both against any body that has a side.
bool same_side(const body_t& a, const body_t& b) {
    return (a.side_a() != 0 && b.side_a() != 0) || (a.side_b() != 0 && b.side_b() != 0);
}

bool opposite_sides(const body_t& a, const body_t& b) {
    return (a.side_a() != 0 && b.side_b() != 0) || (a.side_b() != 0 && b.side_a() != 0);
}

// fixed is a parameter because can_target may raise it for a unit out of play. foes_not_fixed
// reads the unit's own flag instead, so the as_fixed treatment shuts such a unit out of foes but
// not out of foes_not_fixed.
bool side_test(const body_t& user, const body_t& target, std::int32_t mode, bool fixed) {
    switch (mode) {
    case target_mode::friends: return same_side(user, target) && !fixed && !target.restrained;
    case target_mode::foes_or_fixed: return opposite_sides(user, target) || fixed;
    case target_mode::anyone: return true;
    case target_mode::friends_or_fixed: return same_side(user, target) || fixed;
    case target_mode::foes: return opposite_sides(user, target) && !fixed;
    case target_mode::living: return !fixed;
    case target_mode::fixed_only: return fixed;
    case target_mode::foes_not_fixed: return opposite_sides(user, target) && !target.fixed;
    default: return false;
    }
}

bool can_target(const battle_scene_t& scene, const body_t& user, const body_t& target, std::int32_t mode) {
    if (!target.out_of_play) {
        return side_test(user, target, mode, target.fixed);
    }
    const treatment_state_t treatment = scene.treatment();
    // A unit out of play must still pass the side test. as_fixed makes it count as fixed, which
    // opens foes_or_fixed and closes foes; on_cells also wants one of the treatment's cells inside
    // its rectangle.
    if (treatment.kind == treatment_kind::never ||
        !side_test(user, target, mode, target.fixed || treatment.kind == treatment_kind::as_fixed)) {
        return false;
    }
    if (treatment.kind == treatment_kind::on_cells) {
        return std::ranges::any_of(
            treatment.cells, [&](grid_no_t number) { return target.rect.contains(scene.floor().cell_of(number)); });
    }
    return true;
}

bool rect_meets_cells(const floor_grid_t& floor, const body_t& user, const cell_rect_t& rect, bool line,
                      std::span<const cell_t> cells) {
    if (cells.empty()) {
        return false;
    }
    // right and bottom are exclusive. The line test compares whole rectangles, not the cell found,
    // so the first match settles the answer.
    for (std::int64_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int64_t x = rect.left; x < rect.right; ++x) {
            if (sorted_contains(cells, cell_t{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)})) {
                return !line || straight_reach(floor, user.rect, rect);
            }
        }
    }
    return false;
}

bool target_in_area(const battle_scene_t& scene, const body_t& user, const body_t& target, std::int32_t mode, bool line,
                    std::span<const cell_t> cells) {
    return can_target(scene, user, target, mode) && rect_meets_cells(scene.floor(), user, target.rect, line, cells);
}

bool target_in_range(const battle_scene_t& scene, const body_t& user, const body_t& target, std::int32_t mode,
                     bool line, std::int32_t kind, const rangeinf_t* entry) {
    // Asked first so that range cells are built only for a unit that may be targeted.
    if (!can_target(scene, user, target, mode)) {
        return false;
    }
    const cell_list_t cells =
        sorted(place_range_cells(sorted_direction_offsets(entry, kind, user.dir), entry, scene.floor(), user, true));
    return rect_meets_cells(scene.floor(), user, target.rect, line, cells);
}

bool unit_targets_unit(const battle_scene_t& scene, const body_t& user, const body_t& target,
                       const info::skillinf_t& skill, std::int32_t direction) {
    // The skill supplies just the mode and the line test; the cells come from the user's range.
    // The sorted temporary lives until the call returns, which is as long as the span needs it.
    return target_in_area(scene, user, target, skill_target_mode(skill), skill_line_check(skill),
                          sorted(unit_range_cells_in_direction(user, scene.floor(), direction)));
}

bool unit_reaches_unit(const battle_scene_t& scene, const body_t& user, const body_t& target) {
    return target_in_area(scene, user, target, target_mode::foes_or_fixed, true,
                          sorted(range_cells_of(user, scene.floor())));
}

bool skill_reaches_unit(const battle_scene_t& scene, const body_t& user, const body_t& target,
                        const info::skillinf_t& skill) {
    return target_in_area(scene, user, target, skill_target_mode(skill), skill_line_check(skill),
                          sorted(range_cells_of(user, scene.floor())));
}

std::vector<const body_t*> units_in_area(const battle_scene_t& scene, const area_context_t& context,
                                         std::span<const cell_t> cells, bool force) {
    std::vector<const body_t*> found;
    if (!context.user) {
        return found;
    }
    const body_t& user = *context.user;
    const std::int32_t raw = context.skill ? skill_target_mode(*context.skill) : target_mode::none;
    // Mode none is not widened, so without a skill, or with one of that mode, nothing is found
    // even with force.
    const std::int32_t mode = (force || context.indiscriminate) && raw != target_mode::none ? target_mode::anyone : raw;
    // Widening foes_or_fixed to anyone would let the user be found in its own area, so an
    // indiscriminate user is left out. With force alone it stays in.
    const bool without_user = context.indiscriminate && raw == target_mode::foes_or_fixed;
    const std::span<const body_t> units = scene.units();
    found.reserve(units.size());
    for (const body_t& unit : units) {
        if (without_user && unit.id == user.id) {
            continue;
        }
        // Unlike find_unit_for, this also asks is_alive().
        if (unit.is_alive() && can_target(scene, user, unit, mode) &&
            rect_meets_cells(scene.floor(), user, unit.rect, context.line_check, cells)) {
            found.push_back(&unit);
        }
    }
    return found;
}

const body_t* find_unit_for(const battle_scene_t& scene, const body_t& user, std::int32_t mode, bool line,
                            std::span<const cell_t> cells, std::optional<std::int32_t> margin, bool use_link) {
    for (const body_t& unit : scene.units()) {
        if (can_target(scene, user, unit, mode) && rect_meets_cells(scene.floor(), user, unit.rect, line, cells) &&
            margin_holds(user, unit, margin, use_link)) {
            return &unit;
        }
    }
    return nullptr;
}

const body_t* first_foe_in_reach(const battle_scene_t& scene, const body_t& unit) {
    // The foes mode refuses fixed units, which any_unit_in_reach accepts.
    return find_unit_for(scene, unit, target_mode::foes, true, sorted(range_cells_of(unit, scene.floor())),
                         std::nullopt, false);
}

bool any_unit_in_reach(const battle_scene_t& scene, const body_t& unit) {
    // The range depends only on the asking unit, so one sorted list serves the whole search.
    const cell_list_t cells = sorted(range_cells_of(unit, scene.floor()));
    return std::ranges::any_of(scene.units(), [&](const body_t& other) {
        return other.id != unit.id && target_in_area(scene, unit, other, target_mode::foes_or_fixed, true, cells);
    });
}

const body_t* first_foe_in_range(const battle_scene_t& scene, const body_t& unit, std::optional<std::int32_t> margin) {
    return find_unit_for(scene, unit, target_mode::foes_not_fixed, true, sorted(range_cells_of(unit, scene.floor())),
                         margin, unit.link_state == -1);
}

const body_t* first_target_in_direction(const battle_scene_t& scene, const body_t& unit, std::int32_t mode,
                                        std::int32_t direction, std::optional<std::int32_t> margin) {
    return find_unit_for(scene, unit, mode, true, sorted(unit_range_cells_in_direction(unit, scene.floor(), direction)),
                         margin, unit.link_state == -1);
}

namespace {

// A unit that fails the cell, passes or margin test only moves the search on, so a later unit
// holding the same cell can still be returned.
template <class Passes>
const body_t* unit_holding(const battle_scene_t& scene, const body_t& user, cell_t cell,
                           std::optional<std::int32_t> margin, std::int32_t link_mode, const Passes& passes) {
    for (const body_t& unit : scene.units()) {
        // The link rectangle serves only to pick the unit; the margin and both callers' tests go
        // on using unit.rect.
        const cell_rect_t& test =
            link_mode == 1 && unit.link_state == 1 && unit.link_rect ? *unit.link_rect : unit.rect;
        if (!test.contains(cell) || !passes(unit)) {
            continue;
        }
        if (margin && !rect_overlaps(unit.rect, widened(user.rect, *margin))) {
            continue;
        }
        return &unit;
    }
    return nullptr;
}

} // namespace

const body_t* unit_at_cell(const battle_scene_t& scene, const body_t& user, cell_t cell, std::span<const cell_t> cells,
                           std::optional<std::int32_t> margin, std::int32_t link_mode) {
    return unit_holding(scene, user, cell, margin, link_mode, [&](const body_t& unit) {
        return can_target(scene, user, unit, target_mode::foes_or_fixed) &&
               rect_meets_cells(scene.floor(), user, unit.rect, true, cells);
    });
}

const body_t* unit_at_cell_in_range(const battle_scene_t& scene, const body_t& user, cell_t cell, bool line,
                                    const rangeinf_t* entry, std::optional<std::int32_t> margin,
                                    std::int32_t link_mode) {
    // The range cells are built anew for each unit tested, but unit_holding asks only about units
    // that hold the cell.
    return unit_holding(scene, user, cell, margin, link_mode, [&](const body_t& unit) {
        return target_in_range(scene, user, unit, target_mode::foes_or_fixed, line, range_list::all, entry);
    });
}

void push_unit_cells(const floor_grid_t& floor, bool all, std::deque<grid_no_t>& out, const body_t& unit) {
    if (!all && !unit.out_of_play) {
        return;
    }
    // Cells go behind what out already holds, so several units can be gathered in one queue.
    for (const cell_t cell : rect_cells(unit.rect)) {
        out.push_back(floor.grid_no(cell));
    }
}

} // namespace velmora::battle::logic
