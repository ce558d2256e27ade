#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace velmora::data {

/// An effect that a battle action has scheduled for later. It outlives the floor.
struct reserve_t {
    enum class kind_t : std::int32_t {
        plain = 1,
        floor_objects = 2, ///< Parameter 0 is the unit id of the floor objects that go when it ends.
        absent_owner = 3,  ///< The parameters are the cell that the owner returns to.
    };

    kind_t kind = kind_t::plain;
    std::int32_t owner_id = 0;
    std::int32_t action_id = 0;
    std::int32_t timer = 0;
    std::array<std::int32_t, 2> parameters{};

    [[nodiscard]] static constexpr std::int32_t timer_for_turns(std::int32_t turns) { return 2 * turns + 1; }

    [[nodiscard]] constexpr std::size_t parameter_count() const { return static_cast<std::size_t>(kind) - 1; }

    /// For a battle that has numbered its units anew. An owner that the map lacks stays.
    void remap_owner(const std::map<std::int32_t, std::int32_t>& new_ids) {
        if (const auto found = new_ids.find(owner_id); found != new_ids.end()) {
            owner_id = found->second;
        }
    }

    friend bool operator==(const reserve_t&, const reserve_t&) = default;
};

/// By kind, and within a kind in the order of insertion.
using reserve_map_t = std::multimap<reserve_t::kind_t, reserve_t>;

} // namespace velmora::data
