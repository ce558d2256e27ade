#pragma once

#include "battle/unit/unit.h"

#include <optional>

/// What the bogey shares with the player.
namespace velmora::battle::unit {

/// The ids of what the race wears as weapon, protector and accessory in the saved item list; 0 for none.
[[nodiscard]] data::worn_ids_t worn_ids_of(gameid::RACE_ID race);
/// With an attack item from passive 58, decided once and kept, the attack's own descriptor; false without one.
bool item_attack(unit_t& unit, gameid::ITEM_ID& kept, attack_desc_t& out, std::int32_t& extra);
/// The kind of the weapon that the unit's race wears, or its race's kind.
[[nodiscard]] std::int32_t player_rule_kind(const unit_t& unit);
[[nodiscard]] std::int32_t player_turn_allowance(const unit_t& unit);
/// The highest level that experience can reach.
[[nodiscard]] std::int32_t player_level_cap();
/// The player's passives, which the bogey shares; empty while there are none.
[[nodiscard]] const data::passive_map_t& player_passive_holder();
/// Adds the dungeon's bonus to the maximum hit points, while there is a dungeon.
void add_dungeon_hp_bonus(stat_block_t& out);

/// What the unit's equipment adds to its stats, worked out again only when the game state or the base stats change:
/// any change of the game state may change what is worn.
class worn_stats_cache_t {
public:
    /// The equipment's stats on `base`.
    [[nodiscard]] stat_block_t stats(const unit_t& unit, const stat_block_t& base);
    /// Adds the equipment's stats on `base` to `inout`.
    void add(const unit_t& unit, stat_block_t& inout, const stat_block_t& base);
    void reset() { kept_.reset(); }

private:
    struct kept_t {
        std::int32_t key = 0;
        stat_block_t base{};
        stat_block_t result{};
    };
    std::optional<kept_t> kept_;
};

} // namespace velmora::battle::unit
