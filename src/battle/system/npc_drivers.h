#pragma once

#include "battle/act/order.h"
#include "battle/turn/npc_phase.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace velmora::battle::logic {
struct level_result_ctx_t;
}

namespace velmora::battle {

class system_t;
class main_t;

/// The npc phase's view of a battle scene: its units, floor and store, and what the phase keeps from one step to the
/// next.
class scene_phase_host_t final : public turn::npc_phase_host_t {
public:
    explicit scene_phase_host_t(system_t& system) : system_(&system) {}

    [[nodiscard]] const system_t::unit_map_t& units() override;
    [[nodiscard]] unit_registry_t& registry() override;
    [[nodiscard]] std::shared_ptr<unit::player_unit_t> player() override;
    [[nodiscard]] turn::npc_phase_state_t& state() override { return state_; }
    /// The first reaction queue of the scene's floor run, which skill resolution fills; empty without a run.
    [[nodiscard]] std::deque<logic::reaction_entry_t>& reactions() override;
    [[nodiscard]] std::deque<logic::reaction_entry_t>& held_reactions() override;
    [[nodiscard]] global_state_t& floor_state() override;
    [[nodiscard]] bool time_stopped() override;
    [[nodiscard]] logic::cell_grid_t grid() override;
    [[nodiscard]] std::int32_t room_of(math::point_t cell) override;
    [[nodiscard]] std::int32_t remembered_player_cell() override;
    [[nodiscard]] const std::vector<system_t::floor_object_entry_t>& floor_objects() override;
    [[nodiscard]] std::optional<unit::order_key_t> order_key(gameid::UNIT_ID id) override;
    /// No rule says what halts the floor run, so it never halts.
    [[nodiscard]] bool halted() override { return false; }
    [[nodiscard]] bool result_decided() override;
    /// The current floor's record, as entered or as restored with a saved battle.
    [[nodiscard]] std::optional<turn::spawn_record_t> spawn_record() override;
    [[nodiscard]] std::int32_t draw_spawn_count(std::int32_t low, std::int32_t high) override;
    /// The set-up's reinforcements, without their own limit of the floor's number: the phase has just counted the
    /// enemies that stand.
    [[nodiscard]] std::vector<std::shared_ptr<unit::unit_t>> spawn_enemies(std::int32_t count) override;
    [[nodiscard]] data::reserve_map_t* reservations() override;

private:
    system_t* system_;
    turn::npc_phase_state_t state_;
    /// Answers for a scene between floor runs, when no use can queue anything.
    std::deque<logic::reaction_entry_t> no_run_reactions_;
};

/// The host of a scene, made on first use and kept with the scene.
[[nodiscard]] scene_phase_host_t& phase_host(system_t& system);

/// Kinds of step that the drivers leave in the floor run's pointer gesture.
namespace step_kind {
inline constexpr std::int32_t move = 1;
inline constexpr std::int32_t stay = 2;
inline constexpr std::int32_t prepared = 4;
inline constexpr std::int32_t pass = 5;
} // namespace step_kind

/// What the drivers ask of the player's side of the floor run, which `connect_npc_phase_services` connects; each
/// empty one (a test's) adds nothing.
struct npc_driver_hooks_t {
    /// The player's orders for a step toward a direction (0 to 8).
    std::function<void(act::order_list_t&, unit::player_unit_t&, std::int32_t direction)> move_orders;
};
[[nodiscard]] npc_driver_hooks_t& npc_driver_hooks();

/// The controller commands that the two step callbacks leave.
inline constexpr std::int32_t move_command = 0x10000081;
inline constexpr std::int32_t stay_command = 0x10000082;

/// The player's step toward a direction, and every npc's answer.
bool step_move(main_t& run, act::order_list_t& out, unit::player_unit_t& unit, bool step_flag, inputter::state_t& state,
               std::int32_t direction);
/// The player stays, turned to `value` (-1 keeps its facing), running on the spot when `flag` is set.
bool step_stay(main_t& run, act::order_list_t& out, unit::player_unit_t& unit, bool step_flag, inputter::state_t* state,
               std::int32_t value, bool flag);
/// The player uses its standing choice.
bool step_prepared(main_t& run, act::order_list_t& out, unit::unit_t& unit, bool step_flag, inputter::state_t* state);
/// The unit uses a choice made in a menu.
bool step_prepared(main_t& run, act::order_list_t& out, unit::unit_t& unit, bool step_flag, inputter::state_t* state,
                   const logic::level_result_ctx_t& choice);
/// The player passes; the npcs act.
bool step_pass(main_t& run, act::order_list_t& out, unit::unit_t& unit, bool pass_flag);

/// Set whenever a driver starts a turn's orders; the automatic save clears it.
[[nodiscard]] bool& turn_taken();

/// Sets the scene hooks of the npc-phase drivers.
void connect_npc_drivers();

} // namespace velmora::battle
