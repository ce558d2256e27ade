/*
 * Answers the small questions that come up while one target of a use is settled, mostly as plain
 * functions of their arguments. Facing and aiming share the coordinate helpers at the top, which
 * turn an unset coordinate into NaN, and aim_point ranks the cells of a large target through
 * aim_order. The passive and condition helpers only read what a unit holds. chance_roll_228
 * gathers its tuning from the config and hands it to multi_roll, which alone changes lasting
 * state: it moves the stored random word on by one step.
 */
#include "battle/ai/use_time.h"

#include "battle/resolve/cells.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/random/weighted_pick.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::ai {

namespace {

/// The skill whose defeats are always forced.
constexpr gameid::SKILL_ID forcing_skill = 0x1000002b;

constexpr std::int32_t unset = std::numeric_limits<std::int32_t>::min();

// The sentinel becomes NaN so that arithmetic with it stays NaN instead of passing for a real but
// very distant place.
float coordinate(std::int32_t value) {
    return value == unset ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(value);
}

std::array<float, 2> centre(const math::rect_t& rect) {
    return {(coordinate(rect.left) + coordinate(rect.right)) / 2, (coordinate(rect.top) + coordinate(rect.bottom)) / 2};
}

// Widened to 64 bits before subtracting: the unset value minus a positive coordinate would
// overflow 32 bits.
std::int64_t manhattan(math::point_t a, math::point_t b) {
    return std::abs(std::int64_t{a.x} - b.x) + std::abs(std::int64_t{a.y} - b.y);
}

} // namespace

std::int32_t defeat_kind(std::int32_t removal_marker, bool forced, bool record_forces, gameid::SKILL_ID skill,
                         bool special_fall) {
    // The order of the tests is the precedence: outright beats forced, and forced beats a special
    // fall.
    if (removal_marker == defeated_outright) {
        return 6;
    }
    if (forced || record_forces || skill == forcing_skill) {
        return 5;
    }
    return special_fall ? 2 : 0;
}

std::int32_t turn_toward_user(bool is_user, const math::rect_t& target, const math::rect_t& user,
                              std::int32_t user_facing) {
    if (is_user) {
        return -1;
    }
    // Equal areas have equal centres and so give no direction; the facing is reversed instead, for
    // example 6 becomes (6 + 4) % 8 = 2.
    if (target == user) {
        return user_facing >= 0 && user_facing <= 7 ? (user_facing + 4) % 8 : -1;
    }
    const std::array<float, 2> from = centre(target);
    const std::array<float, 2> to = centre(user);
    return logic::direction_of({to[0] - from[0], to[1] - from[1]});
}

bool aim_order(math::point_t reference_cell, std::array<float, 2> reference_point, math::point_t a, math::point_t b) {
    const std::int64_t da = manhattan(a, reference_cell);
    const std::int64_t db = manhattan(b, reference_cell);
    if (da != db) {
        return da < db;
    }
    // Reached only on equal Manhattan distances. With a NaN on either side the comparison is
    // false, so neither cell comes before the other.
    const auto euclid = [&reference_point](math::point_t p) {
        return std::hypot(coordinate(p.x) - reference_point[0], coordinate(p.y) - reference_point[1]);
    };
    return euclid(a) < euclid(b);
}

std::array<float, 2> aim_point(const math::rect_t& target, math::point_t reference_cell,
                               std::array<float, 2> reference_point, bool diagonal, std::array<float, 2> area_centre) {
    if (target.right - target.left == 1 && target.bottom - target.top == 1) {
        return {static_cast<float>(target.left), static_cast<float>(target.top)};
    }
    // With the reference at (5, 5), (7, 3) is preferred when diagonal and (5, 9) when not; the
    // reference cell itself passes both tests.
    const auto preferred = [&](math::point_t cell) {
        const std::int64_t dx = std::int64_t{cell.x} - reference_cell.x;
        const std::int64_t dy = std::int64_t{cell.y} - reference_cell.y;
        return diagonal ? std::abs(dx) == std::abs(dy) : dx == 0 || dy == 0;
    };
    bool found = false;
    math::point_t best;
    for (std::int32_t y = target.top; y < target.bottom; ++y) {
        for (std::int32_t x = target.left; x < target.right; ++x) {
            const math::point_t cell{x, y};
            if (!found) {
                best = cell;
                found = true;
                continue;
            }
            const bool cell_preferred = preferred(cell);
            const bool best_preferred = preferred(best);
            // Alignment outweighs distance: a preferred cell replaces a nearer one that is not
            // preferred, and is never replaced by such a one.
            if (cell_preferred != best_preferred) {
                if (cell_preferred) {
                    best = cell;
                }
            } else if (aim_order(reference_cell, reference_point, cell, best)) {
                best = cell;
            }
        }
    }
    // An empty target rectangle has no cell to choose, so the centre of the area stands in.
    if (!found) {
        return area_centre;
    }
    return {static_cast<float>(best.x), static_cast<float>(best.y)};
}

std::vector<const info::passiveinf_t*> passive_entries_of(std::int32_t mode, std::int32_t passive,
                                                          const unit::unit_t& unit) {
    std::vector<const info::passiveinf_t*> entries;
    if (mode == 1 || (mode == 0 && unit.has_passive(passive))) {
        for (const auto& [entry, count] : unit.passive_value(passive)) {
            entries.push_back(entry);
        }
    }
    return entries;
}

// An empty wanted list gives false here, while no_condition_present gives true for it.
bool any_condition_missing(std::span<const gameid::CONDITION_ID> wanted, std::span<const gameid::CONDITION_ID> held) {
    return std::ranges::any_of(wanted,
                               [&held](gameid::CONDITION_ID id) { return std::ranges::find(held, id) == held.end(); });
}

bool no_condition_present(std::span<const gameid::CONDITION_ID> wanted, std::span<const gameid::CONDITION_ID> held) {
    return std::ranges::none_of(wanted,
                                [&held](gameid::CONDITION_ID id) { return std::ranges::find(held, id) != held.end(); });
}

std::int32_t multi_roll(std::int32_t n, Xorshift::xorshift_t<32>& stored, const multi_roll_t& tuning) {
    if (n <= 0) {
        return 0;
    }
    // The copy is taken before the word advances, so the number of draws made below does not shift
    // later rolls.
    Xorshift::xorshift_t<32> copy = stored;
    stored.next();
    if (!random_chance(copy, tuning.chance)) {
        return 0;
    }
    if (n == 1) {
        return 1;
    }
    std::vector<weighted_entry_t<std::int32_t>> weights;
    for (std::int32_t k = 1; k <= 3; ++k) {
        if (tuning.weights[k - 1] > 0) {
            weights.push_back({tuning.weights[k - 1], k});
        }
    }
    if (weights.empty()) {
        return 1;
    }
    // The pick is capped, not redrawn: with n = 2 a pick of three gives 2, so the weight of three
    // adds to that of two.
    return std::min(n, weighted_pick_sum(copy, weights));
}

std::int32_t chance_roll_228(std::int32_t n) {
    if (n <= 0) {
        return 0;
    }
    const multi_roll_t tuning{config_double_or(228, 0.0),
                              {config_double_or(229, 0.0), config_double_or(230, 0.0), config_double_or(231, 0.0)}};
    return multi_roll(n, data::dungeon_word(data::dungeon_word_t::roll), tuning);
}

} // namespace velmora::battle::ai
