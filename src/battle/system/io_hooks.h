#pragma once

#include "platform/math/geometry.h"
#include "store/passives/abilities.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace velmora::battle {

class main_t;
class system_t;

namespace unit {
class unit_t;
}

/// What the battle's game-state interface asks of parts of the battle that keep the state it reads. Each one that is
/// empty answers as a battle without that state would: no deviltry skill is ready, and saving is neither forbidden nor
/// forced.
struct io_hooks_t {
    /// The battle's cached deviltry view: the deviltry skills open to the party now, with their ready flags.
    std::function<data::ability_list_t(system_t&)> deviltry_entries;
    /// The program-wide override that allows saving on any floor (the "save" debug word).
    std::function<bool()> save_override;
    /// Saving is forbidden on this floor (a script asked for it).
    std::function<bool(system_t&)> save_disabled;
};

[[nodiscard]] io_hooks_t& io_hooks();

/// The items that a menu chose for a use that works on other items, carried in the use's `further`: the item as it
/// was before the menu changed it and the item it works on now (an exchange has both, a use on one item the second).
struct menu_item_choice_t {
    std::optional<data::item_record_t> before;
    std::optional<data::item_record_t> target;
};

/// Items just picked up become known when the player has the passive for that: each record that needs it gets its id
/// known for the expedition and is itself marked known.
void identify_picked_items(std::span<data::item_record_t> records, const unit::unit_t& player);

/// A call for later that brings the unit next to the player as its pursuer, half a second on, if the floor run still
/// lives and the floor has no pursuer yet.
[[nodiscard]] std::function<void()> add_unit_near_player_later(std::weak_ptr<main_t> run, std::int32_t unit_id);

/// Makes the battle's game-state interface the one that the camp's screens get on a floor, and lets the floor run's
/// own skill and item questions go through it.
void connect_battle_io();

} // namespace velmora::battle
