#pragma once

#include "battle/act/order.h"
#include "battle/system/picking.h"
#include "core/node/state.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace velmora::Interface {
class interface_t;
class cockpit_t;
} // namespace velmora::Interface
namespace velmora::battle::unit {
class unit_t;
class player_unit_t;
class ltrap_t;
} // namespace velmora::battle::unit

namespace velmora::battle {

class system_t;
class main_t;
struct player_action_t;

/// What the battle scene and its floor run ask of the parts of the battle that connect to them: the stage, the HUD,
/// the npc-phase drivers, the camp's screens and the debug commands. Each one that is empty answers as though there
/// were nothing there: no facade means no scene, no driver means the command is not carried out.
struct scene_hooks_t {
    /// The presentation facade of a new scene.
    std::function<std::unique_ptr<Interface::interface_t>(system_t&)> make_facade;
    /// The HUD of the scene.
    std::function<Interface::cockpit_t*(system_t&)> cockpit;
    /// The view that the floor is drawn with in this frame.
    std::function<std::optional<pick_view_t>(system_t&)> pick_view;

    /// The first turn's opening voices of the floor.
    std::function<void(system_t&)> opening_voices;

    // The floor's start.
    /// The floor-start presentation, the markers and the entry orders of the player's cell.
    std::function<void(system_t&)> enter_floor;

    // The npc-phase drivers: each carries out one command of the player and the npcs' answers to it.
    std::function<void(main_t&, unit::player_unit_t&, bool flag, inputter::state_t&, std::int32_t direction)> step_move;
    std::function<void(main_t&, unit::player_unit_t&, bool controller, inputter::state_t&, std::int32_t direction)>
        step_stay_value;
    std::function<void(main_t&, unit::player_unit_t&, bool flag)> take_action;
    /// The turn that putting something on takes: the player stays as it faces, running on the spot when `running`.
    std::function<void(main_t&, unit::player_unit_t&, bool flag, bool running)> stay_turn;
    std::function<void(main_t&, bool controller)> take_pass;
    /// The npc phase after one step of an automatic move.
    std::function<void(main_t&, unit::player_unit_t&, bool flag, inputter::state_t&, std::int32_t facing)>
        auto_move_step;
    /// An item or skill use chosen in a menu: the prepared step driver, or the npc action that may wait.
    std::function<void(main_t&, unit::unit_t&, inputter::state_t&, player_action_t&, bool controller)> run_action;
    /// The stage's records of actors that are gone grow older by a turn.
    std::function<void(system_t&)> age_leftovers;
    /// The turn's presentation orders, built and run.
    std::function<void(system_t&)> run_turn_orders;
    /// The controlled npcs' automatic actions (mode 1); true when any order ran.
    std::function<bool(system_t&)> controlled_npc_actions;
    /// A watched npc acts by its controller, adding the orders that show it.
    std::function<void(system_t&, unit::unit_t&, act::order_list_t&)> act_by_controller;
    /// A trap's own action against the player; negative stops the floor step. The orders that show it are added to
    /// the strike, which plays once the step's lines are shown.
    std::function<std::int32_t(system_t&, unit::ltrap_t&, bool passed_over, act::order_list_t& strike)> trap_act;

    // Presentation that the stage and the HUD own.
    /// The floor around the player is revealed and its map drawn again.
    std::function<void(system_t&)> reveal_floor;
    /// The HUD's capture marker at a cell.
    std::function<void(system_t&, std::int32_t id, math::point_t cell)> capture_marker;
    std::function<void(system_t&)> deferred_save;
    /// The log view opened `step` lines back (negative) or forward; the node that holds the floor run.
    std::function<std::shared_ptr<void>(system_t&, std::int32_t step, std::function<void()> on_close)> log_view;
    std::function<std::shared_ptr<void>(system_t&)> manual;
    std::function<std::int32_t(system_t&)> display_mode;
    std::function<void(system_t&, std::int32_t mode)> set_display_mode;
    /// The guide of the diagonal cells around the player's cell, shown while it is kept.
    std::function<std::shared_ptr<void>(system_t&, math::point_t cell)> diagonal_guide;
    /// The facing arrow and highlight while the player turns in place, shown while it is kept.
    std::function<std::shared_ptr<void>(system_t&, const unit::player_unit_t&)> facing_overlay;
    /// The attack range toward the player's facing, shown while it is kept.
    std::function<std::shared_ptr<void>(system_t&, const unit::player_unit_t&)> range_overlay;
    /// The path overlay from the player toward a rectangle, shown while it is kept.
    std::function<std::shared_ptr<void>(system_t&, const math::rect_t&)> path_overlay;
    /// A unit still has an entrance to make, so the floor is not won yet.
    std::function<bool(system_t&, const unit::unit_t&)> unit_pending;
    /// A unit is shown on the floor and not covered by another.
    std::function<bool(system_t&, const unit::unit_t&)> unit_shown;

    // What other parts of the battle decide.
    std::function<void(system_t&, bool silent)> check_turn_warnings;
    /// True when the active player changed.
    std::function<bool(system_t&, std::int32_t unit_id, std::int32_t mode)> set_active_player;
    /// The camp's shortcut screen over the battle; the node that holds the floor run.
    std::function<std::shared_ptr<void>(main_t&, std::int32_t mode, std::int32_t index)> shortcut_screen;
    /// Uses a skill through the battle's game-state interface; -1 when it was not used.
    std::function<std::int32_t(main_t&, inputter::state_t&, std::int32_t skill_id)> use_skill;
    /// Whether the player may use an item of the inventory now.
    std::function<bool(main_t&, std::int32_t index)> can_use_item;
    /// The typed debug commands; true when one acted.
    std::function<bool(main_t&, inputter::state_t&)> debug_commands;
    /// A unit of the given class in the player's range toward a direction.
    std::function<std::shared_ptr<unit::unit_t>(system_t&, std::int32_t unit_class, std::int32_t direction)>
        find_unit_for;
    /// The direction that the player steps in when asked for one, helped towards the wanted angle (radians, 0 up,
    /// clockwise; NaN for a key), or -1 when it cannot step that way.
    std::function<std::int32_t(system_t&, unit::player_unit_t&, std::int32_t direction, double desired)> step_direction;
};

[[nodiscard]] scene_hooks_t& scene_hooks();

} // namespace velmora::battle
