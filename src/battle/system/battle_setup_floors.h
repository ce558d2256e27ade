#pragma once

#include <cstdint>

namespace velmora::info {
struct floorinf_t;
}

/// The floors whose records a battle's set-up reads in place of the current one. The difficulty record moves each
/// kind of set-up some floors away, by stage variant; the floor found is kept for the battle.
namespace velmora::battle {

class system_t;

enum class setup_floor_t : std::int32_t { drop = 0, stop = 1, reward = 2, growth = 3 };

/// The floor `offset` floors from the current one, stepping back towards it until a floor of the same dungeon exists;
/// the current floor when none does. Null without a current floor.
[[nodiscard]] const info::floorinf_t* floor_at_offset(const info::floorinf_t* current, std::int32_t offset);

/// The floor record of a set-up kind for this battle, found on the first question.
[[nodiscard]] const info::floorinf_t* setup_floor(system_t& system, setup_floor_t kind);

} // namespace velmora::battle
