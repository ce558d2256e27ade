#pragma once

#include <cstdint>

/// The values of passiveinf_t::kind that rules ask for by name.
namespace velmora::info::passive {

inline constexpr std::int32_t parameter = 1; ///< Adds an amount and a rate to the parameter that word 0 names.
inline constexpr std::int32_t inflicts = 2;  ///< An attack may give the condition of word 0.
inline constexpr std::int32_t resists = 3;   ///< Against the condition of word 0.
inline constexpr std::int32_t drain = 19;
inline constexpr std::int32_t critical = 20;
inline constexpr std::int32_t heavy_hit = 21;
inline constexpr std::int32_t recovery_speed = 56; ///< The condition of word 0 runs down faster by the amount.
inline constexpr std::int32_t kin_bonus = 57;      ///< More damage against the kin of word 0.
inline constexpr std::int32_t set_bonus = 60;      ///< Raises the attack while words 0 to 2 match the worn equipment.
inline constexpr std::int32_t attack_bonus = 61;
inline constexpr std::int32_t equipment_bonus = 66;   ///< The first value adds to a weapon, the second to a protector.
inline constexpr std::int32_t shared_ability = 145;   ///< Grants a skill by level, to the race of word 3.
inline constexpr std::int32_t combined_ability = 146; ///< The same for two races; the amount is the second.

} // namespace velmora::info::passive

/// The ids of passive records that belong to no unit, item or condition.
namespace velmora::info::passive_set {

inline constexpr std::int32_t party = 0x2c000001;       ///< Every player character has these.
inline constexpr std::int32_t transformed = 0x24010003; ///< Of a unit in a special form.

/// What a companion gains with one point of an allotment.
[[nodiscard]] constexpr std::int32_t youkon(std::int32_t allotment, std::int32_t point) {
    return (0x2c0100 + allotment) * 0x100 + point;
}

} // namespace velmora::info::passive_set
