#pragma once

#include "store/records/item_record.h"
#include "store/support/store_fixture.h"

#include <cstdint>
#include <ostream>

namespace velmora::data {
void PrintTo(const item_record_t& item, std::ostream* out);
}

/// A small unit table for the rules on items.
namespace test::goods {

enum : std::int32_t {
    knight = 10, ///< Can wear the sword and the fang.
    witch = 20,  ///< Can wear the staff.
    herb = 100,  ///< Stacks to 3, starts at 2, is always known, costs 50.
    potion,      ///< Stacks to 3, looks like bottle_look, is lost on defeat.
    ore,         ///< Stacks to 5, is marked for the storage, and is never known by chance.
    key,         ///< Cannot leave the dungeon.
    shelf,       ///< A storage expansion.
    sword,       ///< Two slots, strength 5, costs 1000, is lost on defeat.
    staff,       ///< One slot, magical, always has a seal.
    fang,        ///< A weapon that is always cursed.
    mail,        ///< A protector with two slots.
    ring,        ///< An accessory: 10 hit points, half as much defence again, and 2 attack. It costs 200.
};

inline constexpr std::int32_t bottle_look = 0x21000050;

void put_table(data_folder_t& data);

// Identified records.
[[nodiscard]] velmora::data::item_record_t pile(std::int32_t id, std::int32_t stack);
struct gear_t {
    std::int32_t owner = 0;
    std::int32_t level = 0;
    std::array<std::int32_t, 2> seals{};
    std::uint32_t flags = 0;
};
[[nodiscard]] velmora::data::item_record_t gear(std::int32_t id, const gear_t& state = {});

[[nodiscard]] velmora::data::item_record_t unknown(velmora::data::item_record_t item);

} // namespace test::goods
