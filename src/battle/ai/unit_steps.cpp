/*
 * Measures distances between unit rectangles, tests which cells a unit may enter, and carries out
 * single steps. An approach ranks the eight directions, try_steps takes the first that
 * can_step_dir allows, and step_unit may still turn it through confusion, stagger or a side step
 * before it writes the unit's facing and rectangle and emits the order. step_unit never tests the
 * asked direction itself, so its callers must. Directions run from 0 to 7 with the odd ones
 * diagonal, and -1 stands for staying. Choices among equal steps draw on the unit's own engine 0,
 * confusion and stagger on the dungeon's random words.
 */
#include "battle/ai/unit_steps.h"

#include "battle/ai/think_kinds.h"
#include "battle/logic/controller.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/scene.h"
#include "battle/resolve/targets.h"
#include "battle/resolve/unit_scene.h"
#include "battle/unit/kinds.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::ai {
namespace {

constexpr std::int32_t confusion_passive = 26;
constexpr std::int32_t stagger_passive = 43;
constexpr std::int32_t side_step_passive = 166;
constexpr std::int32_t disturbed_config = 32;
constexpr std::int32_t lost_config = 33;
constexpr double default_confusion_chance = 0.5;
constexpr double stagger_chance = 0.5;
/// The pace of the player's steps while the floor run walks her.
constexpr std::int32_t guarded_speed = 2;
/// How far the side-step looks for units that could strike the cell stepped to.
constexpr std::int32_t side_step_watch = 4;
constexpr std::int32_t far_distance = std::numeric_limits<std::int32_t>::max();

// Cells between two half-open spans, counted so that neighbours are 1 apart and overlapping spans
// 0. Spans [2,3) and [5,6) give 5 - (3 - 1) = 3. The 64-bit arguments keep the subtraction from
// overflowing before clamp_far narrows the result.
std::int64_t axis_gap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
    if (a1 <= b0) {
        return b0 - (a1 - 1);
    }
    if (b1 <= a0) {
        return a0 - (b1 - 1);
    }
    return 0;
}

// Saturates instead of wrapping, so a huge distance still sorts as the farthest.
std::int32_t clamp_far(std::int64_t value) {
    return value >= far_distance ? far_distance : static_cast<std::int32_t>(value);
}

bool companion(const unit::unit_t& unit) {
    return (unit.type & unit::type_bit::field_companion) != 0;
}
std::uint8_t side_a(const unit::unit_t& unit) {
    return static_cast<std::uint8_t>(unit.type);
}
std::uint8_t side_b(const unit::unit_t& unit) {
    return static_cast<std::uint8_t>(unit.type >> 8);
}
// Units oppose each other when exactly one of them has a zero low type byte: 0 against 1 is
// opposed, 1 against 2 is not.
bool opposed(const unit::unit_t& a, const unit::unit_t& b) {
    return (side_a(a) == 0) != (side_a(b) == 0);
}

/// The step test of the stagger and the side-step: the unit's test of the mode, and a diagonal past no corner.
bool passes(npc_floor_t& floor, const unit::unit_t& unit, std::int32_t direction, std::int32_t mode) {
    return can_step_dir(floor, unit, direction, step_test_mode(mode));
}

/// A companion that staggers stays where it still reaches the player.
bool reaches_player(npc_floor_t& floor, const unit::unit_t& unit, const cell_rect_t& rect) {
    const auto player = floor.player();
    // With nobody to stay near, the stagger is not held back.
    if (!player) {
        return true;
    }
    const sight_t sight = sight_of(unit);
    const std::int32_t room = floor.room_of(rect.origin());
    if (!sight.blind && room != -1 && floor.room_of(player->position()) == room) {
        return true;
    }
    return logic::rect_overlaps(logic::widened(rect, sight.margin), player->rect);
}

// The remainder of a negative number is negative in C++, hence the added 8: -1 becomes 7, and 9
// becomes 1.
std::int32_t wrap_direction(std::int32_t direction) {
    return ((direction % 8) + 8) % 8;
}

/// The units whose attack could strike the rectangle from where they stand.
struct threat_t {
    logic::body_t body;
    logic::cell_list_t cells;
};

// Keeps the asked direction unless the cell it leads to lies within a threat's reach; then it
// looks for a neighbouring direction that no gathered threat reaches. It only answers a direction
// and moves nothing.
std::int32_t side_step_direction(npc_floor_t& floor, unit::unit_t& unit, std::int32_t asked) {
    const cell_rect_t stepped = moved(unit.rect, asked);
    const auto player = floor.player();
    // The player's room decides which units count, not the mover's; the mover's own room serves
    // only when there is no player.
    const std::int32_t room = floor.room_of((player ? *player : unit).position());
    auto& scene = floor.scene();
    // The target rule needs the mover as a body of the scene. If the scene holds none, no threat
    // is gathered and the asked direction stands.
    const logic::body_t* mover = nullptr;
    for (const auto& body : scene.units()) {
        if (body.unit.get() == &unit) {
            mover = &body;
        }
    }
    std::vector<threat_t> threats;
    for (const auto& body : scene.units()) {
        if (!body.unit || body.unit.get() == &unit || !body.is_alive() || !body.attack_skill) {
            continue;
        }
        if (!logic::rect_overlaps(logic::widened(stepped, side_step_watch), body.rect) ||
            floor.room_of(body.top_left()) != room) {
            continue;
        }
        // Only a unit whose attack may take the mover is a threat: a fellow's reach is no danger.
        if (!mover || !logic::can_target(scene, body, *mover, logic::skill_target_mode(*body.attack_skill))) {
            continue;
        }
        // The range cells are worked out once per threat, because up to five rectangles are tested
        // against them below.
        threats.push_back({body, logic::range_cells_of(body, floor.grid())});
    }
    const auto reached_by = [&](const cell_rect_t& rect) -> const threat_t* {
        for (const auto& threat : threats) {
            if (logic::rect_meets_cells(floor.grid(), threat.body, rect,
                                        logic::skill_line_check(*threat.body.attack_skill), threat.cells)) {
                return &threat;
            }
        }
        return nullptr;
    };
    const threat_t* threat = reached_by(stepped);
    if (!threat) {
        return asked;
    }
    // The detour must not lose ground on the player, or, without one, on the first threat found.
    const cell_rect_t reference = player ? player->rect : threat->body.rect;
    const std::int32_t asked_distance = chebyshev(stepped, reference);
    // Widens the turn by one direction at a time: for an asked direction 0 it weighs 1 and 7, and
    // only if both fail 2 and 6. A candidate may end no farther from the reference than the asked
    // step would, must be free of other units, and must be out of reach of the gathered threats.
    for (std::int32_t k = 1; k <= 2; ++k) {
        std::vector<std::int32_t> found;
        for (const std::int32_t direction : {wrap_direction(asked + k), wrap_direction(asked - k)}) {
            const cell_rect_t rect = moved(unit.rect, direction);
            if (chebyshev(rect, reference) <= asked_distance &&
                can_place_at(floor, rect.origin(), unit.id(), unit.size) && !reached_by(rect)) {
                found.push_back(direction);
            }
        }
        if (!found.empty()) {
            // When both sides qualify, the shuffle decides between left and right.
            random_shuffle(logic::ai_of(unit).engines[0], found);
            return found.front();
        }
    }
    // No better cell within two turns, so the unit takes the asked step in spite of the threat.
    return asked;
}

/// The player stops after a step that ends next to a floor object or an opposing unit.
bool player_stops(npc_floor_t& floor, const unit::unit_t& player) {
    // One cell of widening takes in the diagonal neighbours too.
    const cell_rect_t around = logic::widened(player.rect, 1);
    if (floor.stopping_object_in(around)) {
        return true;
    }
    for (const auto& other : floor.units()) {
        if (other.get() != &player && opposed(*other, player) && other->hp() >= 1.0 && !floor.out_of_play(*other) &&
            logic::rect_overlaps(around, other->rect)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Direction -1 gives a record of the starting cell itself, which try_steps reads as the wish to
// stay.
step_record_t make_step_record(const logic::floor_grid_t& grid, cell_t from, std::int32_t direction) {
    const cell_t to = direction == -1 ? from : from + logic::direction_step(direction);
    return {direction, to.x, to.y, grid.grid_no(to)};
}

// The sum of both axis gaps. Single cells at (2,2) and (5,3) have gaps 3 and 1, so this gives 4
// where chebyshev gives 3.
std::int32_t manhattan(const cell_rect_t& a, const cell_rect_t& b) {
    return clamp_far(axis_gap(a.left, a.right, b.left, b.right) + axis_gap(a.top, a.bottom, b.top, b.bottom));
}

std::int32_t chebyshev(const cell_rect_t& a, const cell_rect_t& b) {
    return clamp_far(std::max(axis_gap(a.left, a.right, b.left, b.right), axis_gap(a.top, a.bottom, b.top, b.bottom)));
}

// Left squared because only the order of two distances matters. It tells apart rectangles whose
// cell gaps are equal, which happens with larger units.
float squared_centre_distance(const cell_rect_t& a, const cell_rect_t& b) {
    const math::vec2_t ca = logic::cell_rect_center(a);
    const math::vec2_t cb = logic::cell_rect_center(b);
    const double dx = double{ca.x} - double{cb.x};
    const double dy = double{ca.y} - double{cb.y};
    return static_cast<float>(dx * dx + dy * dy);
}

cell_rect_t moved(const cell_rect_t& rect, std::int32_t direction) {
    const cell_t step = logic::direction_step(direction);
    return {rect.left + step.x, rect.top + step.y, rect.right + step.x, rect.bottom + step.y};
}

bool rect_open(const logic::floor_grid_t& grid, const cell_rect_t& rect) {
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            if (!grid.is_open({x, y})) {
                return false;
            }
        }
    }
    // An empty rectangle skips the loops above and would pass as open; this refuses it.
    return rect.left < rect.right && rect.top < rect.bottom;
}

// The floor must be open in each mode; the mode only decides which overlapping units block. Mode 2
// ignores units, mode 1 lets companions through while their hold state is 0, and mode 0 makes
// every unit block one whose low type byte is not zero. In the remaining cases only inanimate
// units give way, and only to a unit flagged to pass them.
bool unit_fits(npc_floor_t& floor, const unit::unit_t& unit, std::int32_t mode, const cell_rect_t& rect,
               blocked_record_t* blocked) {
    if (!rect_open(floor.grid(), rect)) {
        return false;
    }
    if (mode == 2) {
        return true;
    }
    const bool passes_through = unit.record() && unit.record()->has(info::unit_flag_t::passes_inanimate_units);
    bool fits = true;
    for (const auto& other : floor.units()) {
        if (other.get() == &unit || !logic::rect_overlaps(other->rect, rect)) {
            continue;
        }
        bool blocks = true;
        if (mode == 1) {
            blocks = !companion(*other) || other->hold_state() != 0;
        } else if (mode == 0 && side_a(unit) != 0) {
            // Any unit on the cells stops one of the player's side: a companion following the trail, whose
            // freshest cell is the one Mira stands on, waits behind her instead of stepping onto her.
        } else if (passes_through && other->is_inanimate()) {
            blocks = false;
        }
        if (!blocks) {
            continue;
        }
        fits = false;
        // Without a record the first blocker settles the answer. With one the scan goes on, so
        // that all blockers are listed.
        if (!blocked) {
            break;
        }
        // Filed under the direction the record already carries; neither this function nor
        // can_step_dir sets it, so the caller must do so before each test.
        blocked->blockers[blocked->direction].push_back(other);
    }
    return fits;
}

bool can_step_dir(npc_floor_t& floor, const unit::unit_t& unit, std::int32_t direction, std::int32_t mode,
                  blocked_record_t* blocked) {
    if (direction < 0 || direction > 7) {
        return false;
    }
    // Apart from mode 3 the caller's mode is not used: the lowest type bit picks mode 1 when set
    // and mode 0 when clear.
    const std::int32_t fit_mode = mode == 3 ? 3 : (side_a(unit) & 1);
    if (!unit_fits(floor, unit, fit_mode, moved(unit.rect, direction), blocked)) {
        return false;
    }
    // A diagonal may not cut a corner: direction 7 also needs the rectangles shifted by 6 and by 0
    // to be open. Only the floor counts there, so units standing beside the path do not stop the
    // step.
    if (direction % 2 == 1) {
        return rect_open(floor.grid(), moved(unit.rect, wrap_direction(direction - 1))) &&
               rect_open(floor.grid(), moved(unit.rect, wrap_direction(direction + 1)));
    }
    return true;
}

// Stricter than unit_fits: whoever else overlaps the square refuses the place, companions and
// inanimate units included. The unit itself is recognised by its id, not its address.
bool can_place_at(npc_floor_t& floor, cell_t position, gameid::UNIT_ID id, std::int32_t size) {
    const cell_rect_t rect = cell_rect_t::at(position, {size, size});
    if (!rect_open(floor.grid(), rect)) {
        return false;
    }
    for (const auto& other : floor.units()) {
        if (other->id() != id && logic::rect_overlaps(other->rect, rect)) {
            return false;
        }
    }
    return true;
}

bool in_room(const npc_floor_t& floor, const unit::unit_t& unit) {
    return floor.room_of(unit.position()) != -1;
}

bool holds_known_trap(const npc_floor_t& floor, const cell_rect_t& rect) {
    const auto traps = floor.known_trap_cells();
    if (traps.empty()) {
        return false;
    }
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            // The binary search relies on the trap cells being sorted by grid number.
            if (std::ranges::binary_search(traps, floor.grid().grid_no({x, y}))) {
                return true;
            }
        }
    }
    return false;
}

// Turns the asked direction where a passive demands it, then moves the unit and emits the order.
// The answer is true on each path, even when a confused unit stays put, so the caller treats the
// attempt as spent. keep_course bars only the confusion branch; the stagger and side-step tests
// still follow.
bool step_unit(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode, bool avoid,
               std::int32_t direction, bool keep_course) {
    const bool player = (unit.type & unit::type_bit::player) != 0;
    std::int32_t final_direction = direction;
    // The floor run's own walk of the player keeps its course: confusion does not turn it, and, as for every confused
    // unit, no stagger does either.
    const bool guarded = player && floor.step_guarded();
    if (unit.has_passive(confusion_passive) && !keep_course) {
        // Tested inside the branch rather than in its condition: a guarded confused player ends
        // here with her course unchanged instead of falling through to the stagger.
        if (!guarded) {
            auto& first = data::dungeon_word(data::dungeon_word_t::wander);
            if (random_chance(first, config_double_or(disturbed_config, default_confusion_chance))) {
                auto& second = data::dungeon_word(data::dungeon_word_t::stray);
                if (random_chance(second, config_double_or(lost_config, default_confusion_chance))) {
                    // The unit loses its way and stands still: facing and rectangle are untouched
                    // and no order is emitted.
                    return true;
                }
                // Walks once round the circle from a random start, so start 6 tries 6, 7, 0 and on
                // to 5. The present facing is skipped, and if nothing passes the asked direction
                // stands.
                const std::int32_t start = random_int_between(second, 0, 7);
                for (std::int32_t i = 0; i < 8; ++i) {
                    const std::int32_t candidate = (start + i) % 8;
                    if (candidate != unit.dir && passes(floor, unit, candidate, mode)) {
                        final_direction = candidate;
                        break;
                    }
                }
            }
        }
    } else if (unit.has_passive(stagger_passive) && mode != 2) {
        // Mode 1 always staggers, and the short circuit then leaves the wander word undrawn.
        // Reordering the two tests would shift the later draws from that word.
        const bool staggers =
            mode == 1 || random_chance(data::dungeon_word(data::dungeon_word_t::wander), stagger_chance);
        if (staggers) {
            const std::int32_t side =
                random_chance(data::dungeon_word(data::dungeon_word_t::stray), stagger_chance) ? -1 : 1;
            const bool keep_near = companion(unit) && floor.player();
            const bool keep_off_traps = avoid && !floor.known_trap_cells().empty();
            // The drawn side is tried first, then the other: direction 0 with side -1 tries 7,
            // then 1. If neither qualifies, the unit goes straight on.
            for (const std::int32_t candidate : {wrap_direction(direction + side), wrap_direction(direction - side)}) {
                const cell_rect_t rect = moved(unit.rect, candidate);
                if (passes(floor, unit, candidate, mode) && (!keep_near || reaches_player(floor, unit, rect)) &&
                    (!keep_off_traps || !holds_known_trap(floor, rect))) {
                    final_direction = candidate;
                    break;
                }
            }
        }
    } else if (dynamic_cast<unit::npc_unit_t*>(&unit) && side_b(unit) != 0 && unit.has_passive(side_step_passive) &&
               !avoid && in_room(floor, unit)) {
        final_direction = side_step_direction(floor, unit, direction);
    }

    // The rectangle must change before the order is filled in, since player_stops looks around the
    // cell stepped to.
    unit.dir = final_direction;
    unit.rect = moved(unit.rect, final_direction);

    step_shown_t shown;
    shown.id = unit.id();
    shown.cell = unit.position();
    shown.direction = final_direction;
    const std::int32_t step_time = unit.record() ? unit.record()->unit.step_time : 0;
    // A step time of 15 gives 0.5. Zero or a missing record gives NaN, which equals nothing,
    // itself included, so readers must test for it with isnan.
    shown.step_time = step_time == 0 ? std::numeric_limits<double>::quiet_NaN() : step_time / 30.0;
    shown.leading = (unit.type & unit::type_bit::player) != 0;
    shown.companion = (unit.type & unit::type_bit::field_companion) != 0;
    if (player) {
        shown.stopping = player_stops(floor, unit);
        shown.speed = guarded ? guarded_speed : 0;
        shown.follow = unit.id();
    } else {
        shown.speed = mode != 0 ? 1 : 0;
    }
    floor.show_step(orders, shown);
    return true;
}

// All eight directions are listed untested and without a stay; try_steps sorts out the impossible
// ones.
std::vector<step_record_t> shuffled_steps(npc_floor_t& floor, unit::unit_t& unit) {
    std::vector<step_record_t> steps;
    steps.reserve(8);
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        steps.push_back(make_step_record(floor.grid(), unit.position(), direction));
    }
    random_shuffle(logic::ai_of(unit).engines[0], steps);
    return steps;
}

// Answers 1 after a step, -1 when it meets a record that stays, and 0 when the list runs out. A
// stay ends the search, so whatever is ranked behind it is not tried. The test mode governs which
// cells are allowed, while the mode goes on to step_unit.
std::int32_t try_steps(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode, bool avoid,
                       std::span<const step_record_t> steps, std::int32_t test_mode) {
    for (const auto& step : steps) {
        if (step.direction == -1) {
            return -1;
        }
        if (can_step_dir(floor, unit, step.direction, test_mode) &&
            step_unit(floor, orders, unit, mode, avoid, step.direction, false)) {
            return 1;
        }
    }
    return 0;
}

bool try_steps_mode(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                    std::span<const step_record_t> steps) {
    // A stay answers -1 and thus counts as success here too.
    return try_steps(floor, orders, unit, mode, false, steps, step_test_mode(mode)) != 0;
}

// Ranks the possible steps towards the target, and the stay if allowed, by known traps, larger
// axis gap, sum of gaps and centre distance, in that order. From (2,2) towards (5,2) inside a
// room, (3,2) and (3,3) both have a larger gap of 2, but their sums are 2 and 3, so the straight
// step goes first.
std::int32_t approach_rect(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode,
                           bool no_stay, bool avoid, const cell_rect_t& target) {
    struct candidate_t {
        float euclid = 0;
        std::int32_t manhattan = 0;
        std::int32_t chebyshev = 0;
        std::int32_t avoided = 0;
        std::int32_t direction = -1;
    };
    const bool room = in_room(floor, unit);
    std::vector<candidate_t> candidates;
    candidates.reserve(9);
    if (!no_stay) {
        const std::int32_t m = manhattan(unit.rect, target);
        // The stay carries no trap mark, so trap steps rank behind it and are not reached. Only
        // with no_stay do they remain as a last resort.
        candidates.push_back(
            {squared_centre_distance(unit.rect, target), m, room ? chebyshev(unit.rect, target) : m, 0, -1});
    }
    const bool traps = avoid && !floor.known_trap_cells().empty();
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        // Outside rooms only straight steps are offered, and the sum of gaps stands in for the
        // larger gap so that the ranking suits them.
        if (!room && direction % 2 == 1) {
            continue;
        }
        const cell_rect_t rect = moved(unit.rect, direction);
        const std::int32_t m = manhattan(rect, target);
        const std::int32_t c = room ? chebyshev(rect, target) : m;
        const std::int32_t avoided = room && traps && holds_known_trap(floor, rect) ? 1 : 0;
        candidates.push_back({squared_centre_distance(rect, target), m, c, avoided, direction});
    }
    // The shuffle only works as a random tie-break because the sort after it is stable. The stay
    // is left out and keeps first place, so it wins full ties: at (4,2) with the target on (5,2),
    // staying ties with stepping to (5,1), and the unit stays.
    auto moves = std::span(candidates).subspan(no_stay ? 0 : 1);
    random_shuffle(logic::ai_of(unit).engines[0], moves);
    std::ranges::stable_sort(candidates, [](const candidate_t& a, const candidate_t& b) {
        if (a.avoided != b.avoided) {
            return a.avoided < b.avoided;
        }
        if (a.chebyshev != b.chebyshev) {
            return a.chebyshev < b.chebyshev;
        }
        if (a.manhattan != b.manhattan) {
            return a.manhattan < b.manhattan;
        }
        return a.euclid < b.euclid;
    });
    // Cleared before the steps are tried, so the wander target is gone even if none succeeds.
    logic::ai_of(unit).wander_target = -1;
    std::vector<step_record_t> steps;
    steps.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        steps.push_back(make_step_record(floor.grid(), unit.position(), candidate.direction));
    }
    return try_steps(floor, orders, unit, mode, avoid, steps, step_test_mode(mode));
}

bool approach_cell(npc_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit, std::int32_t mode, bool no_stay,
                   bool avoid, cell_t target) {
    // With staying allowed the list always holds a stay, so the answer is then always true; false
    // can only come with no_stay when no direction passes.
    return approach_rect(floor, orders, unit, mode, no_stay, avoid, logic::cell_rect(target)) != 0;
}

} // namespace velmora::battle::ai
