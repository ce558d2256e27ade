#pragma once

#include <cstdint>

namespace velmora {

/// The high byte of a game id, which says what kind of thing it names.
[[nodiscard]] constexpr std::uint8_t id_class_of(std::int32_t id) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(id) >> 24);
}

[[nodiscard]] constexpr std::int32_t id_without_class(std::int32_t id) {
    return id & 0x00ffffff;
}

namespace id_class {

inline constexpr std::uint8_t unit = 0x00;
inline constexpr std::uint8_t trap = 0x01;
inline constexpr std::uint8_t first_item = 0x02;
inline constexpr std::uint8_t last_item = 0x08;
inline constexpr std::uint8_t skill = 0x10;
inline constexpr std::uint8_t deviltry_skill = 0x12;
inline constexpr std::uint8_t support_skill = 0x13;
inline constexpr std::uint8_t partner_skill = 0x14;
inline constexpr std::uint8_t appearance = 0x21;
inline constexpr std::uint8_t range = 0x22;
inline constexpr std::uint8_t motion = 0x23;
inline constexpr std::uint8_t condition = 0x24;
inline constexpr std::uint8_t stage = 0x25;
// The drop tables list a unit id under one of three classes, and a sign picks among them.
inline constexpr std::uint8_t neutral_drop = 0x26;
inline constexpr std::uint8_t negative_drop = 0x29;
inline constexpr std::uint8_t positive_drop = 0x2a;

} // namespace id_class

/// The ids by what they name. A unit id is given by the battle and has 0x20000000 set; the others are record ids.
namespace gameid {
using UNIT_ID = std::int32_t;
using RACE_ID = std::int32_t;
using ITEM_ID = std::int32_t;
using SKILL_ID = std::int32_t;
using CONDITION_ID = std::int32_t;
} // namespace gameid
} // namespace velmora
