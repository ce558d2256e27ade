/*
 * Plans where the player's companions stand and then carries the plan out. Planning works on the
 * live units: companions are taken off the grid and set down one by one, so that later ones see
 * the cells taken by earlier ones; the result is copied into the plan and everyone is put back.
 * The before-hook fills the plan, apply moves the targets found in it, and the after-hook marks
 * the controllers and the dungeon data, so the three must run in that order on one action. The
 * formation in the dungeon data outlives the action and links a gathering with a later return.
 */
#include "battle/kinds/valet_formation.h"

#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/turn/free_cells.h"
#include "battle/turn/picks.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t gathering_area = 0x220000f0;
constexpr std::int32_t spiral_steps = 99;
constexpr std::int32_t ring_limit = 7;
// Turns from the player's facing, in eighths, in the order a blocked companion tries them. All
// eight neighbours occur once; the order matters only between cells equally far from the player,
// where the earlier one wins.
constexpr std::array<std::int32_t, 8> pending_turns{0, 6, 2, 5, 3, 7, 1, 4};
// Stands for "off the grid": a unit put here covers no floor cell, so it blocks nobody while the
// others are placed.
constexpr cell_t lifted_cell{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};

std::int32_t manhattan(cell_t a, cell_t b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// Brings an angle into the range above -pi up to and including pi, so -pi itself becomes pi.
// Differences of two angles need this before their size or sign is compared.
double wrap_angle(double angle) {
    constexpr double pi = std::numbers::pi;
    while (angle <= -pi) {
        angle += 2 * pi;
    }
    while (angle > pi) {
        angle -= 2 * pi;
    }
    return angle;
}

// The added quarter turn has no effect on the order by itself: the reference angle in
// plan_valet_positions carries the same one, and it cancels when the two are subtracted.
double angle_from(cell_t centre, cell_t cell) {
    return std::atan2(static_cast<double>(cell.y - centre.y), static_cast<double>(cell.x - centre.x)) +
           std::numbers::pi / 2;
}

// One companion during planning. The facing and cell are those it had at the start and are what
// restore puts back. A bound companion is never lifted; a lifted one still waits for a cell; only
// a placed one gets an entry in the plan.
struct companion_t {
    std::shared_ptr<unit::unit_t> unit;
    std::int32_t facing = 0;
    cell_t cell;
    bool lifted = false;
    bool bound = false;
    bool placed = false;
};

/// The planning: companions are lifted off the grid and put down on free cells one after another.
class planner_t {
public:
    planner_t(kind_floor_t& floor, const unit::unit_t& player) : floor_(floor), player_(player) {}

    bool free_floor(cell_t cell) {
        const floor_grid_t& grid = floor_.grid();
        // The grid number is tested first because a cell outside the grid must not reach at().
        if (grid.grid_no(cell) < 0 || grid.at(cell).kind == floor_cell_view_t::solid_kind) {
            return false;
        }
        // The units are read afresh on each call, so every lift and put made so far counts. This
        // is what keeps two companions off the same cell.
        const auto units = floor_.units();
        return std::ranges::none_of(units, [cell](const auto& unit) { return unit->rect.contains(cell); });
    }
    static void lift(companion_t& c) {
        place_unit(*c.unit, lifted_cell);
        c.lifted = true;
    }
    static void put(companion_t& c, cell_t cell, std::int32_t facing) {
        place_unit(*c.unit, cell);
        c.unit->dir = facing;
        c.lifted = false;
        c.placed = true;
    }
    /// The first free cell of the spiral around the centre, indices 1 to 99.
    bool spiral(companion_t& c, cell_t centre, std::int32_t direction, std::int32_t facing) {
        for (std::int32_t index = 1; index <= spiral_steps; ++index) {
            // A missing offset ends the whole search; the remaining steps are not tried.
            const auto offset = spiral_offset(index, direction);
            if (!offset) {
                return false;
            }
            if (free_floor(centre + *offset)) {
                put(c, centre + *offset, facing);
                return true;
            }
        }
        return false;
    }
    /// The free cell nearest to the goal on the nearest ring around the centre that has one.
    bool ring_search(companion_t& c, cell_t goal, cell_t centre, std::int32_t facing) {
        // Starts at distance 1, so the centre itself is never offered. A nearer ring with a free
        // cell always beats a farther one, even if the farther one holds a cell closer to the
        // goal.
        for (std::int32_t r = 1; r <= ring_limit; ++r) {
            std::optional<cell_t> best;
            for (std::int32_t y = centre.y - r; y <= centre.y + r; ++y) {
                for (std::int32_t x = centre.x - r; x <= centre.x + r; ++x) {
                    const cell_t cell{x, y};
                    if (cell_distance(cell, centre) != r || !free_floor(cell)) {
                        continue;
                    }
                    // The strict comparison keeps the first of equally near cells, in order of
                    // rising y and then rising x.
                    if (!best || manhattan(cell, goal) < manhattan(*best, goal)) {
                        best = cell;
                    }
                }
            }
            if (best) {
                put(c, *best, facing);
                return true;
            }
        }
        return false;
    }

    kind_floor_t& floor_;
    const unit::unit_t& player_;
};

/// The coordinate order of the pattern for each facing of the player.
bool pattern_before(std::int32_t facing, cell_t a, cell_t b) {
    // Even facings compare one coordinate only, so cells that share it count as equal and a stable
    // sort leaves them in their earlier order. Odd facings settle such ties by the other
    // coordinate.
    switch (facing) {
    case 0: return a.x < b.x;
    case 1: return a.x != b.x ? a.x < b.x : a.y < b.y;
    case 2: return a.y < b.y;
    case 3: return a.y != b.y ? a.y < b.y : a.x > b.x;
    case 4: return a.x > b.x;
    case 5: return a.x != b.x ? a.x > b.x : a.y > b.y;
    case 6: return a.y > b.y;
    case 7: return a.y != b.y ? a.y > b.y : a.x < b.x;
    default: return false;
    }
}

} // namespace

// Built once, on the first call. The values are 0, then 0.25625, 1.025 and 2.30625 twice each,
// then 4.1: one for straight behind, pairs for the two sides, and the last for straight ahead.
const std::array<double, 8>& line_penalties() {
    static const std::array<double, 8> penalties = [] {
        std::array<double, 8> values{};
        constexpr std::array<int, 8> k{0, 1, 1, 2, 2, 3, 3, 4};
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = k[i] * k[i] * 0.25625;
        }
        return values;
    }();
    return penalties;
}

std::int32_t relative_facing(cell_t centre, std::int32_t reference, cell_t cell) {
    const std::int32_t d = direction_of({static_cast<float>(cell.x - centre.x), static_cast<float>(cell.y - centre.y)});
    // The remainder can be negative, so 16 is added before the second one. With reference 2,
    // direction 6 gives 0 and direction 2 gives 4; with reference 7, direction 0 gives -11, then
    // -3, then 5.
    return ((d - reference - 4) % 8 + 16) % 8;
}

bool formation_before(cell_t centre, double reference, cell_t a, cell_t b) {
    const std::int32_t da = cell_distance(a, centre);
    const std::int32_t db = cell_distance(b, centre);
    if (da != db) {
        return da < db;
    }
    const double angle_a = angle_from(centre, a);
    const double angle_b = angle_from(centre, b);
    // Cuts the turn from the reference into steps of 15 degrees, equal for both sides: turns of 20
    // and 25 degrees share step 1, while 40 degrees is step 2.
    const auto bucket = [reference](double angle) {
        return static_cast<std::int32_t>(std::abs(wrap_angle(angle - reference)) / (std::numbers::pi / 12));
    };
    const std::int32_t ba = bucket(angle_a);
    const std::int32_t bb = bucket(angle_b);
    if (ba != bb) {
        return ba < bb;
    }
    return wrap_angle(angle_a - angle_b) < 0;
}

bool plan_valet_positions(const info::skillinf_t& line, const unit::unit_t& player, valet_plan_t& plan) {
    kind_floor_t* floor = kind_floor_of()(player);
    if (!floor) {
        return false;
    }
    planner_t planner(*floor, player);
    std::vector<companion_t> companions;
    for (const auto& unit : floor->units()) {
        // The cast also guarantees that store_id below can use a static cast on every companion in
        // the list.
        if (dynamic_cast<unit::valet_unit_t*>(unit.get()) && (side_byte(*unit) & 2u) != 0 && unit->hp() >= 1.0) {
            companions.push_back({unit, unit->dir, cell_of(*unit), false, is_bound(*unit), false});
        }
    }
    const cell_t player_cell = cell_of(player);
    const std::int32_t player_facing = player.dir;
    auto& dungeon = data::edit_dungeon_data();
    const std::int32_t width = floor->grid().width();
    const auto store_id = [](const companion_t& c) { return static_cast<unit::valet_unit_t&>(*c.unit).store_id(); };

    // The plan has to be read first, while the units still stand on their planned cells; the
    // second loop overwrites them. Companions that found no cell get no entry and so keep their
    // place.
    const auto restore = [&] {
        for (auto& c : companions) {
            if (c.placed) {
                plan[c.unit->id()] = {c.unit->dir, cell_of(*c.unit)};
            }
        }
        for (auto& c : companions) {
            place_unit(*c.unit, c.cell);
            c.unit->dir = c.facing;
        }
    };

    if (line.params[0] == remembered_formation) {
        // All are lifted before any is put down, so companions can take over each other's present
        // cells, for example when two have swapped places.
        for (auto& c : companions) {
            if (!c.bound) {
                planner.lift(c);
            }
        }
        const auto remembered = [&](const companion_t& c) -> std::optional<data::placement_t> {
            const auto found = dungeon.formation.find(store_id(c));
            // The width test also protects the division in cell_at, which runs only for a place
            // that passed here.
            if (found == dungeon.formation.end() || width <= 0 ||
                found->second.cell >= static_cast<std::uint32_t>(floor->grid().cell_count())) {
                return std::nullopt;
            }
            return found->second;
        };
        const auto cell_at = [width](std::uint32_t number) {
            // Undoes x + width * y: with width 10, number 37 is the cell 7, 3.
            return cell_t{static_cast<std::int32_t>(number) % width, static_cast<std::int32_t>(number) / width};
        };
        // Three passes, from the best place to the worst: the exact cell, a spiral around it, a
        // spiral around the player. Exact cells are handed out to everyone first, so that a
        // displaced companion does not spiral onto a cell another one remembers.
        for (auto& c : companions) {
            if (const auto place = remembered(c); c.lifted && place && planner.free_floor(cell_at(place->cell))) {
                planner.put(c, cell_at(place->cell), place->direction);
            }
        }
        for (auto& c : companions) {
            if (const auto place = remembered(c); c.lifted && place) {
                (void)planner.spiral(c, cell_at(place->cell), place->direction, place->direction);
            }
        }
        for (auto& c : companions) {
            if (c.lifted) {
                (void)planner.spiral(c, player_cell, player_facing, player_facing);
            }
        }
        restore();
        return true;
    }

    // A copy, because the line is constant and kind 55 gathers over its own selector with the
    // range taken from its first parameter.
    info::skillinf_t area = line;
    if (area.kind == 55) {
        area.selector_id = gathering_area;
        area.range_id = line.params[0];
    }
    std::vector<cell_t> candidates = floor->area_cells(area, player);
    // Nobody has been lifted yet, so this exit needs no restore.
    if (candidates.empty()) {
        return false;
    }
    const auto acting = floor->registered_units();
    const auto place_in_order = [&acting](const companion_t& c) {
        const auto found = std::ranges::find(acting, c.unit);
        // Companions missing from the registered units sort behind all others and keep their order
        // among themselves.
        return found == acting.end() ? acting.size() : static_cast<std::size_t>(found - acting.begin());
    };
    std::ranges::stable_sort(companions, {}, place_in_order);
    // Only a gathering that finds no stored formation records one. The cells are taken before
    // anyone is lifted and include bound companions, so later gatherings do not replace the places
    // held before the first.
    const bool remember = dungeon.formation.empty();
    data::placement_map_t gathered;
    if (remember) {
        for (const auto& c : companions) {
            gathered.try_emplace(store_id(c),
                                 data::placement_t{static_cast<std::uint32_t>(c.cell.x + width * c.cell.y), c.facing});
        }
    }

    const bool line_mode = line.params[1] != 0;
    if (!line_mode) {
        // This order becomes the tie-breaker: the stable sort by relative_facing further down
        // groups the cells from straight behind onwards and keeps the pattern order inside each
        // group.
        std::ranges::stable_sort(candidates,
                                 [player_facing](cell_t a, cell_t b) { return pattern_before(player_facing, a, b); });
    } else {
        const cell_t step = direction_step(player_facing);
        const double reference =
            std::atan2(static_cast<double>(step.y), static_cast<double>(step.x)) + std::numbers::pi / 2;
        std::ranges::stable_sort(candidates,
                                 [&](cell_t a, cell_t b) { return formation_before(player_cell, reference, a, b); });
    }
    // Companions beyond the number of cells are never lifted and stay where they are.
    const std::size_t taking = std::min(companions.size(), candidates.size());
    for (std::size_t i = 0; i < taking; ++i) {
        if (!companions[i].bound) {
            planner.lift(companions[i]);
        }
    }

    if (!line_mode) {
        std::ranges::stable_sort(candidates, {},
                                 [&](cell_t cell) { return relative_facing(player_cell, player_facing, cell); });
        std::vector<std::size_t> pending;
        for (std::size_t i = 0; i < taking; ++i) {
            // A bound companion still uses up its index, so the cell with the same index is passed
            // over, not handed to the next companion.
            if (!companions[i].lifted) {
                continue;
            }
            if (planner.free_floor(candidates[i])) {
                planner.put(companions[i], candidates[i], player_facing);
            } else {
                pending.push_back(i);
            }
        }
        std::int32_t sign = 1;
        for (const std::size_t i : pending) {
            std::optional<cell_t> best;
            for (const std::int32_t t : pending_turns) {
                // Double remainder keeps the direction within 0 to 7: facing 1, sign -1 and turn 6
                // give -5, which becomes 3.
                const cell_t cell = candidates[i] + direction_step(((player_facing + sign * t) % 8 + 8) % 8);
                if (planner.free_floor(cell) &&
                    (!best || cell_distance(cell, player_cell) < cell_distance(*best, player_cell))) {
                    best = cell;
                }
            }
            if (best) {
                planner.put(companions[i], *best, player_facing);
                // Flips after each success, so the next blocked companion tries the mirrored
                // turns, 2 before 6 instead of 6 before 2.
                sign = -sign;
            }
        }
        if (!pending.empty()) {
            cell_t previous = player_cell;
            // Goes through the placed companions too, because each search starts around the one
            // before. The first of the three searches that places the companion stops the rest.
            for (std::size_t i = 0; i < taking; ++i) {
                companion_t& c = companions[i];
                if (c.lifted) {
                    (void)(planner.ring_search(c, player_cell, previous, player_facing) ||
                           planner.ring_search(c, player_cell, candidates[i], player_facing) ||
                           planner.ring_search(c, candidates[i], player_cell, player_facing));
                }
                // A companion still lifted has no cell on the grid, so its candidate stands in for
                // it.
                previous = c.lifted ? candidates[i] : cell_of(*c.unit);
            }
        }
    } else {
        const cell_t step = direction_step(player_facing);
        const double length = std::hypot(static_cast<double>(step.x), static_cast<double>(step.y));
        cell_t anchor = player_cell;
        for (std::size_t i = 0; i < taking; ++i) {
            companion_t& c = companions[i];
            if (!c.lifted) {
                // Whoever is not lifted here is bound. If it stands within one cell of the chain's
                // end, the line continues from it; otherwise the line passes it by.
                if (cell_distance(cell_of(*c.unit), anchor) <= 1) {
                    anchor = cell_of(*c.unit);
                }
                continue;
            }
            std::optional<cell_t> best;
            double best_cost = 0;
            for (std::size_t k = 0; k < 8; ++k) {
                // Straight behind the player first, then turning away from it by both sides.
                const std::int32_t turn = k == 0 ? 0 : static_cast<std::int32_t>((k + 1) / 2) * (k % 2 == 1 ? -1 : 1);
                const cell_t cell = anchor + direction_step(((player_facing + 4 + turn) % 8 + 8) % 8);
                if (!planner.free_floor(cell)) {
                    continue;
                }
                // Distance from the line through the player along the facing. For step 1, 0 it is
                // the difference in y; for step 1, 1 a cell one to the right of the player is 1 /
                // 1.414, about 0.71, off.
                const double across = length > 0 ? std::abs(static_cast<double>(cell.y - player_cell.y) * step.x -
                                                            static_cast<double>(step.y) * (cell.x - player_cell.x)) /
                                                       length
                                                 : 0.0;
                // With the anchor on the player and step 1, 0, straight behind costs 0, a rear
                // diagonal 1.25625, a side 2.025, a front diagonal 3.30625 and straight ahead 4.1.
                const double cost = across + line_penalties()[k];
                if (!best || cost < best_cost) {
                    best = cell;
                    best_cost = cost;
                }
            }
            // Without a free neighbour the companion stays lifted and the anchor stays put; the
            // spiral below then looks around its candidate cell.
            if (best) {
                planner.put(c, *best, player_facing);
                anchor = *best;
            }
        }
    }
    for (std::size_t i = 0; i < taking; ++i) {
        if (companions[i].lifted) {
            (void)planner.spiral(companions[i], candidates[i], player_facing, player_facing);
        }
    }
    if (remember && !gathered.empty()) {
        dungeon.formation = std::move(gathered);
    }
    restore();
    return true;
}

bool repos_valet_t::before_compute(const snapshots_t&) {
    // Entries of an earlier run would otherwise still move their units in apply.
    plan.clear();
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    const auto player = floor ? floor->player() : nullptr;
    return player && plan_valet_positions(*definition, *player, plan);
}

bool repos_valet_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    // A target without a plan entry keeps its cell and leaves the subject untouched, yet the
    // result is still true.
    if (const auto found = plan.find(unit.id()); found != plan.end()) {
        place_unit(unit, found->second.cell);
        unit.dir = found->second.facing;
        subject.shown_area = unit.rect;
        subject.facing = unit.dir;
        subject.hit_grade = 2;
    }
    return true;
}

bool repos_valet_t::after_compute(const snapshots_t&, std::int32_t) {
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    if (!floor) {
        return true;
    }
    // Reaches every unit with this side bit, including those that were left out of the plan.
    for (const auto& unit : floor->units()) {
        if ((side_byte(*unit) & 2u) != 0) {
            controller_of(*unit).log_reset_at = floor->turn_counter();
        }
    }
    data::edit_dungeon_data().formation_changed = true;
    return true;
}

} // namespace velmora::battle::logic
