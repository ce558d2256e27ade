#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace velmora {

/// Where each key first appears in a sorted list. A binary search among a hundred thousand records touches a cache
/// line at each of its last steps; this touches about one, so a large table answers about as fast as a small one.
/// It answers only whether and where a key is: the order of the table comes from the sorted list alone.
template <class Key>
class fld_index_t {
public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    /// An index of no keys.
    constexpr fld_index_t() = default;

    /// The keys must be sorted, and must outlive the index when they are views.
    explicit fld_index_t(std::span<const Key> sorted) {
        if (sorted.empty()) {
            return;
        }
        // At most half full, so that a search for a missing key soon meets an empty slot.
        shift_ = static_cast<unsigned>(64 - std::bit_width(2 * sorted.size() - 1));
        slots_.resize(std::size_t{1} << (64 - shift_));
        for (std::size_t place = 0; place < sorted.size(); ++place) {
            if (place == 0 || sorted[place - 1] != sorted[place]) {
                std::size_t slot = first_slot(sorted[place]);
                while (slots_[slot].place != empty_slot) {
                    slot = (slot + 1) & (slots_.size() - 1);
                }
                slots_[slot] = {sorted[place], static_cast<std::uint32_t>(place)};
            }
        }
    }

    /// The place in the sorted list of the first record with this key, or npos.
    [[nodiscard]] std::size_t find(const Key& key) const {
        if (slots_.empty()) {
            return npos;
        }
        for (std::size_t slot = first_slot(key);; slot = (slot + 1) & (slots_.size() - 1)) {
            const slot_t& candidate = slots_[slot];
            if (candidate.place == empty_slot) {
                return npos;
            }
            if (candidate.key == key) {
                return candidate.place;
            }
        }
    }

private:
    static constexpr std::uint32_t empty_slot = std::numeric_limits<std::uint32_t>::max();

    struct slot_t {
        Key key{};
        std::uint32_t place = empty_slot;
    };

    [[nodiscard]] static std::uint64_t hash_of(const Key& key) {
        if constexpr (std::integral<Key>) {
            return static_cast<std::uint64_t>(key);
        } else if constexpr (requires { key.first, key.second; }) {
            return static_cast<std::uint64_t>(key.first) << 32 ^ static_cast<std::uint32_t>(key.second);
        } else {
            return std::hash<Key>{}(key);
        }
    }

    /// Multiplying by a number near 2^64 over the golden ratio spreads ids that differ in any bits over the top bits.
    [[nodiscard]] std::size_t first_slot(const Key& key) const {
        return static_cast<std::size_t>((hash_of(key) * 0x9e3779b97f4a7c15u) >> shift_);
    }

    unsigned shift_ = 63;
    std::vector<slot_t> slots_;
};

} // namespace velmora
