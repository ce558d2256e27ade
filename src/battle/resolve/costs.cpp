/*
 * Works out what a use takes from the party and which cells its attack crosses, as plain
 * calculations that change no battle state. For a charge, the stored values are clamped first,
 * signed costs are resolved against them, and only the values that change are set in the result
 * for the caller to store. For an attack, attack_path gives the cells crossed and trail_cells
 * merges them with the focus cells; both work on cell indices, which are meaningful only with the
 * same floor width.
 */
#include "battle/resolve/costs.h"

#include "foundation/util/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t hunger_line = 20;
constexpr std::int32_t low_line = 10;
constexpr double sample_step = 0.25;
constexpr std::size_t path_reserve = 32;

math::point_t cell_of(std::int32_t index, std::int32_t width) {
    return {index % width, index / width};
}

std::int32_t index_of(math::point_t cell, std::int32_t width) {
    return cell.x + cell.y * width;
}

std::int32_t sign(std::int32_t value) {
    return (value > 0) - (value < 0);
}

} // namespace

// A cost of -5 takes 12 from 12, but 5 from 3, so the charge can exceed what is left.
std::int32_t use_cost(std::int32_t cost, std::int32_t current) {
    if (cost >= 0) {
        return cost;
    }
    return std::max(current, -cost);
}

// Lines are tested from the lowest up, so a fall from 15 to 0 reports empty and not low. Each test
// needs the value to start above its line: going from 9 to 8 reports nothing.
tp_warning_t tp_warning(std::int32_t before, std::int32_t after) {
    if (after <= 0 && before > 0) {
        return {tp_warning_t::empty, false};
    }
    if (after <= low_line && before > low_line) {
        return {tp_warning_t::low, false};
    }
    if (after <= hunger_line && before > hunger_line) {
        return {tp_warning_t::low, true};
    }
    return {};
}

party_values_t party_values_t::current() const {
    party_values_t values = *this;
    // The inner maximum keeps the upper bound from falling below the lower one, for which clamp is
    // undefined.
    values.mp = std::clamp(mp, 0, std::max(0, mp_max));
    values.tp = std::clamp(tp, 0, std::max(0, tp_max));
    values.dp = std::clamp(dp, 0.0f, std::max(0.0f, dp_max));
    return values;
}

player_charge_t charge_player(const party_values_t& party, const use_costs_t& costs) {
    const party_values_t now = party.current();
    const std::int32_t mp_cost = use_cost(costs.mp, now.mp);
    const std::int32_t tp_cost = use_cost(costs.tp, now.tp);
    const bool mp = mp_cost > 0 && (costs.floor_flags & 0x2u) == 0;
    const bool dp = costs.dp > 0 && !costs.no_dp;
    const bool tp = tp_cost > 0 && (costs.floor_flags & 0x20u) == 0;
    player_charge_t charge;
    // A spared TP cost still counts as charged, although the TP field stays unset and no warning
    // is raised.
    charge.charged = mp || dp || tp;
    if (mp) {
        // Stored as computed: MP may go below 0, and every reader clamps.
        charge.mp = now.mp - mp_cost;
        charge.mp_empty = *charge.mp <= 0;
    }
    if (dp) {
        // Unlike MP and TP, DP is stored clamped, so it stops at 0.
        charge.dp = std::clamp(now.dp - static_cast<float>(costs.dp), 0.0f, std::max(0.0f, now.dp_max));
    }
    if (tp && !costs.tp_spared) {
        charge.tp = now.tp - tp_cost;
        charge.warning = tp_warning(now.tp, *charge.tp);
    }
    return charge;
}

double flight_time(math::point_t cell, float start_x, float start_y, float value_a, std::int32_t span) {
    constexpr float still = 0.01f;
    // Written as a negated comparison so that a NaN also takes the full second; the span test
    // keeps the division below from dividing by zero.
    if (!(value_a > still) || span <= 0) {
        return 1.0;
    }
    const float far =
        std::max(std::abs(static_cast<float>(cell.x) - start_x), std::abs(static_cast<float>(cell.y) - start_y));
    // With a span of 10, a cell 3 columns and 2 rows away takes 0.3 seconds, as the longer axis
    // counts.
    return std::min(1.0, static_cast<double>(far) / span);
}

std::int64_t rect_gap(const math::rect_t& a, const math::rect_t& b) {
    // The last column is right - 1, so overlapping rectangles give 0, touching ones 1, and columns
    // 0 to 1 against a left edge of 5 give 4.
    const std::int64_t dx = std::max<std::int64_t>(
        {0, std::int64_t{a.left} - (std::int64_t{b.right} - 1), std::int64_t{b.left} - (std::int64_t{a.right} - 1)});
    const std::int64_t dy = std::max<std::int64_t>(
        {0, std::int64_t{a.top} - (std::int64_t{b.bottom} - 1), std::int64_t{b.top} - (std::int64_t{a.bottom} - 1)});
    return std::max(dx, dy);
}

std::vector<std::int32_t> attack_path(const math::rect_t& user, std::int32_t user_size, const math::rect_t& focus,
                                      const std::vector<std::int32_t>& focus_cells, std::int32_t width) {
    std::vector<std::int32_t> path;
    // A width of 0 would divide by zero in cell_of, and the first focus cell is read below.
    if (width <= 0 || focus_cells.empty()) {
        return path;
    }
    const math::point_t from{user.left, user.top};
    const math::point_t only = cell_of(focus_cells.front(), width);
    const std::int32_t dx = only.x - from.x;
    const std::int32_t dy = only.y - from.y;
    // The focus rectangle must be exactly the one cell too; a larger focus is sampled even if it
    // lists a single cell.
    const bool single =
        user_size == 1 && focus_cells.size() == 1 && focus == math::rect_t{only.x, only.y, only.x + 1, only.y + 1};
    if (single && (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy))) {
        // Along a row, a column or a diagonal the 8-way step is the signs of the offset.
        const math::point_t step{sign(dx), sign(dy)};
        if (step != math::point_t{}) {
            const std::int32_t n = std::max(std::abs(dx), std::abs(dy));
            // From (2, 2) to (5, 2) this adds (3, 2) and (4, 2), leaving out both ends.
            for (std::int32_t k = 1; k < n; ++k) {
                path.push_back(index_of({from.x + k * step.x, from.y + k * step.y}, width));
            }
        }
    } else {
        path.reserve(path_reserve);
        // The mean of the first and last column: a unit on columns 4 and 5 is centred at 4.5.
        const double cx = user.left + (user.right - 1 - user.left) * 0.5;
        const double cy = user.top + (user.bottom - 1 - user.top) * 0.5;
        for (const std::int32_t index : focus_cells) {
            const math::point_t cell = cell_of(index, width);
            const double vx = cell.x - cx;
            const double vy = cell.y - cy;
            const double length = std::sqrt(vx * vx + vy * vy);
            // A focus cell at the centre has length 0, so the loop is skipped and nothing is
            // divided by it. The last samples may round to the focus cell itself, and neighbouring
            // samples often repeat a cell.
            for (double t = sample_step; t < length; t += sample_step) {
                const double x = round_half_even(cx + vx * (t / length));
                const double y = round_half_even(cy + vy * (t / length));
                path.push_back(index_of({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, width));
            }
        }
    }
    std::sort(path.begin(), path.end());
    // Samples close to the centre round to the unit's own cells and are dropped here. Repeats stay
    // in the list; trail_cells removes them.
    std::erase_if(path, [&](std::int32_t index) { return user.contains(cell_of(index, width)); });
    return path;
}

std::vector<std::int32_t> trail_cells(std::vector<std::int32_t> focus_cells, const std::vector<std::int32_t>& path) {
    focus_cells.insert(focus_cells.end(), path.begin(), path.end());
    std::sort(focus_cells.begin(), focus_cells.end());
    focus_cells.erase(std::unique(focus_cells.begin(), focus_cells.end()), focus_cells.end());
    return focus_cells;
}

} // namespace velmora::battle::logic
