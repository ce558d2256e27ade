#pragma once

#include "data/tables/unit.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmora::data {

/// The bits of item_record_t::flags.
namespace item_flag {
inline constexpr std::uint32_t equipment = 0x01; ///< Decides which half of the record is in use.
inline constexpr std::uint32_t unidentified = 0x08;
inline constexpr std::uint32_t identified = 0x10; ///< With neither bit, the item's static flags decide.
inline constexpr std::uint32_t cursed = 0x20;
inline constexpr std::uint32_t extra_seal = 0x200; ///< The one seal that takes no slot.
/// Bits that only a save uses, to say which fields follow. They are clear in memory.
inline constexpr std::uint32_t owner_follows = 0x02;
inline constexpr std::uint32_t level_follows = 0x04;
inline constexpr std::uint32_t seals_follow = 0x40;
} // namespace item_flag

/// One piece of equipment, or one stack of any other item. A save keeps only the half that is in use.
struct item_record_t {
    std::int32_t id = 0;                   ///< 0 for an empty record.
    const info::unitinf_t* info = nullptr; ///< Null for an unknown id. It goes stale when the game state is reset.
    std::uint32_t flags = 0;

    // Equipment.
    std::int32_t owner = 0; ///< The unit that wears it, or 0.
    std::int32_t level = 0;
    std::array<std::int32_t, 2> appends{}; ///< Seal kinds; below 1 for an empty slot.

    // Other items.
    std::int32_t stack = 0;
    float rot = 0;

    [[nodiscard]] constexpr bool has(std::uint32_t flag) const { return (flags & flag) != 0; }
    constexpr void set(std::uint32_t flag, bool on = true) { flags = on ? flags | flag : flags & ~flag; }

    [[nodiscard]] constexpr bool is_equipment() const { return has(item_flag::equipment); }
    [[nodiscard]] constexpr bool is_worn() const { return is_equipment() && owner != 0; }
    [[nodiscard]] constexpr bool is_cursed() const { return has(item_flag::cursed); }

    friend bool operator==(const item_record_t&, const item_record_t&) = default;
};

struct item_list_t {
    static constexpr std::int32_t unlimited = -1;

    std::vector<item_record_t> records;
    std::int32_t header = unlimited; ///< The capacity, taken as unsigned.

    [[nodiscard]] bool has_free_record() const { return records.size() < static_cast<std::uint32_t>(header); }

    friend bool operator==(const item_list_t&, const item_list_t&) = default;
};

/// The store's three item lists, under the numbers that scripts know them by.
enum class item_container_t { items = 1, strage = 2, delivery = 3 };

inline constexpr item_container_t item_containers[] = {item_container_t::items, item_container_t::strage,
                                                       item_container_t::delivery};

} // namespace velmora::data
