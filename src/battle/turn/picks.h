#pragma once

#include "battle/resolve/cells.h"
#include "data/random/draws.h"
#include "data/random/weighted_list.h"
#include "data/random/xorshift.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

/// The random decisions of the battle rules, drawn from engines the caller passes in so that a battle replays the
/// same way from the same states, and the small numeric routines that the rules share.
namespace velmora::battle::logic {

using engine32_t = Xorshift::xorshift_t<32>;
using engine64_t = Xorshift::xorshift_t<64>;

/// The entry that a uniform draw in [0, 1] falls on, with the weights laid end to end; a draw beyond them all takes
/// the last entry, and an empty list gives none without a draw.
template <int Bits, class T>
[[nodiscard]] const T* pick_weighted_by(Xorshift::xorshift_t<Bits>& engine,
                                        const std::vector<weighted_entry_t<T>>& entries, double total) {
    if (entries.empty()) {
        return nullptr;
    }
    double c = uniform_real_53(engine) * total;
    for (const weighted_entry_t<T>& entry : entries) {
        if (c <= entry.weight) {
            return &entry.value;
        }
        c -= entry.weight;
    }
    return &entries.back().value;
}

template <class T>
[[nodiscard]] const T* pick_weighted(engine32_t& engine, const weighted_list_t<T>& list) {
    return pick_weighted_by(engine, list.entries, list.total);
}

template <class T>
[[nodiscard]] const T* pick_weighted_53(engine64_t& engine, const weighted_list_t<T>& list) {
    return pick_weighted_by(engine, list.entries, list.total);
}

/// The value brought into [low, high); low itself when the range is empty.
[[nodiscard]] std::int32_t wrap_into(std::int32_t value, std::int32_t low, std::int32_t high);
/// King moves between two cells. An undefined cell is as far as can be.
[[nodiscard]] std::int32_t cell_distance(cell_t a, cell_t b);
/// Between two unit areas: Manhattan steps from a cell to the nearest corner cell of the other area, from the
/// single cell, or else the least over the first area's corners. Saturates.
[[nodiscard]] std::int32_t area_distance(const cell_rect_t& a, const cell_rect_t& b);
[[nodiscard]] constexpr bool differs(std::int32_t a, std::int32_t b) {
    return a != b;
}

} // namespace velmora::battle::logic
