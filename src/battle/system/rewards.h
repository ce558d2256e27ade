#pragma once

#include "data/game_id.h"
#include "interface/command.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velmora::info {
struct floorinf_t;
struct deviltry_view_t;
} // namespace velmora::info
namespace velmora::Interface {
class interface_t;
}
namespace velmora::battle::unit {
class object_t;
class unit_t;
} // namespace velmora::battle::unit

/// What a battle gives for its fights: the size of rewards, the drops of defeated units (youkon, kotodama and
/// records), the bosses still standing, and the save points of the floor run and the camp.
namespace velmora::battle {

class system_t;

/// The floor records from which a floor takes its rewards and its growth, a set number of floors away.
struct offset_floors_t {
    const info::floorinf_t* drop = nullptr;
    const info::floorinf_t* reward = nullptr;
    const info::floorinf_t* growth = nullptr;
};

/// What the rewards ask of parts of the battle built elsewhere. Empty, each answers as though there were nothing.
struct reward_hooks_t {
    /// The floors of the battle's set-up; without it a floor has no reward, growth or drop floor.
    std::function<offset_floors_t(system_t&)> offset_floors;
    /// The scenario's answer to which kotodama of a family the player has opened; only 0 and 1 count.
    std::function<std::optional<double>(std::int32_t family)> opened_kotodama;
};

[[nodiscard]] reward_hooks_t& reward_hooks();

/// What the save points ask of the story scenes. Empty, there is no story scene.
struct save_point_hooks_t {
    std::function<bool()> scenario_running;
    /// The extended name of a floor by its serial; empty for a floor without one.
    std::function<std::u16string(std::int32_t serial)> floor_name;
    /// Takes the new save image as the story scene's state for its next save.
    std::function<void()> refresh_scenario;
};

[[nodiscard]] save_point_hooks_t& save_point_hooks();

/// The battle's bookkeeping of rewards, kept by the scene.
struct reward_state_t {
    /// In the order in which they came onto the floor.
    std::vector<std::weak_ptr<unit::unit_t>> bosses;
    /// The turn-warning stage that fired last, whose rate scales the rewards; negative is none.
    std::int32_t rate_index = -1;
    /// Families whose last boss has fallen. The record drops keep theirs in the second.
    std::array<std::set<std::int32_t>, 2> families;
    /// The boss whose fall last entered its family in the record drops' registry: every companion's roll for that
    /// fall is special, not only the first one's.
    gameid::UNIT_ID special_record_fall = 0;

    /// The factor of the last rate index asked for.
    std::optional<std::pair<std::int32_t, double>> rate_cache;
};

/// The unit joins the boss list when it carries the boss flag.
void note_boss(system_t& system, const std::shared_ptr<unit::unit_t>& unit);

/// Drops the fallen bosses from the back of the list; true while one still stands.
[[nodiscard]] bool has_live_boss(system_t& system);

/// btConfig `id` scaled for a live boss (except for ids 49 and 50), the rate index and the difficulty's reward
/// factor, rounded.
[[nodiscard]] std::int32_t reward_amount(system_t& system, std::int32_t config_id);
/// The same scaling of 1.
[[nodiscard]] std::int32_t turn_reward_amount(system_t& system);

/// 0 none, 1 a normal youkon, 2 a special one.
[[nodiscard]] std::int32_t youkon_drop_kind(system_t& system, bool special, bool alternative);
/// 0 for kind 0, 1 without a reward floor, else the reward floor's count for kind 2 or for the others.
[[nodiscard]] std::int32_t reward_floor_value(system_t& system, std::int32_t kind);
/// 0 none, 1 a normal record, 2 a special one.
[[nodiscard]] std::int32_t record_drop_kind(system_t& system, gameid::UNIT_ID race_id, const unit::unit_t* unit,
                                            bool alternative);
/// True when the boss is the last of its family to fall, and remembers the family in the registry.
[[nodiscard]] bool register_last_of_family(system_t& system, std::set<std::int32_t>& registry,
                                           const unit::unit_t& unit);
/// A kotodama id, or 0.
[[nodiscard]] std::int32_t kotodama_drop(system_t& system, gameid::UNIT_ID race_id, bool scripted);

/// Counts a change of the party: the deviltry view is built again when it is next asked for.
void count_party_change();
/// The deviltry skills that the party's size gives, shared while the party stays as it is.
[[nodiscard]] std::shared_ptr<const info::deviltry_view_t> deviltry_view();

/// Lifts the unit's actor, waits for that and for `watched`, waits `seconds` and lets it down again.
void present_lift_and_subside(Interface::interface_t& facade, const Interface::node_ptr& chain, gameid::UNIT_ID unit,
                              const std::weak_ptr<const void>& watched, double seconds);

/// Without `now`, asks for a save at the floor run's next chance. With it, makes the save image when saving is
/// allowed, named after the scene when a battle runs in a story scene and `named` is set.
void save_checkpoint(bool now, bool refresh, bool named);
[[nodiscard]] bool save_checkpoint_pending();
/// The end of a battle's set-up has refreshed the save image: a save point asked for before it is taken.
void take_pending_save_point();
/// The camp's save: labelled with the floor's name and written.
void save_in_dungeon();

/// The player's race, 0 without a battle or a player.
[[nodiscard]] std::int32_t player_race_id();

/// Fills the unit hooks that count party changes.
void connect_rewards();

} // namespace velmora::battle
