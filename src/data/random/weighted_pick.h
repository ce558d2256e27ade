#pragma once

#include "data/random/draws.h"
#include "data/random/weighted_list.h"

#include <vector>

/// Weighted draws. Each takes one uniform real from the engine, and needs at least one entry.
namespace velmora {

/// The entry that covers a point, with the weights laid end to end. A point beyond them all gives the last.
template <class T>
[[nodiscard]] const T& weighted_value_at(const std::vector<weighted_entry_t<T>>& entries, double point) {
    for (const weighted_entry_t<T>& entry : entries) {
        if (point <= entry.weight) {
            return entry.value;
        }
        point -= entry.weight;
    }
    return entries.back().value;
}

template <int Bits, class T>
[[nodiscard]] const T& weighted_pick(Xorshift::xorshift_t<Bits>& engine,
                                     const std::vector<weighted_entry_t<T>>& entries, double total) {
    return weighted_value_at(entries, uniform_real_53(engine) * total);
}

template <int Bits, class T>
[[nodiscard]] const T& weighted_pick(Xorshift::xorshift_t<Bits>& engine, const weighted_list_t<T>& list) {
    return weighted_pick(engine, list.entries, list.total);
}

template <int Bits, class T>
[[nodiscard]] const T& weighted_pick_sum(Xorshift::xorshift_t<Bits>& engine,
                                         const std::vector<weighted_entry_t<T>>& entries) {
    double total = 0;
    for (const weighted_entry_t<T>& entry : entries) {
        total += entry.weight;
    }
    return weighted_pick(engine, entries, total);
}

} // namespace velmora
