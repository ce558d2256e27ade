/*
 * Builds the shuffled list of cells on which something new may be put. locate_candidates gathers
 * cell numbers, takes away the excluded ones and those near the player, then splits the rest into
 * occupied and free cells and shuffles each part. The set difference and the binary search need
 * ascending lists, so sort_unique runs wherever several rectangles may have overlapped.
 */
#include "battle/system/placement.h"

#include <algorithm>
#include <iterator>

namespace velmora::battle {

namespace {

using cells_t = std::vector<std::int32_t>;

void sort_unique(cells_t& cells) {
    std::ranges::sort(cells);
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

// Clips the rectangle to the floor and appends its cells row by row, so a single rectangle arrives
// ascending and without duplicates.
void add_rect(cells_t& out, const placement_floor_t& floor, const math::rect_t& rect) {
    for (std::int64_t y = std::max(rect.top, 0); y < std::min(rect.bottom, floor.height); ++y) {
        for (std::int64_t x = std::max(rect.left, 0); x < std::min(rect.right, floor.width); ++x) {
            out.push_back(static_cast<std::int32_t>(x + floor.width * y));
        }
    }
}

cells_t minus(const cells_t& from, const cells_t& taken) {
    cells_t out;
    std::ranges::set_difference(from, taken, std::back_inserter(out));
    return out;
}

std::int32_t room_at(const placement_floor_t& floor, const math::rect_t& area) {
    const std::int64_t cell = area.left + std::int64_t{floor.width} * area.top;
    // An area whose corner lies off the floor counts as room 0, outside every room.
    if (area.left < 0 || area.top < 0 || area.left >= floor.width || area.top >= floor.height) {
        return 0;
    }
    return floor.room[static_cast<std::size_t>(cell)];
}

void shuffle(std::vector<std::int32_t>::iterator first, std::vector<std::int32_t>::iterator last,
             Xorshift::xorshift_t<64>& engine) {
    const auto n = static_cast<std::uint32_t>(last - first);
    // A Fisher-Yates shuffle growing from the front: element i swaps with one of 0 to i, itself
    // included. An empty range or a single cell draws nothing.
    for (std::uint32_t i = 1; i < n; ++i) {
        std::iter_swap(first + i, first + uniform_index(engine, i));
    }
}

} // namespace

std::uint32_t uniform_index(Xorshift::xorshift_t<64>& engine, std::uint32_t bound) {
    if (bound == 0) {
        return 0;
    }
    const std::uint64_t range = std::uint64_t{bound} + 1;
    // The largest multiple of the range within 2^32. Draws from there up are repeated, as they
    // would favour the low remainders: for bound 2 the range is 3 and the limit 4294967295, so
    // only that one value is refused.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / range * range;
    std::uint64_t draw = 0;
    do {
        draw = engine.next();
    } while (draw >= limit);
    return static_cast<std::uint32_t>(draw % range);
}

std::vector<std::int32_t> locate_candidates(const placement_floor_t& floor, const candidate_request_t& request,
                                            Xorshift::xorshift_t<64>& engine) {
    const std::int32_t total = floor.width * floor.height;
    cells_t candidates;
    // rooms_only takes precedence: corridors_only is read in the other branch alone.
    if (request.rooms_only) {
        for (const math::rect_t& room : floor.rooms) {
            add_rect(candidates, floor, room);
        }
    } else {
        for (std::int32_t n = 0; n < total; ++n) {
            const auto at = static_cast<std::size_t>(n);
            if (floor.on_floor[at] && (!request.corridors_only || (!floor.wall[at] && floor.room[at] == 0))) {
                candidates.push_back(n);
            }
        }
    }
    sort_unique(candidates);

    cells_t excluded;
    if (request.excluded != nullptr) {
        add_rect(excluded, floor, *request.excluded);
    }
    if (request.exclude_player_room && floor.rooms.size() > 1) {
        // Without a player, or with one in a corridor, this is 0, and the cells outside every room
        // are excluded instead.
        const std::int32_t room = floor.player ? room_at(floor, *floor.player) : 0;
        for (std::int32_t n = 0; n < total; ++n) {
            if (floor.room[static_cast<std::size_t>(n)] == room) {
                excluded.push_back(n);
            }
        }
    }
    for (const cells_t& cells : floor.room_cells) {
        for (const std::int32_t cell : cells) {
            const std::int32_t x = cell % floor.width;
            const std::int32_t y = cell / floor.width;
            // Blocks the 3 by 3 square around the listed cell: at width 20, cell 43 is (3, 2) and
            // blocks columns 2 to 4 in rows 1 to 3.
            add_rect(excluded, floor, {x - 1, y - 1, x + 2, y + 2});
        }
    }
    sort_unique(excluded);

    cells_t result = minus(candidates, excluded);
    if (result.size() < least_candidates) {
        return {};
    }
    if (request.margin != 0 && floor.player) {
        bool found = false;
        // The margin shrinks until at least ten cells remain. Even at 0 the player's own cells are
        // taken out, and if that still leaves too few the answer is empty.
        for (std::int32_t m = request.margin; m >= 0 && !found; --m) {
            const math::rect_t& p = *floor.player;
            cells_t near;
            add_rect(near, floor, {p.left - m, p.top - m, p.right + m, p.bottom + m});
            cells_t kept = minus(result, near);
            if (kept.size() >= least_candidates) {
                result = std::move(kept);
                found = true;
            }
        }
        if (!found) {
            return {};
        }
    }

    cells_t occupied;
    for (const math::rect_t& area : floor.occupied) {
        add_rect(occupied, floor, area);
    }
    sort_unique(occupied);
    const auto is_occupied = [&occupied](std::int32_t cell) { return std::ranges::binary_search(occupied, cell); };
    auto front = result.begin();
    auto back = result.end();
    // Partitions in place from both ends, and `front` ends on the first free cell.
    while (true) {
        while (front != back && is_occupied(*front)) {
            ++front;
        }
        while (front != back && !is_occupied(*(back - 1))) {
            --back;
        }
        if (front == back) {
            break;
        }
        std::iter_swap(front, back - 1);
        ++front;
        --back;
    }

    // Copied before the step, so both shuffles draw from the old state, however many draws they
    // take, while the stored engine moves on by one. The empty returns above take no step.
    Xorshift::xorshift_t<64> copy = engine;
    static_cast<void>(engine.next());
    shuffle(result.begin(), front, copy);
    shuffle(front, result.end(), copy);
    return result;
}

} // namespace velmora::battle
