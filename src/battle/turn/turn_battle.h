#pragma once

#include "battle/act/order.h"
#include "battle/system/registry.h"
#include "battle/turn/exclamation_sets.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora::Interface {
class interface_t;
struct aura_t;
struct actor_shape_t;
} // namespace velmora::Interface
namespace velmora::battle {
class system_t;
}
namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle::logic {
struct scoped_t;
}
namespace velmora::battle::act {
class world_holder_t;
}
namespace velmora::battle::unit {
class object_t;
class unit_t;
class player_unit_t;
class ltrap_t;
class lower_t;
class bogey_unit_t;
class npc_unit_t;
} // namespace velmora::battle::unit

/// The start of each unit's turn and the builders that turn what the rules changed into presentation orders. They
/// append orders to a step's list, or suborders to an action, and never draw.
namespace velmora::battle::turn {

using order_list_t = act::order_list_t;
using unit_ptr = std::shared_ptr<unit::unit_t>;

/// Difficulty flags that the turn start reads.
namespace difficulty_bit {
/// Turn damage never takes a unit of the player's side below one hit point.
inline constexpr std::uint32_t keep_alive = 0x04;
/// Turn damage is at most one hit point a turn.
inline constexpr std::uint32_t gentle_damage = 0x10;
/// The satiety clock does not run.
inline constexpr std::uint32_t no_hunger = 0x20;
} // namespace difficulty_bit

/// A floor mask that runs out: turns left, and the kinds of floor objects it reveals.
struct timed_mask_t {
    std::int32_t turns = 0;
    std::int32_t mask = 0;

    friend bool operator==(const timed_mask_t&, const timed_mask_t&) = default;
};

/// What the floor as a whole keeps from turn to turn.
struct floor_state_t {
    /// The combined mask, then the four fixed ones; the combined one is their OR with every timed mask.
    std::array<std::int32_t, 5> masks{};
    std::vector<timed_mask_t> timed_masks;
    /// Turns left while time stands still, while the floor is lost; none while neither holds.
    std::optional<std::int32_t> time_stop;
    std::optional<std::int32_t> loss;
    /// The darkness of the first and of the second side; none while the floor is not dark.
    std::optional<std::array<float, 2>> darkness;
    /// 0 normally, -1 once the sacrifice asked for it, 1 from the next player turn start on.
    std::int32_t sacrifice = 0;
    std::int32_t player_turns = 0;
    std::int32_t stopped_turns = 0;
};

/// What the turn builders ask of the battle they run in. The battle scene answers it over its own members; tests answer
/// it with plain values, so every rule here runs without a stage or a scene.
class turn_battle_t {
public:
    virtual ~turn_battle_t() = default;

    [[nodiscard]] virtual std::shared_ptr<unit::player_unit_t> player() = 0;
    /// Every unit of the floor, in id order.
    [[nodiscard]] virtual std::vector<unit_ptr> units() = 0;
    /// Takes the unit out of the battle's unit map; the caller keeps it alive while it still uses it.
    virtual void remove_unit(gameid::UNIT_ID id) = 0;
    [[nodiscard]] virtual unit_registry_t& registry() = 0;
    [[nodiscard]] virtual Interface::interface_t* facade() = 0;

    /// The traps and items lying on the floor, in list order.
    [[nodiscard]] virtual std::vector<std::shared_ptr<unit::lower_t>>& floor_objects() = 0;
    /// Called after entries left the floor-object list: its serial moves on, skipping 0.
    virtual void floor_objects_changed() = 0;

    [[nodiscard]] virtual floor_state_t& floor() = 0;
    /// Who keeps the time-stop token while the floor's time stands still.
    [[nodiscard]] virtual std::weak_ptr<act::world_holder_t> world_holder() = 0;
    /// The floor's flag byte of the dungeon state: bit 0 shows its whole map, bit 1 its enemies wherever they stand.
    [[nodiscard]] virtual std::uint8_t floor_flags() = 0;
    /// A floor object lies in the area.
    [[nodiscard]] bool object_in_area(const math::rect_t& area);
    /// The battle's one counter of displays, events and steps.
    [[nodiscard]] virtual std::uint64_t& display_serial() = 0;
    /// Advances the effect serial (4294967295 is followed by 1) and the group serial that mirrors it.
    virtual std::uint32_t advance_effect_serial() = 0;

    /// The satiety ticks gathered towards the next point of TP.
    [[nodiscard]] virtual std::int32_t& tp_counter() = 0;
    /// The difficulty's minimum TP increment, TP factor and flags.
    [[nodiscard]] virtual std::int32_t difficulty_min_tp() = 0;
    [[nodiscard]] virtual float difficulty_tp_factor() = 0;
    [[nodiscard]] virtual std::uint32_t difficulty_flags() = 0;
    /// The floor descriptor asks btConfig 110 to scale the TP increment.
    [[nodiscard]] virtual bool tp_scale_switch() = 0;
    /// The last floor of a dungeon whose descriptor drains hit points instead of regenerating them.
    [[nodiscard]] virtual bool drain_switch() = 0;
    /// The DP that a player turn gains while a registered unit stands.
    [[nodiscard]] virtual std::int32_t turn_dp_gain() = 0;
    /// The highest DP of the floor run's current deviltry view: what the DP counts as reached.
    [[nodiscard]] virtual std::int32_t current_deviltry_max() = 0;
    /// The supporters that stand on the floor, in unit-map order.
    [[nodiscard]] virtual std::vector<unit_ptr> standing_supporters() = 0;

    /// The floor run's fresh flags of the npc phase.
    virtual void set_fresh(bool valets, bool enemies) = 0;

    /// Takes the bogey that follows the player as its partner out of the battle; its slot is left empty.
    virtual std::shared_ptr<unit::bogey_unit_t> take_partner_bogey() = 0;
    struct added_bogey_t {
        std::shared_ptr<unit::bogey_unit_t> bogey;
        /// What ties the new bogey to the stage until its actor is there.
        std::shared_ptr<void> link;
    };
    /// Adds a partner bogey of the unit id beside the player.
    virtual added_bogey_t add_partner_bogey(gameid::UNIT_ID race) = 0;
    [[nodiscard]] virtual exclamation_sets_t& exclamations() = 0;
    /// The floor run's step count, and its registration of units that wait for its next step.
    [[nodiscard]] virtual std::uint32_t step_count() = 0;
    virtual void set_waiting(unit::unit_t& unit, bool waiting) = 0;
    [[nodiscard]] virtual bool idle_test() = 0;
    /// The two reach options of the alert: a unit that newly reaches the player, and one the player newly reaches.
    [[nodiscard]] virtual std::array<bool, 2> alert_options() = 0;
    /// The player's sight: its range, and whether it sees a circle of the passages rather than whole rooms.
    struct sight_info_t {
        std::int32_t range = 0;
        bool passage = false;
    };
    [[nodiscard]] virtual sight_info_t sight_info(unit::player_unit_t& player) = 0;
    /// The floor map learns the room (when it is one) and the cells seen around a cell.
    virtual void mark_seen(math::point_t cell, std::int32_t room, bool inside_room) = 0;
    /// The unit that moves with the player, if any.
    [[nodiscard]] virtual unit_ptr attached_unit() = 0;
    /// Drops the cached record of the chase, when a unit of the enemies' key side moved.
    virtual void drop_chase_record() = 0;
    /// Units that a treading unit stepped on during this step, by id.
    virtual void stepped_on(gameid::UNIT_ID unit) = 0;
    /// The floor run's turn count.
    [[nodiscard]] virtual std::int32_t turn_count() = 0;
    /// The player's marker word; the floor state keeps the last one and the combined flag word made from it.
    [[nodiscard]] virtual std::int32_t player_marker_word(unit::player_unit_t& player) = 0;
    [[nodiscard]] virtual std::int32_t& stored_marker_word() = 0;
    /// Combines the flag words again; true when the combined word changed.
    virtual bool combine_flag_words() = 0;
    /// The room index of a cell, -1 outside every room and off the grid.
    [[nodiscard]] virtual std::int32_t room_of(math::point_t cell) = 0;
    /// The entrance cells of a room, as x + width * y.
    [[nodiscard]] virtual std::vector<std::int32_t> room_entrances(std::int32_t room) = 0;
    /// The other unit lies in the enemy's sight rectangle and within reach of it in the room.
    [[nodiscard]] virtual bool in_sight_reach(unit::unit_t& enemy, unit::unit_t& other, std::int32_t room) = 0;
    /// Hands the floor run a token to watch: it waits while the token lives.
    virtual void watch_token(std::weak_ptr<const void> token) = 0;
    struct pick_up_t {
        std::vector<std::shared_ptr<unit::lower_t>> picked;
        std::vector<std::shared_ptr<unit::lower_t>> left;
        bool result = false;
    };
    /// The unit picks up what lies under it, as the floor's rules allow.
    virtual pick_up_t pick_up_under_unit(unit::unit_t& unit) = 0;
    /// Places traps on the floor as the script's initial traps are placed; the token holds their appearance.
    virtual void place_traps(std::int32_t count, const std::shared_ptr<int>& token) = 0;
    /// The size of the floor's cell grid.
    [[nodiscard]] virtual std::int32_t grid_width() = 0;
    [[nodiscard]] virtual std::int32_t grid_height() = 0;
    /// The floor descriptor makes passive 79 apply wherever a unit stands.
    [[nodiscard]] virtual bool passive79_everywhere() = 0;
};

/// Where the turn builders meet rules of other parts of the battle. Each answers as though there were nothing to do
/// while it is empty; the battle connects them.
struct turn_hooks_t {
    /// The turn code's view of the battle a unit belongs to.
    hook_t<turn_battle_t*(system_t*)> battle;
    /// Hides a unit that died at its turn start, and records its defeat with no killer and the cause of the loss.
    hook_t<void(order_list_t&, unit::unit_t&, unit_ptr& partner)> hide_dead_unit;
    hook_t<void(unit::unit_t&, std::int32_t cause_kind, const std::array<std::int32_t, 2>& cause, order_list_t&,
                unit_ptr& partner)>
        record_defeat;
    /// The hide-after-death order of a companion.
    hook_t<void(order_list_t&, unit::unit_t&, unit_ptr& partner)> kill_and_hide;
    /// An enemy's death check at its turn start: settles the record and, on death, hides it with its growth orders.
    /// Answers whether it died.
    hook_t<bool(order_list_t&, unit::unit_t&, struct turn_hp_t&, unit_ptr& partner)> enemy_death_check;
    /// The presentation that a unit of the enemies' side with a dead-to-hide record needs when it dies.
    hook_t<void(order_list_t&, unit::unit_t&, double time, unit_ptr& partner)> death_followup;
    /// The unit's support skills for a support event; the second support filter of the battle.
    hook_t<void(unit::unit_t&, std::int32_t event)> support_event;
    /// The condition-display orders of the units that a drained DP gauge kept standing.
    hook_t<void(order_list_t&, unit::unit_t&, const std::vector<unit_ptr>& kept, unit_ptr& partner)> kept_units;
    /// A skill of kind 2 rolled from a source against a target: the damage, or none when it misses.
    hook_t<std::optional<double>(unit::unit_t& source, unit::unit_t& target, std::int32_t skill,
                                 const unit::lower_t* object)>
        damage_roll;
    /// Gives the unit a condition as an effect would (a permanent one from passive 135).
    hook_t<void(unit::unit_t&, gameid::CONDITION_ID)> add_condition;
    /// Gives the unit a condition for a number of turns.
    hook_t<void(unit::unit_t&, gameid::CONDITION_ID, double turns)> add_timed_condition;
    /// The level effect on a unit: a change of its level with the text that tells it.
    struct level_change_t {
        std::u16string text;
        std::int32_t level = 0;
        bool changed = false;
    };
    hook_t<level_change_t(unit::unit_t&, std::int32_t change)> level_effect;
    /// The scope flushes of a step's list: the plain one, and the one that forgets the blind wish.
    hook_t<void(order_list_t&, logic::scoped_t&&, const unit::unit_t&)> flush_scoped;
    hook_t<void(order_list_t&, logic::scoped_t&&, const unit::unit_t&)> flush_scoped_reset_blind;
    /// Every enemy's controller notes that the player moved during an action.
    hook_t<void()> mark_enemy_controllers;
    /// The unit reaches the area from where it stands.
    hook_t<bool(unit::unit_t&, const math::rect_t& area)> reaches_area;
    /// The target that a companion's chase follows.
    hook_t<unit_ptr(unit::unit_t& companion)> chase_target;
    /// The npc may use the skill now; the skill from the facing reaches the target.
    hook_t<bool(unit::unit_t&, const info::skillinf_t&)> unit_can_use;
    hook_t<bool(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t&, std::int32_t facing)>
        unit_targets_unit;
    /// The floor run asks the battle whether an area takes floor damage now.
    hook_t<bool(const math::rect_t&)> area_damage_test;
    /// The names of the revealed-object kinds of a floor mask, joined for a log line; empty for none.
    hook_t<std::u16string(std::int32_t mask)> floor_mask_names;
    /// The icons and auras that a unit's conditions and its passive-95 entries show on its actor.
    hook_t<void(const unit::unit_t&, std::vector<std::int32_t>& icons, std::vector<Interface::aura_t>& auras)>
        condition_marks;
    /// The body that a change of shape asks the stage for; the stage makes it.
    hook_t<std::shared_ptr<const Interface::actor_shape_t>(const struct shape_change_t&)> actor_shape;
    /// The defeat that condition 40 running out brings on a companion or an enemy; true when it took the unit over.
    hook_t<bool(order_list_t&, unit::unit_t&, const unit_ptr& partner)> defeat_on_expire;
    /// Puts a unit on the battle's list of units moved during an action.
    hook_t<void(unit::unit_t&)> unit_moved;
    /// The unit id an enemy's controller keeps as its disguise; 0 for none.
    hook_t<gameid::UNIT_ID(unit::unit_t& enemy)> disguise;
};

[[nodiscard]] turn_hooks_t& turn_hooks();

/// The battle of a unit, through the hook; null while nothing connects it.
[[nodiscard]] turn_battle_t* battle_of(const unit::unit_t& unit);

/// The low byte of the unit's side word (bit 0 the player, bit 1 a companion) and the byte after it (the enemies).
[[nodiscard]] std::uint32_t first_side(const unit::unit_t& unit);
[[nodiscard]] std::uint32_t second_side(const unit::unit_t& unit);

/// Truncates toward zero into the int range; NaN gives 0, and what lies beyond the range its nearest end.
[[nodiscard]] std::int32_t saturate_to_int(double value);

/// The pair-or-single rule of the orders built here: with a partner the order names both units and waits for neither,
/// without one it names the unit and waits for it.
void target_pair_or_single(act::toppable_t& order, const unit::unit_t& unit, const unit_ptr& partner);

} // namespace velmora::battle::turn
