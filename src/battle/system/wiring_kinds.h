#pragma once

#include "battle/act/order.h"
#include "battle/kinds/kind_services.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
struct skillinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// What the effect kinds, the attack, skill resolution and the npc decisions ask of the battle that runs, answered
/// by the scene at start-up.
namespace velmora::battle {

class system_t;

/// Condition 0x24000014 on the player: every weapon it wears whose level is still above the lowest a stack may go
/// loses a level, with a log line in the order (when there is one). False when nothing was worn down.
bool wear_cursed_items(act::action_t* order, unit::unit_t& player);

/// The passive marks of the player and then of every unit, drawn again from their refreshed passives.
[[nodiscard]] act::order_list_t passive_refresh_orders(system_t& system);
/// The dungeon's level step at the current floor's level: the key units' table, or the others'; 0 without rules.
[[nodiscard]] std::int32_t floor_level_step(const system_t& system, bool boss_table);
/// A companion of the race stands on the floor, alive or not.
[[nodiscard]] bool companion_race_on_floor(const system_t& system, std::int32_t race);

/// The reaction-skill entries of a target that its other passives leave, in their order.
void filter_reaction_candidates(unit::unit_t& target, std::vector<const info::passiveinf_t*>& candidates);

/// The first, second or third record test of an item (0 to 2): food, a breakable, the last supply.
[[nodiscard]] bool item_record_test(std::int32_t test, const info::unitinf_t& record);
/// The companion of the race when it stands on the field (an award's receiver); null otherwise.
[[nodiscard]] unit::unit_t* valet_on_field(const system_t& system, std::int32_t race);

/// The pack slot of the weapon that the unit wears; -1 none.
[[nodiscard]] std::int32_t equipped_weapon_slot(const unit::unit_t& unit);
/// The battle's game-state door lets the pack item be used now.
[[nodiscard]] bool battle_item_usable(std::int32_t slot);
/// The skill of the pack item in the slot; null for none.
[[nodiscard]] const info::skillinf_t* pack_item_skill(std::int32_t slot);

/// The battle can make a companion of the race: there is a player, the race has a record and no companion of it
/// stands on the floor yet.
[[nodiscard]] bool can_make_valet(const system_t& system, std::int32_t race);
/// Makes a companion of the request's race on the preferred cell, else next to the anchor, the leader or the player,
/// at full hit points, in the party and with its actor; null when it cannot.
std::shared_ptr<unit::unit_t> make_valet(system_t& system, const kinds::kind_services_t::valet_request_t& request);
/// A companion that joined outside a use: its appearance, its panel entry and the log line, as orders of the step.
void announce_valet(act::order_list_t& orders, unit::unit_t& unit, std::u16string line);
/// An npc that joins after the turn began sits the rest of it out.
void settle_step_flags(unit::unit_t& unit);

void connect_kinds_strike();
void connect_kinds_valets();
void connect_kinds_thinking();
void connect_kinds_services();
void connect_resolution_rest();

/// All of the above, once at start-up.
void connect_kinds_and_thinking();

} // namespace velmora::battle
