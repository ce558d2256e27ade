/*
 * Works out which floor cells a skill covers from where a unit stands, and how far a unit can
 * reach. Offsets relative to the unit are shifted onto the floor, and place_range_cells then
 * filters them by the flags of the range entry; the functions after it mostly choose the offset
 * list and hand it over. The filters run in a fixed order and each works on what the previous one
 * left. The last functions test objects and units against an owner's rectangle widened by a
 * margin.
 */
#include "battle/resolve/range_cells.h"

#include "data/config.h"
#include "data/tables/skill.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

namespace velmora::battle::logic {
namespace {

// The sum is done in 64 bits, so a result that does not fit a cell gives no cell instead of
// wrapping: x 2147483647 moved by 1 is empty.
std::optional<cell_t> moved(cell_t cell, cell_t by, std::int64_t times = 1) {
    const std::int64_t x = cell.x + by.x * times;
    const std::int64_t y = cell.y + by.y * times;
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    if (x < low || x > high || y < low || y > high) {
        return std::nullopt;
    }
    return cell_t{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

bool open_at(const floor_grid_t& floor, std::optional<cell_t> cell) {
    // A cell that fell outside the number range counts as closed.
    return cell && floor.is_open(*cell);
}

void add_linked_unit_cell(cell_list_t& cells, cell_t linked) {
    // The binary search needs this order, so the caller's original offset order is lost. A linked
    // cell already in the list is not added twice.
    std::ranges::sort(cells, cell_before);
    if (!std::ranges::binary_search(cells, linked, cell_before)) {
        cells.insert(std::ranges::lower_bound(cells, linked, cell_before), linked);
    }
}

/// Whether a cell of the list can be reached in a straight line: some open neighbour that is the user's own cell,
/// or that has an open cell behind it (with connected, a neighbour met earlier in the walk).
bool reaches(const floor_grid_t& floor, const cell_rect_t& rect, std::span<const cell_t> before, cell_t cell,
             bool connected) {
    for (const cell_t step : direction_steps) {
        const std::optional<cell_t> next = moved(cell, step);
        if (!open_at(floor, next)) {
            continue;
        }
        if (rect.contains(*next)) {
            return true;
        }
        // For cell (3, 0) and step (-1, 0), both (2, 0) and (1, 0) must be open, unless (2, 0)
        // already belongs to the user.
        if (!open_at(floor, moved(cell, step, 2))) {
            continue;
        }
        // The caller stops at the first failure, so the cells in before have all passed this test
        // themselves.
        if (!connected || std::ranges::find(before, *next) != before.end()) {
            return true;
        }
    }
    return false;
}

/// The cells joined to the rectangle through one another, in the order they were reached.
cell_list_t flood(const cell_list_t& cells, const cell_rect_t& rect, bool first_cell_rule) {
    // The unit's own cells seed the search but are not put in the result unless the list holds
    // them too.
    std::set<std::pair<std::int32_t, std::int32_t>> reached;
    for (const cell_t cell : rect_cells(rect)) {
        reached.insert({cell.x, cell.y});
    }
    cell_list_t result;
    cell_list_t rest = cells;
    // The unit's own cell at the front is accepted without having to touch a reached cell.
    if (first_cell_rule && !rest.empty() && rect.contains(rest.front())) {
        result.push_back(rest.front());
        reached.insert({rest.front().x, rest.front().y});
        rest.erase(rest.begin());
    }
    const auto touches = [&](cell_t cell) {
        return std::ranges::any_of(direction_steps, [&](cell_t step) {
            const std::optional<cell_t> next = moved(cell, step);
            return next && reached.contains({next->x, next->y});
        });
    };
    // A cell may be joined through one that stands later in the list, so passes repeat until one
    // adds nothing. From (0, 0) with the list (2, 0), (1, 0), the first pass takes (1, 0) and the
    // second (2, 0).
    bool moved_any = true;
    while (moved_any) {
        moved_any = false;
        for (auto it = rest.begin(); it != rest.end();) {
            if (touches(*it)) {
                reached.insert({it->x, it->y});
                result.push_back(*it);
                it = rest.erase(it);
                moved_any = true;
            } else {
                ++it;
            }
        }
    }
    return result;
}

/// Scanning the rows from the top, each row's first room cell from the left; the last row decides.
std::int32_t room_of_rect(const floor_grid_t& floor, const cell_rect_t& rect) {
    std::int32_t room = 0;
    for (std::int64_t y = rect.top; y < rect.bottom; ++y) {
        // The reset drops the result of the row above: if the upper row finds room 3 and the last
        // row finds none, the answer is 0.
        room = 0;
        for (std::int64_t x = rect.left; x < rect.right; ++x) {
            const std::int32_t here = floor.at(cell_t{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}).room;
            if (here >= 1) {
                room = here;
                break;
            }
        }
    }
    return room;
}

bool skill_has(const info::skillinf_t* skill, info::skill_flag_t flag) {
    return skill && skill->has(flag);
}

} // namespace

std::int64_t corner_distance(cell_t cell, const cell_rect_t& rect) {
    const auto chebyshev = [cell](std::int64_t x, std::int64_t y) {
        return std::max(std::llabs(cell.x - x), std::llabs(cell.y - y));
    };
    // Right and bottom are exclusive, hence the minus one. Distance is taken to the four corners
    // alone: for a rectangle from 0 to 5 on both axes, cell (2, -1) gives 2 although it touches
    // the top side.
    const std::int64_t right = std::int64_t{rect.right} - 1;
    const std::int64_t bottom = std::int64_t{rect.bottom} - 1;
    return std::min({chebyshev(rect.left, rect.top), chebyshev(right, rect.top), chebyshev(rect.left, bottom),
                     chebyshev(right, bottom)});
}

cell_list_t place_range_cells(std::span<const cell_t> offsets, const rangeinf_t* entry, const floor_grid_t& floor,
                              const cell_rect_t& rect, bool link_flag, std::optional<cell_t> linked_cell) {
    cell_list_t cells;
    cells.reserve(offsets.size() + 1);
    for (const cell_t offset : offsets) {
        if (const std::optional<cell_t> cell = moved(rect.origin(), offset)) {
            cells.push_back(*cell);
        }
    }
    // The linked cell joins before the filters, so it is subject to them like the others.
    if (link_flag && linked_cell) {
        add_linked_unit_cell(cells, *linked_cell);
    }
    const std::uint32_t flags = entry ? entry->flags : 0;
    // Without open_only or line_reach the list is returned as placed, and the adjacent_solid,
    // same_room and connected flags have no effect. A null entry ends here as well.
    if ((flags & (range_flag::open_only | range_flag::line_reach)) == 0) {
        return cells;
    }
    const math::vec2_t centre = cell_rect_center(rect);

    cell_list_t aside;
    // Solid cells beside the unit are taken out first so that the next test cannot drop them. They
    // return before the room and connection filters, which do apply to them.
    if ((flags & range_flag::adjacent_solid) != 0) {
        const auto next_to_wall = [&](cell_t cell) {
            return corner_distance(cell, rect) <= 1 && cell_is_solid(floor, cell);
        };
        std::ranges::copy_if(cells, std::back_inserter(aside), next_to_wall);
        std::erase_if(cells, next_to_wall);
    }

    if ((flags & range_flag::line_reach) != 0) {
        const bool connected = (flags & range_flag::connected) != 0;
        // Nearest first matters twice: connected looks for neighbours among earlier cells, and the
        // first failure cuts off everything farther away.
        sort_by_distance(cells, centre);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (reaches(floor, rect, std::span(cells).first(i), cells[i], connected)) {
                continue;
            }
            // If cell 3 fails, cells 0 to 2 stay. If cell 0 fails, nothing stays, except the
            // unit's own cell when both the connected and link flags are set.
            const bool keep_first = connected && i == 0 && rect.contains(cells[0]) && link_flag;
            cells.resize(keep_first ? 1 : i);
            break;
        }
    } else {
        std::erase_if(cells, [&](cell_t cell) { return !floor.is_open(cell); });
    }

    if (!aside.empty()) {
        cells.insert(cells.end(), aside.begin(), aside.end());
        sort_cells(cells);
        sort_by_distance(cells, centre);
    }

    if ((flags & range_flag::same_room) != 0) {
        if (const std::int32_t room = room_of_rect(floor, rect); room >= 1) {
            std::erase_if(cells, [&](cell_t cell) { return floor.at(cell).room != room; });
        } else {
            // With no room found under the unit, cells joined to it through one another are kept
            // instead.
            cells = flood(cells, rect, false);
            sort_cells(cells);
        }
    }
    if ((flags & range_flag::connected) != 0) {
        const bool first_cell_rule = link_flag;
        // This runs on what the room filter left, so a cell removed there can no longer serve as a
        // bridge.
        cells = flood(cells, rect, first_cell_rule);
        sort_cells(cells);
    }
    return cells;
}

cell_list_t place_range_cells(std::span<const cell_t> offsets, const rangeinf_t* entry, const floor_grid_t& floor,
                              const body_t& unit, bool include_link) {
    // Leaving out the link withholds just the linked cell; the state still decides how the unit's
    // own cell at the front is treated.
    const bool link_flag = unit.link_state == -1;
    return place_range_cells(offsets, entry, floor, unit.rect, link_flag,
                             include_link ? unit.linked_cell : std::nullopt);
}

std::int32_t range_list_kind(const body_t& unit, const info::skillinf_t* skill) {
    if (!skill) {
        return range_list::all;
    }
    // A skill with both range flags gets all cells, because this one is asked first. The unit's
    // side bits matter only when neither is set.
    if (skill_has(skill, info::skill_flag_t::range_of_all_cells)) {
        return range_list::all;
    }
    if (skill_has(skill, info::skill_flag_t::range_of_straight_lines)) {
        return range_list::straight;
    }
    return (unit.side_a() & 1) != 0 || (unit.side_b() & 2) != 0 ? range_list::all : range_list::straight;
}

cell_list_t range_cells_of(const body_t& unit, const floor_grid_t& floor) {
    const std::int32_t kind = range_list_kind(unit, unit.attack_skill);
    // The offsets come from the unit's own query, while the attack skill merely selects which
    // directions are listed.
    const rangeinf_t* entry = range_offsets(unit.query, unit.width());
    return place_range_cells(all_direction_offsets(entry, kind), entry, floor, unit, true);
}

cell_list_t range_cells_in_direction(const range_query_t& query, const body_t& unit, const floor_grid_t& floor,
                                     std::int32_t kind, std::int32_t direction, bool include_link) {
    // The query is separate from the unit, so a range other than the unit's own can be placed from
    // its position.
    const rangeinf_t* entry = range_offsets(query, unit.width());
    return place_range_cells(sorted_direction_offsets(entry, kind, direction), entry, floor, unit, include_link);
}

cell_list_t unit_range_cells_in_direction(const body_t& unit, const floor_grid_t& floor, std::int32_t direction) {
    return range_cells_in_direction(unit.query, unit, floor, range_list_kind(unit, unit.attack_skill), direction, true);
}

std::int32_t unit_reach_radius(std::span<const std::int32_t> skill_ids, const reach_unit_t& unit) {
    // Wide sight settles the answer before any skill is read, and extra reach is not added to it.
    if (unit.wide_sight) {
        return config_int_or(185, 20);
    }
    const std::int32_t base = config_int_or(183, 10);
    constexpr std::int32_t skipped_range = 587202559;
    const auto whole_floor = [](std::int32_t id) {
        return id == 570425584 || (id >= 570425589 && id <= 570425594) || id == 570425596 || id == 570425597;
    };
    // Just the type is filled in, for the side tests here and in range_list_kind.
    body_t asker;
    asker.type = unit.type;
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    for (const std::int32_t skill_id : skill_ids) {
        const info::skillinf_t* skill = info::skillinf_lookup(skill_id);
        if (!skill) {
            continue;
        }
        if (asker.side_b() != 0 && !skill->has(info::skill_flag_t::aims_at_foes)) {
            continue;
        }
        if (skill->range_id == skipped_range) {
            continue;
        }
        if (whole_floor(skill->range_id)) {
            // One such skill decides the result: ranges gathered so far are dropped and extra
            // reach is not added.
            return base;
        }
        // A range shared by several skills is measured once, with the list kind of the first skill
        // that has it.
        if (std::ranges::find(ranges, skill->range_id, &std::pair<std::int32_t, std::int32_t>::first) == ranges.end()) {
            ranges.emplace_back(skill->range_id, range_list_kind(asker, skill));
        }
    }
    std::int64_t radius = config_int_or(182, 3);
    for (const auto& [id, kind] : ranges) {
        const rangeinf_t* entry = range_offsets({.id = id}, unit.size);
        for (const cell_t offset : all_direction_offsets(entry, kind)) {
            // The larger axis counts: from a radius of 3, offsets (2, -5) and (4, 1) give 5.
            // Widening before abs matters because the smallest 32-bit value has no positive
            // counterpart.
            radius = std::max({radius, std::int64_t{std::abs(std::int64_t{offset.x})},
                               std::int64_t{std::abs(std::int64_t{offset.y})}});
        }
    }
    if (unit.extra_reach) {
        radius += config_int_or(184, 2);
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(radius, 0, std::numeric_limits<std::int32_t>::max()));
}

bool object_in_reach(const cell_rect_t& owner, const std::optional<cell_rect_t>& object_area, cell_t object_point,
                     std::int32_t margin) {
    const cell_rect_t wide = widened(owner, margin);
    // When the object has an area, its point is ignored.
    if (object_area) {
        return rect_overlaps(*object_area, wide);
    }
    return wide.contains(object_point);
}

bool unit_rect_in_reach(const cell_rect_t& owner, const body_t& unit, std::int32_t margin, bool use_link) {
    // A missing linked rectangle falls back to the unit's own.
    const cell_rect_t& rect = use_link && unit.linked_rect ? *unit.linked_rect : unit.rect;
    return rect_overlaps(rect, widened(owner, margin));
}

bool rect_in_reach(const cell_rect_t& owner, const body_t& unit, const floor_grid_t& floor, std::int32_t room,
                   std::int32_t margin, bool ignore_room) {
    // With a room given, distance and margin play no part: the unit's top-left cell must lie in
    // that room. Room -1 selects the distance test below.
    if (!ignore_room && room != -1) {
        return floor.at(unit.top_left()).room == room;
    }
    return rect_overlaps(unit.rect, widened(owner, margin));
}

} // namespace velmora::battle::logic
