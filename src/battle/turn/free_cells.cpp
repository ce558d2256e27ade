#include "battle/turn/free_cells.h"

#include "foundation/util/points.h"

#include <array>
#include <limits>

namespace velmora::battle::logic {
namespace {

constexpr std::array<cell_t, 9> even_ring{
    {{0, 0}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, -1}}};
constexpr std::array<cell_t, 9> odd_ring{
    {{0, 0}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}}};

can_place_t& placement_rule() {
    static can_place_t rule;
    return rule;
}

cell_t turned(cell_t offset, std::int32_t quarter) {
    switch (quarter) {
    case 1: return {-offset.y, offset.x};
    case 2: return {-offset.x, -offset.y};
    case 3: return {offset.y, -offset.x};
    default: return offset;
    }
}

/// The cells of ring r clockwise (y downwards) from the corner (-r, r). Turned, the ring starts r cells ahead on the
/// diagonal.
cell_t corner_ring_cell(std::int32_t r, std::int32_t step) {
    // Up the left side to (-r, -r), right to (r, -r), down to (r, r), left back to (1 - r, r).
    if (step <= 2 * r) {
        return {-r, r - step};
    }
    step -= 2 * r;
    if (step <= 2 * r) {
        return {-r + step, -r};
    }
    step -= 2 * r;
    if (step <= 2 * r) {
        return {r, -r + step};
    }
    step -= 2 * r;
    return {r - step, r};
}

/// The cells of ring r clockwise (y downwards) from (0, r), as a count of steps along the perimeter. Turned, the ring
/// starts r cells straight ahead.
cell_t ring_cell(std::int32_t r, std::int32_t step) {
    // From (0, r) left to the corner (-r, r), then round the ring as from that corner.
    if (step <= r) {
        return {-step, r};
    }
    return corner_ring_cell(r, step - r);
}

std::optional<cell_t> placed(cell_t centre, std::int32_t index, std::int32_t direction) {
    const std::optional<cell_t> offset = spiral_offset(index, direction);
    if (!offset) {
        return std::nullopt;
    }
    const std::int64_t x = std::int64_t{centre.x} + offset->x;
    const std::int64_t y = std::int64_t{centre.y} + offset->y;
    if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max() ||
        y < std::numeric_limits<std::int32_t>::min() || y > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return cell_t{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

bool is_undefined(cell_t cell) {
    return cell.x == undefined_coordinate || cell.y == undefined_coordinate;
}

cell_result_t answer(cell_t cell, bool found) {
    return {cell.x, cell.y, found};
}

} // namespace

void set_placement_rule(can_place_t rule) {
    placement_rule() = std::move(rule);
}

std::optional<cell_t> spiral_offset(std::int32_t index, std::int32_t direction) {
    if (direction < 0 || direction > 8 || index < 0) {
        return std::nullopt;
    }
    const std::int32_t a = (direction % 8 + 4) % 8;
    const std::int32_t quarter = a / 2;
    if (index < first_ring_end) {
        const auto& ring = a % 2 == 0 ? even_ring : odd_ring;
        return turned(ring[static_cast<std::size_t>(index)], quarter);
    }
    // Ring r holds 8 r cells and starts after (2 r - 1)^2 of them.
    std::int32_t r = 2;
    while ((2 * r + 1) * (2 * r + 1) <= index) {
        ++r;
    }
    const std::int32_t step = index - (2 * r - 1) * (2 * r - 1);
    return turned(a % 2 == 0 ? ring_cell(r, step) : corner_ring_cell(r, step), quarter);
}

cell_result_t find_free_cell_near(cell_t centre, std::int32_t direction, const placement_query_t& query,
                                  std::int32_t start, const cell_t* reference, const can_place_t& rule) {
    if (is_undefined(centre) || !rule) {
        return answer(centre, false);
    }
    const auto fits = [&](std::int32_t index) -> std::optional<cell_t> {
        const std::optional<cell_t> cell = placed(centre, index, direction);
        return cell && rule(query, *cell) ? cell : std::nullopt;
    };
    std::int32_t i = std::max(start, 0);
    if (reference && !is_undefined(*reference) && i < first_ring_end) {
        std::optional<cell_t> best;
        std::int64_t best_distance = 0;
        for (; i < first_ring_end; ++i) {
            if (const std::optional<cell_t> cell = fits(i)) {
                const std::int64_t dx = std::int64_t{cell->x} - reference->x;
                const std::int64_t dy = std::int64_t{cell->y} - reference->y;
                const std::int64_t d = dx * dx + dy * dy;
                if (!best || d < best_distance) {
                    best = cell;
                    best_distance = d;
                }
            }
        }
        if (best) {
            return answer(*best, true);
        }
    }
    for (; i < spiral_cell_limit; ++i) {
        if (const std::optional<cell_t> cell = fits(i)) {
            return answer(*cell, true);
        }
    }
    return answer(centre, false);
}

cell_result_t find_free_cell_near(cell_t centre, std::int32_t direction, const placement_query_t& query,
                                  std::int32_t start, const cell_t* reference) {
    return find_free_cell_near(centre, direction, query, start, reference, placement_rule());
}

cell_result_t find_free_cell_around(cell_t centre, std::int32_t direction, const placement_query_t& query,
                                    const can_place_t& rule) {
    return find_free_cell_near(centre, direction, query, 0, nullptr, rule);
}

cell_result_t find_free_cell_around(cell_t centre, std::int32_t direction, const placement_query_t& query) {
    return find_free_cell_around(centre, direction, query, placement_rule());
}

} // namespace velmora::battle::logic
