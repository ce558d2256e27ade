/*
 * Turns the player's chosen step into a whole turn. Each driver tells the npc phase how the step
 * is made, by a callback, the standing choice or a menu's choice, and one common frame builds the
 * orders, counts them, runs them and settles the input. The phase sees the battle through a host
 * that is kept with the scene, so its state carries over from step to step. The scene hooks at the
 * end connect the drivers to the floor run; they drop their order lists, since the orders have
 * already been run.
 */
#include "battle/system/npc_drivers.h"

#include "battle/system/scene_views.h"

#include "battle/act/move_orders.h"
#include "battle/ai/npc_act.h"
#include "battle/logic/controller.h"
#include "battle/resolve/reaction.h"
#include "battle/system/battle_setup.h"
#include "battle/system/event_serial.h"
#include "battle/system/main.h"
#include "battle/system/play_turn_counters.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/turn/rule_callbacks.h"
#include "battle/turn/step_callbacks.h"
#include "battle/unit/kinds.h"
#include "data/random/draws.h"
#include "data/tables/floor.h"
#include "foundation/util/grid.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

namespace velmora::battle {

namespace {

/// How long the core runs fast after a step, so that the orders start in this frame.
constexpr double step_boost_seconds = 0.1;
constexpr std::int32_t last_direction = 8;

void set_command(unit::unit_t& unit, std::int32_t command) {
    // The value and flag are reset with the word, so nothing of the previous command stays beside
    // the new one.
    logic::pc_t& pc = logic::pc_of(unit);
    pc.command_word = command;
    pc.command_value = 0;
    pc.command_flag = false;
}

// What sets one driver apart within the common frame: the kind left in the pointer gesture,
// whether the event serial advances, and whether the step ends as a pass.
struct driver_t {
    std::int32_t kind = 0;
    bool counts_think = true;
    bool pass = false;
};

/// The common frame of every driver around the rules' call that builds the turn's orders.
bool drive(main_t& run, act::order_list_t& out, unit::unit_t& unit, inputter::state_t* state, const driver_t& driver,
           const std::function<act::order_list_t(turn::npc_phase_host_t&)>& build) {
    run.think_pending = false;
    system_t& system = run.system();
    // The snapshot is reset and the serial advanced before the build, so the rules work from both
    // in their new state.
    ai::battle_snapshot_reset(system.player().get());
    if (driver.counts_think) {
        advance_event_serial();
    }
    out = build(phase_host(system));
    // The orders are counted before they run; a pass is counted with the last argument false.
    count_turn_orders(system.turn(), out, !driver.pass);
    turn_taken() = true;
    act::run_orders(run.facade(), out);
    run.pointer_gesture = driver.kind;
    run.lower_phase = 0;
    // A pass asks for another step instead of closing the input. The other kinds close it only
    // when the caller gave a state, so a null state leaves the input as it is.
    if (driver.pass) {
        system.step_again();
    } else if (state != nullptr) {
        run.close_step_input(*state);
    }
    static_cast<void>(unit);
    system.boost_advance(step_boost_seconds);
    return true;
}

} // namespace

const system_t::unit_map_t& scene_phase_host_t::units() {
    return system_->units();
}

unit_registry_t& scene_phase_host_t::registry() {
    return system_->registry;
}

std::shared_ptr<unit::player_unit_t> scene_phase_host_t::player() {
    return system_->player();
}

std::deque<logic::reaction_entry_t>& scene_phase_host_t::reactions() {
    if (const std::shared_ptr<main_t> run = system_->run()) {
        return run->resolution().reactions[0];
    }
    // Both queues share this fallback. It is emptied on each call because the caller gets a
    // reference it can write to, and entries left there would otherwise show up in the next
    // answer.
    no_run_reactions_.clear();
    return no_run_reactions_;
}

std::deque<logic::reaction_entry_t>& scene_phase_host_t::held_reactions() {
    if (const std::shared_ptr<main_t> run = system_->run()) {
        return run->resolution().reactions[1];
    }
    no_run_reactions_.clear();
    return no_run_reactions_;
}

global_state_t& scene_phase_host_t::floor_state() {
    // The floor state is synchronised first, so the returned reference does not show values from
    // before this call.
    sync_floor_state(*system_);
    return system_->global_state();
}

bool scene_phase_host_t::time_stopped() {
    sync_floor_state(*system_);
    const auto& watch = system_->global_state().stop_watch;
    // An unset watch and a watch at zero both mean that time runs.
    return watch.has_value() && *watch != 0;
}

logic::cell_grid_t scene_phase_host_t::grid() {
    const auto& floor = system_->floor();
    return floor ? logic::cell_grid_t{floor->width(), floor->height()} : logic::cell_grid_t{};
}

std::int32_t scene_phase_host_t::room_of(math::point_t cell) {
    const auto& floor = system_->floor();
    // Without a floor every cell answers -1.
    return floor ? floor->floor_cell_index(cell) : -1;
}

std::int32_t scene_phase_host_t::remembered_player_cell() {
    return system_->turn().player_cell;
}

const std::vector<system_t::floor_object_entry_t>& scene_phase_host_t::floor_objects() {
    return system_->floor_objects();
}

std::optional<unit::order_key_t> scene_phase_host_t::order_key(gameid::UNIT_ID id) {
    return system_->entered_order_key(id);
}

bool scene_phase_host_t::result_decided() {
    return data::result_table().result != data::result_record_t::undecided;
}

std::int32_t scene_phase_host_t::draw_spawn_count(std::int32_t low, std::int32_t high) {
    // A reversed range answers its low end without drawing, so the random sequence does not move
    // on. Equal ends still go through the draw.
    if (high < low) {
        return low;
    }
    auto& engine = data::engine_of(data::edit_dungeon_data().engines, data::dungeon_word_t::general);
    // The engine is taken by reference from the dungeon record, so each draw advances the stored
    // sequence; drawing from a copy would repeat numbers.
    return random_int_between(engine, low, high);
}

std::optional<turn::spawn_record_t> scene_phase_host_t::spawn_record() {
    const info::floorinf_t* floor = system_->current_floorinf();
    if (floor == nullptr) {
        return std::nullopt;
    }
    return turn::spawn_record_t{floor->spawn_period, floor->spawn_count.low, floor->spawn_count.high};
}

std::vector<std::shared_ptr<unit::unit_t>> scene_phase_host_t::spawn_enemies(std::int32_t count) {
    return add_reinforcements(*system_, count, true);
}

data::reserve_map_t* scene_phase_host_t::reservations() {
    // The record's existence is tested before it is touched; null tells the phase that there are
    // no reservations to use.
    return data::has_dung2_record() ? &data::dung2_record().reservations : nullptr;
}

scene_phase_host_t& phase_host(system_t& system) {
    if (!system.phase_host_slot) {
        system.phase_host_slot = std::make_shared<scene_phase_host_t>(system);
    }
    // The cast back is unchecked, so the slot must never hold any other type. The host keeps a
    // plain pointer to the scene that stores it.
    return *std::static_pointer_cast<scene_phase_host_t>(system.phase_host_slot);
}

npc_driver_hooks_t& npc_driver_hooks() {
    static npc_driver_hooks_t hooks;
    return hooks;
}

bool& turn_taken() {
    // One flag for the whole process, not one for each scene.
    static bool taken = false;
    return taken;
}

bool step_move(main_t& run, act::order_list_t& out, unit::player_unit_t& unit, bool step_flag, inputter::state_t& state,
               std::int32_t direction) {
    // The callback holds the unit by reference, which is enough because the phase runs before this
    // function returns.
    const turn::step_callback_t callback = [&unit, direction](act::order_list_t& orders,
                                                              std::shared_ptr<act::action_t>&, logic::FLICK_WEAPON&) {
        set_command(unit, move_command);
        // Any direction outside 0 to 8 still leaves the move command but adds no move orders; the
        // npc phase goes on either way.
        if (direction >= 0 && direction <= last_direction) {
            if (const auto& moves = npc_driver_hooks().move_orders) {
                moves(orders, unit, direction);
            }
        }
        return false;
    };
    return drive(run, out, unit, &state, {step_kind::move}, [&](turn::npc_phase_host_t& host) {
        return turn::run_npc_phase(host, unit, callback, step_flag, false);
    });
}

bool step_stay(main_t& run, act::order_list_t& out, unit::player_unit_t& unit, bool step_flag, inputter::state_t* state,
               std::int32_t value, bool flag) {
    // The callback shares ownership of the player, so the unit must already be held by a shared
    // pointer; shared_from_this throws otherwise.
    const turn::step_callback_t callback =
        turn::stay_step(std::static_pointer_cast<unit::player_unit_t>(unit.shared_from_this()), value, flag ? 1 : 0);
    return drive(run, out, unit, state, {step_kind::stay}, [&](turn::npc_phase_host_t& host) {
        return turn::run_npc_phase(host, unit, callback, step_flag, false);
    });
}

bool step_prepared(main_t& run, act::order_list_t& out, unit::unit_t& unit, bool step_flag, inputter::state_t* state) {
    // The false keeps the event serial where it is, unlike a move, a stay or a pass.
    return drive(run, out, unit, state, {step_kind::prepared, false},
                 [&](turn::npc_phase_host_t& host) { return turn::run_npc_phase_ctx(host, unit, step_flag); });
}

bool step_prepared(main_t& run, act::order_list_t& out, unit::unit_t& unit, bool step_flag, inputter::state_t* state,
                   const logic::level_result_ctx_t& choice) {
    return drive(run, out, unit, state, {step_kind::prepared, false},
                 [&](turn::npc_phase_host_t& host) { return turn::run_npc_phase_step(host, unit, step_flag, choice); });
}

bool step_pass(main_t& run, act::order_list_t& out, unit::unit_t& unit, bool pass_flag) {
    // The empty callback gives the phase no step of the player's to build, and the null state fits
    // a pass, which closes no input.
    return drive(run, out, unit, nullptr, {step_kind::pass, true, true},
                 [&](turn::npc_phase_host_t& host) { return turn::run_npc_phase(host, unit, {}, false, pass_flag); });
}

void connect_npc_drivers() {
    scene_hooks_t& hooks = scene_hooks();
    hooks.step_move = [](main_t& run, unit::player_unit_t& unit, bool flag, inputter::state_t& state,
                         std::int32_t direction) {
        act::order_list_t orders;
        step_move(run, orders, unit, flag, state, direction);
    };
    // Copies the function assigned just above, so it has to come after it; replacing step_move
    // later would not change this hook.
    hooks.auto_move_step = hooks.step_move;
    hooks.step_stay_value = [](main_t& run, unit::player_unit_t& unit, bool controller, inputter::state_t& state,
                               std::int32_t direction) {
        act::order_list_t orders;
        step_stay(run, orders, unit, controller, &state, direction, true);
    };
    // No input state is at hand here, so the driver leaves the input open.
    hooks.take_action = [](main_t& run, unit::player_unit_t& unit, bool flag) {
        act::order_list_t orders;
        step_prepared(run, orders, unit, flag, nullptr);
    };
    hooks.stay_turn = [](main_t& run, unit::player_unit_t& unit, bool flag, bool running) {
        act::order_list_t orders;
        // The -1 keeps the player's facing, whereas the hook with a value passes a direction and
        // always sets the running flag.
        step_stay(run, orders, unit, flag, nullptr, -1, running);
    };
    hooks.take_pass = [](main_t& run, bool controller) {
        const auto player = run.system().player();
        // Without a player no turn is taken at all, so the npcs do not act either.
        if (!player) {
            return;
        }
        act::order_list_t orders;
        step_pass(run, orders, *player, controller);
    };
}

} // namespace velmora::battle
