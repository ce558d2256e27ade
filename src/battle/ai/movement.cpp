/*
 * Picks and starts movement for computer-controlled units: away from points, towards a rectangle,
 * along a passage, or to a cell of a room. The functions rank candidate steps or cells and hand
 * the choice to try_steps, step_unit or approach_rect, which act on the order list. They share the
 * unit's AI state: engines[0] supplies the random draws, and wander_target holds the goal cell of
 * a room move, or -1 once a ranked step has replaced it. Candidates are usually shuffled before a
 * stable sort, so equal ones come out in random order while the ranking holds.
 */
#include "battle/ai/movement.h"

#include "battle/logic/controller.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/scene.h"
#include "battle/resolve/targets.h"
#include "battle/unit/kinds.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::ai {
namespace {

// The records keep the order of `directions`, so a ranking made by the caller carries over into
// the steps.
std::vector<step_record_t> records_of(npc_floor_t& floor, const unit::unit_t& unit,
                                      std::span<const std::int32_t> directions) {
    std::vector<step_record_t> steps;
    steps.reserve(directions.size());
    for (const std::int32_t direction : directions) {
        steps.push_back(make_step_record(floor.grid(), unit.position(), direction));
    }
    return steps;
}

// Only the low eight bits of the type count: 0x102 is on the player's side, 0x100 is not.
bool on_player_side(const unit::unit_t& unit) {
    return static_cast<std::uint8_t>(unit.type) != 0;
}

/// Where the unit's attack skill lets it strike from where it stands, for each unit that could strike the mover.
struct striker_t {
    logic::body_t body;
    logic::cell_list_t cells;
    bool line = false;
};

// A mover without a body in the scene gives an empty list, and then no step counts as threatened.
std::vector<striker_t> strikers_of(npc_floor_t& floor, const unit::unit_t& mover) {
    auto& scene = floor.scene();
    const logic::body_t* mover_body = nullptr;
    for (const auto& body : scene.units()) {
        if (body.unit.get() == &mover) {
            mover_body = &body;
        }
    }
    std::vector<striker_t> strikers;
    if (!mover_body) {
        return strikers;
    }
    for (const auto& body : scene.units()) {
        // The missing attack skill must be ruled out here, because the side test and the range
        // lookup below dereference it.
        if (body.unit.get() == &mover || !body.attack_skill || (body.unit && body.unit->is_hidden())) {
            continue;
        }
        // The test is made from the other unit's view: whether its attack skill, by its target
        // mode, may be aimed at the mover.
        if (!logic::side_test(body, *mover_body, logic::skill_target_mode(*body.attack_skill), mover_body->fixed)) {
            continue;
        }
        // The reach is worked out once for each striker and reused for the candidate steps, so it
        // describes strikers where they stand now, not after a move of their own.
        strikers.push_back(
            {body, logic::range_cells_of(body, floor.grid()), logic::skill_line_check(*body.attack_skill)});
    }
    return strikers;
}

const logic::body_t* body_in(logic::battle_scene_t& scene, const unit::unit_t& unit) {
    for (const auto& body : scene.units()) {
        if (body.unit.get() == &unit) {
            return &body;
        }
    }
    return nullptr;
}

} // namespace

bool step_away_from_points(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                           std::span<const math::vec2_t> points) {
    if (points.empty()) {
        return false;
    }
    // Distance follows how the unit can travel: the larger of the two axes in a room, their sum
    // elsewhere. An offset of 3 and 1 counts as 3 in a room and 4 in a passage.
    const bool room = in_room(floor, unit);
    const math::vec2_t centre = logic::cell_rect_center(unit.rect);
    struct ranked_t {
        std::int32_t direction;
        double value;
    };
    std::vector<ranked_t> ranked;
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        const cell_t step = logic::direction_step(direction);
        const double x = double{centre.x} + step.x;
        const double y = double{centre.y} + step.y;
        // The points are known not to be empty, so this start value is replaced for each
        // direction. The result is the distance to the farthest point: distances of 2 and 7 rank
        // the direction as 7.
        double value = -std::numeric_limits<double>::infinity();
        for (const auto& point : points) {
            const double dx = std::abs(x - point.x);
            const double dy = std::abs(y - point.y);
            value = std::max(value, room ? std::max(dx, dy) : dx + dy);
        }
        ranked.push_back({direction, value});
    }
    auto& ai = logic::ai_of(unit);
    // The shuffle must come before the stable sort. Directions with equal values keep their
    // shuffled order, which breaks ties by the unit's engine instead of by direction number.
    random_shuffle(ai.engines[0], ranked);
    std::ranges::stable_sort(ranked, [](const ranked_t& a, const ranked_t& b) { return a.value > b.value; });
    ai.wander_target = -1;
    std::vector<std::int32_t> directions;
    for (const auto& entry : ranked) {
        directions.push_back(entry.direction);
    }
    return try_steps(floor, orders, unit, mode, false, records_of(floor, unit, directions), step_test_mode(mode)) > 0;
}

// Gathers the centre of the unit to avoid, if one is given, and of the tracked units that have at
// least 1 hp. With neither, the call returns false before drawing from the engine, and
// wander_target is left alone.
bool move_by_points(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                    const unit::unit_t* avoid) {
    std::vector<math::vec2_t> points;
    if (avoid) {
        points.push_back(logic::cell_rect_center(avoid->rect));
    }
    for (const auto& tracked : floor.tracked_units()) {
        if (tracked && tracked->hp() >= 1.0) {
            points.push_back(logic::cell_rect_center(tracked->rect));
        }
    }
    return step_away_from_points(floor, orders, unit, mode, points);
}

// Works in stages: with `exposure` set, single steps are ranked by distance and threat; if that
// settles nothing, the unit heads for a cell on the route, and last for the target itself unless
// `direct` is set. 1 means the exposure stage made a step and -1 that it chose to stay; a nonzero
// result of approach_rect is passed on, and 0 means that nothing was done.
std::int32_t approach_target_rect(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                                  const approach_t& how, const cell_rect_t& target) {
    auto& ai = logic::ai_of(unit);
    const std::int32_t test = step_test_mode(mode);
    if (how.exposure) {
        struct candidate_t {
            std::int32_t threats = 0;
            std::int32_t manhattan = 0;
            std::int32_t chebyshev = 0;
            std::int32_t direction = -1;
        };
        const std::int32_t current_manhattan = manhattan(unit.rect, target);
        std::vector<candidate_t> candidates;
        if (!how.no_stay) {
            // Staying is entered first, with direction -1. The shuffle below depends on finding it
            // at the front.
            candidates.push_back({0, current_manhattan, chebyshev(unit.rect, target), -1});
        }
        const auto enterable = [&](std::int32_t direction) {
            if (how.blockers) {
                // The direction is written before the test, so it is already in place when
                // can_step_dir receives the same object.
                how.blockers->direction = direction;
            }
            return can_step_dir(floor, unit, direction, test, how.blockers);
        };
        if (how.target_room == -1) {
            const bool straight = how.no_stay && how.direct;
            bool blocked = false;
            const logic::body_t* self = straight ? body_in(floor.scene(), unit) : nullptr;
            // With no target room, only the four even directions are tried.
            for (const std::int32_t direction : {0, 2, 4, 6}) {
                const cell_rect_t rect = moved(unit.rect, direction);
                if (enterable(direction)) {
                    const std::int32_t m = manhattan(rect, target);
                    // The Manhattan distance fills both distance fields, so the sort, which looks
                    // at the chebyshev field first, orders these steps by Manhattan distance.
                    candidates.push_back({0, m, m, direction});
                } else if (straight && self && unit.attack_entry().skill) {
                    // A step that cannot be entered counts as blocked when a unit overlaps that
                    // place and the mover's attack skill could target it in that direction.
                    for (const auto& body : floor.scene().units()) {
                        if (body.unit.get() != &unit && logic::rect_overlaps(body.rect, rect) &&
                            logic::unit_targets_unit(floor.scene(), *self, body, *unit.attack_entry().skill,
                                                     direction)) {
                            blocked = true;
                        }
                    }
                }
            }
            if (blocked) {
                // With a target in the way, steps that bring the unit no closer are dropped, so it
                // does not walk around what it could strike. At a current distance of 3, a step to
                // 4 goes and a step to 2 stays. This happens only with `no_stay`, so there is no
                // staying entry to lose.
                std::erase_if(candidates, [&](const candidate_t& c) { return c.manhattan >= current_manhattan; });
                if (how.blocked) {
                    *how.blocked = true;
                }
            }
        } else {
            for (std::int32_t direction = 0; direction < 8; ++direction) {
                if (enterable(direction)) {
                    const cell_rect_t rect = moved(unit.rect, direction);
                    candidates.push_back({0, manhattan(rect, target), chebyshev(rect, target), direction});
                }
            }
        }
        // With a single candidate there is nothing to compare, so the search for strikers is
        // skipped.
        if (candidates.size() > 1) {
            for (const auto& striker : strikers_of(floor, unit)) {
                for (auto& candidate : candidates) {
                    const cell_rect_t rect = moved(unit.rect, candidate.direction);
                    if (logic::rect_meets_cells(floor.grid(), striker.body, rect, striker.line, striker.cells)) {
                        // Counts strikers, not cells: a striker adds 1 however much of the
                        // rectangle its range covers.
                        ++candidate.threats;
                    }
                }
            }
        }
        const bool stays = !candidates.empty() && candidates.front().direction == -1;
        // The staying entry is kept out of the shuffle. It remains in front, and the stable sort
        // then prefers staying over a step that is equal in distance and threats.
        auto moves = std::span(candidates).subspan(stays ? 1 : 0);
        random_shuffle(ai.engines[0], moves);
        const bool player_side = on_player_side(unit);
        // Distance decides first; the side decides which tie-break comes next. At equal chebyshev
        // distance, take step A with 2 threats and Manhattan 3, and step B with 0 threats and
        // Manhattan 4: the player's side takes B, the others take A.
        std::ranges::stable_sort(candidates, [player_side](const candidate_t& a, const candidate_t& b) {
            if (a.chebyshev != b.chebyshev) {
                return a.chebyshev < b.chebyshev;
            }
            if (player_side) {
                return a.threats != b.threats ? a.threats < b.threats : a.manhattan < b.manhattan;
            }
            return a.manhattan != b.manhattan ? a.manhattan < b.manhattan : a.threats < b.threats;
        });
        ai.wander_target = -1;
        for (const auto& candidate : candidates) {
            // Reaching the staying entry ends the search, so steps ranked behind it are not tried.
            if (candidate.direction == -1) {
                return -1;
            }
            // This second test passes no blockers, so what the scan above gathered for the caller
            // is not touched by it.
            if (can_step_dir(floor, unit, candidate.direction, test) &&
                step_unit(floor, orders, unit, mode, false, candidate.direction, false)) {
                return 1;
            }
        }
    }

    const auto& grid = floor.grid();
    const grid_no_t own = grid.grid_no(unit.position());
    const std::int32_t own_room = floor.room_of(unit.position());
    // For a target in another room, the first passable cell on the route after the unit's own
    // becomes the goal. If approach_rect cannot use it, later cells are not tried and the general
    // route below takes over.
    if (how.target_room != -1 && how.target_room != own_room) {
        for (const grid_no_t cell : floor.route(own, grid.grid_no(target.origin()))) {
            const cell_t at = grid.cell_of(cell);
            if (cell != own && logic::cell_passable(grid, at)) {
                if (const auto r = approach_rect(floor, orders, unit, mode, how.no_stay, false, logic::cell_rect(at));
                    r != 0) {
                    return r;
                }
                break;
            }
        }
    }
    const grid_no_t goal = grid.grid_no(target.origin());
    // Here the first cell after the unit's own is taken without a passability test, and again only
    // that one is tried.
    for (const grid_no_t cell : floor.route(own, goal)) {
        if (cell != own) {
            if (const auto r =
                    approach_rect(floor, orders, unit, mode, how.no_stay, false, logic::cell_rect(grid.cell_of(cell)));
                r != 0) {
                return r;
            }
            break;
        }
    }
    // With `direct` set, the last attempt is left out and the caller gets 0.
    if (!how.direct) {
        return approach_rect(floor, orders, unit, mode, how.no_stay, false, target);
    }
    return 0;
}

std::int32_t approach_player(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                             const approach_t& how) {
    const auto player = floor.player();
    if (!player) {
        return 0;
    }
    return approach_target_rect(floor, orders, unit, mode, how, player->rect);
}

// Prefers steps to cells that are not in the unit's cell list. Among listed cells, a later place
// in the list comes first: with a list of a, b, c and steps to a, c and an unlisted cell, the
// order is unlisted, c, a. Returns 0 when the list is empty, 1 when a step was made and -1 when
// none worked.
std::int32_t passage_walk(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode) {
    auto& ai = logic::ai_of(unit);
    if (ai.cells.empty()) {
        return 0;
    }
    auto steps = shuffled_steps(floor, unit);
    const auto rank = [&ai](const step_record_t& step) {
        const auto found = std::ranges::find(ai.cells, step.cell);
        return found == ai.cells.end() ? std::numeric_limits<std::ptrdiff_t>::max()
                                       : std::distance(ai.cells.begin(), found);
    };
    std::ranges::stable_sort(steps,
                             [&rank](const step_record_t& a, const step_record_t& b) { return rank(a) > rank(b); });
    ai.wander_target = -1;
    return try_steps(floor, orders, unit, mode, false, steps, step_test_mode(mode)) > 0 ? 1 : -1;
}

// Keeps heading for the stored goal while it lies in this room, and otherwise picks a new one. The
// check for an empty room has to come first, as the choices below take a cell from the list.
bool room_route_move(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                     std::int32_t room) {
    const auto listed = floor.room_cells(room);
    if (listed.empty()) {
        return false;
    }
    auto& ai = logic::ai_of(unit);
    grid_no_t goal = ai.wander_target;
    if (goal == -1 || std::ranges::find(listed, goal) == listed.end()) {
        if (!ai.room_cells.empty()) {
            std::vector<grid_no_t> shuffled(listed.begin(), listed.end());
            random_shuffle(ai.engines[0], shuffled);
            const auto age = [&ai](grid_no_t cell) {
                const auto found = std::ranges::find(ai.room_cells, cell);
                return found == ai.room_cells.end() ? std::numeric_limits<std::ptrdiff_t>::max()
                                                    : std::distance(ai.room_cells.begin(), found);
            };
            // Looks for the cell with the highest age, where a cell missing from room_cells counts
            // as the highest of all. The strict comparison keeps the first of equals, and the
            // shuffle has made that first one random.
            goal = shuffled.front();
            for (const grid_no_t cell : shuffled) {
                if (age(cell) > age(goal)) {
                    goal = cell;
                }
            }
        } else {
            goal = listed[random_below(ai.engines[0], static_cast<std::uint32_t>(listed.size()))];
        }
    }
    const std::int32_t result =
        approach_rect(floor, orders, unit, mode, false, true, logic::cell_rect(floor.grid().cell_of(goal)));
    // The goal is stored even when no step was made, so the next call for this room aims at the
    // same cell.
    ai.wander_target = goal;
    return result != 0;
}

// Heads for the nearest cell of the room that is strictly closer to the unit than to the player.
// Squared distances are enough for comparing: 4 against 9 qualifies, 4 against 4 does not. Among
// equally near cells the first in the room's list wins.
bool keep_away_move(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                    std::int32_t room, const unit::unit_t& player) {
    const math::vec2_t own = logic::cell_rect_center(unit.rect);
    const math::vec2_t theirs = logic::cell_rect_center(player.rect);
    const auto squared = [](cell_t cell, math::vec2_t from) { return logic::squared_distance(cell, from); };
    grid_no_t best = -1;
    double best_distance = 0;
    for (const grid_no_t cell : floor.room_cells(room)) {
        const cell_t at = floor.grid().cell_of(cell);
        const double mine = squared(at, own);
        if (mine < squared(at, theirs) && (best == -1 || mine < best_distance)) {
            best = cell;
            best_distance = mine;
        }
    }
    // No cell qualified, either because the room has none or because the player is at least as
    // near to them; wander_target is then left as it was.
    if (best == -1) {
        return false;
    }
    const std::int32_t result =
        approach_rect(floor, orders, unit, mode, false, false, logic::cell_rect(floor.grid().cell_of(best)));
    logic::ai_of(unit).wander_target = best;
    return result != 0;
}

} // namespace velmora::battle::ai
