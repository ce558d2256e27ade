#pragma once

#include "battle/act/order.h"
#include "battle/system/handover.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmora::info {
struct skillinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
class ltrap_t;
class lower_t;
} // namespace velmora::battle::unit
namespace velmora::battle {
struct global_state_t;
}
namespace velmora::data {
struct item_record_t;
}

/// What the vital, item, sensing and follow-up kinds ask of the floor run and of rules built beside them. While a
/// hook is empty the kinds answer as though the thing were not there: no floor run, no filter, no rule flags.
namespace velmora::battle::kinds {

/// A skill that the floor run performs after the current use, for the player.
struct follow_up_t {
    const info::skillinf_t* skill = nullptr;
    /// The queue was empty when the entry was added.
    bool first = false;
};

/// The floor run's queue of skills to perform after a use, for the player. The floor run owns it; the kinds only
/// add to it.
struct follow_up_queues_t {
    std::deque<follow_up_t> follow_ups;
};

struct kind_services_t {
    /// The floor run's queues; null without a floor run.
    hook_t<follow_up_queues_t*()> follow_up_queues;
    /// Hands a skill over to the scene, which the player performs by its priority once the follow-ups are done;
    /// false when there is no scene to take it.
    hook_t<bool(handover_entry_t entry)> hand_over;
    /// Sets the floor run's hunger accumulator (the per-turn counter toward btConfig 111).
    hook_t<void(std::int32_t value)> set_hunger;
    /// The current floor's rule flags: bit 5 of the rule record's byte 0xc0 keeps TP from being taken from the
    /// player's side.
    hook_t<std::uint32_t()> floor_rule_flags;
    /// The player's controller: after something was stolen from the player, its passive-79 follow-up.
    hook_t<void(unit::unit_t& player)> passive_79_check;

    /// The current floor's setting record: its sense words and timed senses. Null without a floor.
    hook_t<global_state_t*()> floor_setting;
    /// The floor's default turn allowance, from which the player's is computed.
    hook_t<std::int32_t()> floor_turn_allowance;
    hook_t<void(std::int32_t allowance)> set_floor_turn_allowance;
    /// The floor's traps, in the floor run's object order.
    hook_t<std::vector<unit::ltrap_t*>()> floor_traps;
    /// A stolen item's weighted candidates of a category: the drop-table entries that the dungeon selectors allow at
    /// the floor's level, as {weight, item id}.
    hook_t<std::vector<std::pair<double, std::int32_t>>(std::int32_t category)> category_drops;
    /// The item that a theft finds when all else gave none: drawn by weight from btConfig's item list (from id 128)
    /// with the battle's engine; 0 none.
    hook_t<std::int32_t()> config_loot;
    /// Adds an ability to an item of the pack (abilities 41 and 19 set flags of the record, any other takes an
    /// ability slot); true when the record changed.
    hook_t<bool(data::item_record_t& item, std::int32_t ability)> apply_item_passives;
    /// Shows what a cremation burned of one owner: item id to count, and the ids of those the player did not know.
    hook_t<void(act::action_t& order, unit::unit_t& owner, const std::map<std::int32_t, std::int32_t>& burned,
                const std::set<std::int32_t>& unknown)>
        cremation_results;
    /// The battle's deviltry view: the ids of its entries, asked before and after a capture.
    hook_t<std::vector<std::int32_t>()> deviltry_entries;
    /// The party on the field: the player, then the field companions in the battle's list order.
    hook_t<std::vector<std::shared_ptr<unit::unit_t>>()> party_members;
    /// The unit is still in the battle's unit map.
    hook_t<bool(gameid::UNIT_ID id)> unit_exists;
    /// Whether the unit can stand with its top-left cell at (x, y).
    hook_t<bool(const unit::unit_t& unit, std::int32_t x, std::int32_t y)> can_place_at;
    /// The floor's exit, as the battle's exit result picks it; none without one.
    hook_t<std::optional<math::point_t>()> exit_position;
    /// The floor run's free-cell search over a rectangle; none when it finds nothing.
    hook_t<std::optional<math::point_t>(const unit::unit_t& unit, const math::rect_t& area)> floor_free_cell;
    /// The unrevealed traps under the player after a warp, for its controller to remember.
    hook_t<void(unit::unit_t& player, const std::vector<gameid::UNIT_ID>& traps)> traps_under_player;
    /// Every unit of the battle's unit map, by id.
    hook_t<std::vector<std::shared_ptr<unit::unit_t>>()> floor_units;
    /// The floor objects in the floor run's order (gone ones as null), their removal, and the count of changes.
    hook_t<std::vector<std::shared_ptr<unit::lower_t>>()> floor_objects;
    hook_t<void(gameid::UNIT_ID id)> remove_floor_object;
    hook_t<void()> floor_objects_changed;
    /// The passive display orders of a unit in a hold, from the condition ids it had before to those it has now: into
    /// a use's order, or into an order list.
    hook_t<void(act::action_t* order, act::order_list_t* orders, unit::unit_t& unit,
                const std::vector<gameid::CONDITION_ID>& before)>
        set_passive_orders;
    /// The battle's companion maker: whether it can make a companion of the race, and making it, next to the leader
    /// or the anchor, or on the preferred cell; `named` is the maker's flag for a name id of 1.
    struct valet_request_t {
        std::int32_t race = 0;
        std::int32_t origin_skill = 0;
        std::shared_ptr<unit::unit_t> leader;
        std::optional<math::rect_t> anchor;
        std::optional<math::point_t> preferred;
        /// Called in the name of race 1 (the name id 1): the companion goes after all the others.
        bool named = false;
    };
    hook_t<bool(std::int32_t race)> can_make_valet;
    hook_t<std::shared_ptr<unit::unit_t>(const valet_request_t& request)> make_valet_unit;
    /// A companion of the race stands on the floor, alive or not.
    hook_t<bool(std::int32_t race)> race_on_floor;
    /// Takes a unit out of the battle's floor-unit map.
    hook_t<void(gameid::UNIT_ID id)> remove_floor_unit;
    /// Takes a unit and the unit it holds off the floor, hidden in the use's performance.
    hook_t<void(act::action_t& order, unit::unit_t& unit)> hide_with_held;
    /// The npc phase's four per-turn step flags of a unit that joins after the turn began.
    hook_t<void(unit::unit_t& unit)> settle_step_flags;
    /// Announces a companion that joined outside an effect: its appearance (singly code 35), its panel entry and the
    /// log line, appended to the step's orders.
    hook_t<void(act::order_list_t& orders, unit::unit_t& unit, std::u16string line)> announce_valet;
    /// The battle's enemy maker and floor queries of the calling kinds.
    struct enemy_request_t {
        const info::unitinf_t* race = nullptr;
        math::point_t cell;
        std::int32_t facing = 4;
        /// The level counts from the floor's.
        bool floor_relative = true;
        /// The smallest int: the floor's level.
        std::int32_t level = 0;
        std::shared_ptr<int> counter;
    };
    hook_t<std::shared_ptr<unit::unit_t>(const enemy_request_t& request)> make_enemy;
    /// Makes `count` floor enemies next to the target, the search starting at its facing.
    hook_t<std::vector<std::shared_ptr<unit::unit_t>>(unit::unit_t& target, std::int32_t count, std::int32_t value)>
        call_floor_enemies;
    /// A weighted pick from the floor's enemy table; null when it gives none.
    hook_t<const info::unitinf_t*()> pick_floor_enemy;
    hook_t<bool(const info::unitinf_t& race, std::int32_t x, std::int32_t y)> can_place_race;
    hook_t<std::vector<math::point_t>()> free_cells;
    /// The current floor's level, and the level step of the dungeon definition at it (the second table for bosses).
    hook_t<std::int32_t()> floor_level;
    hook_t<std::int32_t(bool boss_table)> level_step;
    /// Whether the player sees the new units: the hide entries that the player's view decides, as a suborder.
    hook_t<void(act::action_t& order, const std::vector<std::shared_ptr<unit::unit_t>>& units)> hide_unseen;
    /// The unit already has an actor on the stage.
    hook_t<bool(gameid::UNIT_ID id)> has_actor;
    /// The darkness suborder of a use whose target carried condition 0x24000028 (the turn presentation's).
    hook_t<void(act::action_t& order)> show_dark_suborder;
    /// The party's condition test of the npc rules: the party is in a state where a warp away helps nobody.
    hook_t<bool()> party_condition_test;
    /// Hands the battle a retreat request, which holds while the counter lives.
    hook_t<void(std::weak_ptr<const void> counter)> retreat_request;
};

[[nodiscard]] kind_services_t& kind_services();

} // namespace velmora::battle::kinds
