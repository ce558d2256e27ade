#pragma once

#include "data/game_id.h"
#include "data/random/xorshift.h"

#include <cstdint>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}
namespace velmora::Interface {
class interface_t;
}

/// Answers of the unit kinds that the npc phase and the order building ask, and the seeds of the target-area search.
namespace velmora::battle::turn {

/// The hiding condition of an enemy.
inline constexpr gameid::CONDITION_ID hiding_condition = 0x24000019;

/// True for an enemy that holds the hiding condition; every other kind answers false.
[[nodiscard]] bool holds_hiding_condition(const unit::unit_t& unit);

/// The moves an npc's controller has queued, oldest first; none for the player and for a unit without controller.
[[nodiscard]] std::vector<std::uint64_t> planned_moves(const unit::unit_t& unit);

/// The player's actor takes along the record that the player's controller holds, ahead of what the player carries.
void attach_player_take_along(unit::unit_t& player, Interface::interface_t& facade);

/// The quick flag of the player's controller, which only holds while the unit holds passive 27.
[[nodiscard]] bool unit_flag_27(unit::unit_t& unit);

/// The item ids whose areas draw from a seed of the user's own.
inline constexpr std::int32_t drawn_seed_items[] = {0x220000F6, 0x220000F7};
/// The fixed starting state that every other area searches from.
inline constexpr std::uint64_t fixed_area_seed = 88172645463325252ull;

/// The skill or item an area belongs to, and the state of the engine that its search draws from; 0 none.
struct area_seed_t {
    std::int32_t id = 0;
    std::uint64_t seed = 0;
};

void set_area_id(area_seed_t& record, std::int32_t id);
/// The same, with a seed drawn from the controller's engine for the items that ask for one.
void set_area_id_for(area_seed_t& record, std::int32_t id, unit::unit_t& unit);

/// A uniform 64-bit integer from 1 to 2^64 - 1: two outputs make one value, the first the low half; 0 is drawn again.
[[nodiscard]] std::uint64_t uniform_nonzero_64(Xorshift::xorshift_t<64>& engine);

} // namespace velmora::battle::turn
