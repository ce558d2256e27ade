#pragma once

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/logic/controller.h"
#include "battle/resolve/reaction.h"
#include "battle/system/registry.h"
#include "battle/system/system.h"
#include "battle/turn/npc_order.h"
#include "battle/turn/phase_cells.h"
#include "battle/turn/phase_services.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"
#include "store/records/reserve.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
class player_unit_t;
} // namespace velmora::battle::unit

namespace velmora::battle::logic {

struct level_result_ctx_t;

/// What skill resolution asks of the step after a use: 1 asks for the weapon flick.
enum FLICK_WEAPON : std::int32_t { flick_none = 0, flick_asked = 1 };

} // namespace velmora::battle::logic

/// The npc phase: one call turns one step of the floor run into its list of presentation orders. It covers the
/// controller's own action, the reactions it set off, every companion's and enemy's turn start, decision and second
/// action in a fixed sequence of passes, the reinforcements and the floor's countdowns, and ends the list with the
/// end of the step. Nothing here draws.
namespace velmora::battle::turn {

using order_list_t = act::order_list_t;
using step_callback_t = std::function<bool(order_list_t&, std::shared_ptr<act::action_t>&, logic::FLICK_WEAPON&)>;

/// One entry of the phase's sequence. `pass` 0 to 3 goes to the npc decisions unchanged; `second_action_pass` is the
/// check for second actions.
struct npc_phase_step_t {
    std::int32_t pass = 0;
    std::int32_t band = 0;
};

namespace band {
/// The unit kept on the player's cell.
inline constexpr std::int32_t attached = 0;
inline constexpr std::int32_t valets = 1;
inline constexpr std::int32_t valets_again = 2;
inline constexpr std::int32_t enemies = 3;
inline constexpr std::int32_t enemies_again = 4;
} // namespace band

inline constexpr std::int32_t second_action_pass = 4;

/// Entry 0 alone is the short phase, entries 1 to 12 the full one.
inline constexpr std::array<npc_phase_step_t, 13> npc_phase_steps{
    {{0, 1}, {1, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {4, 4}, {1, 4}, {2, 4}}};

/// The floor's reinforcement record: every `period` turns, between `minimum` and `maximum` new enemies.
struct spawn_record_t {
    std::int16_t period = 0;
    std::int8_t minimum = 0;
    std::int8_t maximum = 0;
};

/// What the battle keeps for the npc phase from one step to the next.
struct npc_phase_state_t {
    /// A side's acting list must be built again and its turn start run.
    bool valets_fresh = true;
    bool enemies_fresh = true;
    std::int32_t step_count = 1;
    std::int32_t turn_count = 1;
    /// Units that must think out of turn; the phase drains it and drops it.
    std::unique_ptr<std::deque<gameid::UNIT_ID>> forced_think;
    /// Emptied at the start of every phase.
    std::shared_ptr<const void> phase_hold;
    /// The unit that the battle keeps on the player's cell.
    std::shared_ptr<unit::unit_t> attached;
    bool reinforcements = true;
};

/// What the phase asks of the battle scene. The floor run provides it over the battle system.
class npc_phase_host_t {
public:
    virtual ~npc_phase_host_t() = default;

    [[nodiscard]] virtual const system_t::unit_map_t& units() = 0;
    [[nodiscard]] virtual unit_registry_t& registry() = 0;
    [[nodiscard]] virtual std::shared_ptr<unit::player_unit_t> player() = 0;
    [[nodiscard]] virtual npc_phase_state_t& state() = 0;
    /// The queue of answers that the uses set off.
    [[nodiscard]] virtual std::deque<logic::reaction_entry_t>& reactions() = 0;
    /// The support skills held back for later: those of the npcs' uses and of the turn starts.
    [[nodiscard]] virtual std::deque<logic::reaction_entry_t>& held_reactions() = 0;
    /// The floor state with its alert and anacoustic records.
    [[nodiscard]] virtual global_state_t& floor_state() = 0;
    /// The time-stop counter of the floor state is set.
    [[nodiscard]] virtual bool time_stopped() = 0;
    [[nodiscard]] virtual logic::cell_grid_t grid() = 0;
    /// The room of a cell; -1 outside every room.
    [[nodiscard]] virtual std::int32_t room_of(math::point_t cell) = 0;
    /// The player's cell at the last check, x + width * y.
    [[nodiscard]] virtual std::int32_t remembered_player_cell() = 0;
    [[nodiscard]] virtual const std::vector<system_t::floor_object_entry_t>& floor_objects() = 0;
    /// The companions' order table: the rank and the late flag of a unit; none without an entry.
    [[nodiscard]] virtual std::optional<unit::order_key_t> order_key(gameid::UNIT_ID id) = 0;
    /// Nothing may happen on the floor now; while nothing sets it, never.
    [[nodiscard]] virtual bool halted() = 0;
    /// The store's result table holds a result.
    [[nodiscard]] virtual bool result_decided() = 0;
    /// The reinforcement columns of the floor's record; none while the floor has no record.
    [[nodiscard]] virtual std::optional<spawn_record_t> spawn_record() = 0;
    /// A uniform count from `low` to `high` on the dungeon's battle word, its draw counter reset first.
    [[nodiscard]] virtual std::int32_t draw_spawn_count(std::int32_t low, std::int32_t high) = 0;
    /// Up to `count` new enemies anywhere on the floor, away from the player; the battle adds them to its units.
    [[nodiscard]] virtual std::vector<std::shared_ptr<unit::unit_t>> spawn_enemies(std::int32_t count) = 0;
    /// The dungeon's reservations; none outside a dungeon.
    [[nodiscard]] virtual data::reserve_map_t* reservations() = 0;
};

/// The phase's state, handed to every think step.
struct npc_phase_ctx_t {
    npc_phase_host_t* host = nullptr;
    order_list_t* orders = nullptr;
    std::weak_ptr<unit::unit_t> current;
    phase_cells_t cells;
    unit_roster_t roster;
    std::shared_ptr<act::action_t> action;
    unit::unit_t* phase_unit = nullptr;
    bool enemy_reacted = false;
    std::weak_ptr<unit::unit_t> last_actor;
    acted_ids_t acted_ids;
    /// The units of a band's last collection that had not acted, in the roster's order: while the roster stays and
    /// no acted id was taken out and no turn start ran, the band's next collection looks at these alone.
    struct band_candidates_t {
        std::vector<const roster_entry_t*> entries;
        roster_kind_t kind = roster_kind_t::other;
        std::uint64_t roster_generation = 0;
        std::uint64_t erasures = 0;
        bool valid = false;
        /// The band's units that had acted by the last collection and whose slow counter still stood after it.
        std::vector<const roster_entry_t*> slowed_acted;
        /// The lists before, while the collection walks them.
        std::vector<const roster_entry_t*> last;
        std::vector<const roster_entry_t*> last_slowed;
    } candidates;
    /// -1 while the player's cell event is owed.
    std::int32_t player_event = 0;
    bool stop = false;
    bool no_count = false;
};

/// A reaction's choice: the skill to use and where the reactor turns.
struct reaction_choice_t {
    const info::skillinf_t* skill = nullptr;
    std::int32_t facing = 0;
};

/// What the phase calls of the npc decisions, the turn starts, the cell events and the death rules. The battle
/// connects them; an empty one does nothing and answers zero.
struct npc_phase_services_t {
    /// Decides and acts for one npc, appending its orders: positive acted, negative passed, 0 nothing.
    hook_t<std::int32_t(order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit, std::int32_t action_number,
                        unit::unit_t* phase_unit, std::int32_t pass, std::int32_t mode, std::int32_t flag,
                        bool reacted)>
        think_npc;
    hook_t<void(order_list_t& orders, unit::unit_t& valet, const std::shared_ptr<unit::unit_t>& last_actor,
                std::int32_t action_number, bool full)>
        valet_turn_start;
    hook_t<void(order_list_t& orders, unit::unit_t& enemy, const std::shared_ptr<unit::unit_t>& last_actor,
                std::int32_t action_number)>
        enemy_turn_start;
    /// The turn's hit-point change of a slowed unit, as orders; the death check follows. Like a turn start, they wait
    /// for the last actor while it lives, so that they come after what it did and after the unit's own turn start.
    hook_t<turn_hp_view_t(order_list_t& orders, unit::unit_t& unit, const std::shared_ptr<unit::unit_t>& last_actor,
                          std::int32_t action_number, std::int32_t mask, bool skip)>
        turn_result_orders;
    /// Turns the unit to the opposite facing, uses its flick item and turns it back.
    hook_t<bool(order_list_t& orders, unit::unit_t& unit)> weapon_flick;
    /// Picks up what lies under the player after it moved; true cuts the phase short.
    hook_t<bool(order_list_t& orders, unit::unit_t& unit)> pick_up_under;
    hook_t<reaction_choice_t(unit::unit_t& reactor, unit::unit_t& target, const info::skillinf_t* skill,
                             std::int32_t forced)>
        reaction_choice;
    /// Carries out a chosen use of an npc; the player's begins by clearing the snapshot counters.
    hook_t<void(order_list_t& orders, unit::unit_t& unit, logic::level_result_ctx_t& request, bool facing_changed)>
        npc_act;
    hook_t<void(order_list_t& orders, unit::unit_t& player, logic::level_result_ctx_t& request, bool facing_changed)>
        npc_act_begin;
    /// Whether the dungeon record holds a companion join, left by a fallen companion that hands its place on.
    hook_t<bool()> join_pending;
    /// Takes that join out of the dungeon record and performs it, its orders into the list; the companion, or none.
    hook_t<std::shared_ptr<unit::unit_t>(order_list_t& orders)> perform_join;
    /// The controller forgets its remembered entries when an alert ends.
    hook_t<void(unit::unit_t& enemy)> forget_entries;
    /// The player's cell event at the end of the phase, whose scopes are flushed into the list for the units given.
    hook_t<void(order_list_t& orders, unit::player_unit_t& player, std::int32_t cell,
                const std::vector<gameid::UNIT_ID>& units)>
        player_cell_event_scoped;
};

[[nodiscard]] npc_phase_services_t& npc_phase_services();

/// Runs the phase for the unit (usually the player). An empty callback does not act; `no_count` neither calls it nor
/// counts the step, and keeps units that acted or passed from acting. The list always ends with a `turnend_t`.
[[nodiscard]] order_list_t run_npc_phase(npc_phase_host_t& host, unit::unit_t& unit, const step_callback_t& callback,
                                         bool short_phase, bool no_count);

/// The answers to a use that the controller carried out outside a phase, as the phase gives them after the
/// controller's own action: the first answer of an enemy or of a reaction skill plays into the list, the others stay
/// queued until the next batch clears them.
void answer_controller_use(npc_phase_host_t& host, order_list_t& orders);

/// One npc decides and acts; the answer of the decisions.
std::int32_t npc_think_step(npc_phase_ctx_t& ctx, const std::shared_ptr<unit::unit_t>& unit, std::int32_t action_number,
                            std::int32_t pass, std::int32_t mode, std::int32_t flag);

struct act_result_t {
    std::int32_t result = 0;
    bool grew = false;
};
/// One act of the actors loop: the think step with the band's action number.
act_result_t act_one(npc_phase_ctx_t& ctx, std::int32_t band_of_step, std::size_t remembered_length,
                     const std::shared_ptr<unit::unit_t>& unit, std::int32_t pass, std::int32_t mode);

} // namespace velmora::battle::turn
