#pragma once

#include <utility>
#include <vector>

namespace velmora {

template <class T>
struct weighted_entry_t {
    double weight = 0;
    T value{};

    friend bool operator==(const weighted_entry_t&, const weighted_entry_t&) = default;
};

/// Candidates for a weighted draw, in the order in which they were found.
template <class T>
struct weighted_list_t {
    std::vector<weighted_entry_t<T>> entries;
    double total = 0;

    void add(double weight, T value) {
        entries.push_back({weight, std::move(value)});
        total += weight;
    }
};

} // namespace velmora
