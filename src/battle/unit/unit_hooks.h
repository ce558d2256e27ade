#pragma once

#include "battle/unit/unit.h"

#include <vector>

#include <functional>
#include <memory>

namespace velmora {
class kdl_value_t;
}
namespace velmora::Interface {
class interface_t;
}
namespace velmora::battle::act {
class order_t;
}

namespace velmora::battle::unit {

class npc_unit_t;
class enemy_unit_t;
class valet_unit_t;

/// What the units ask of the turn code, the controllers and the battle scene. The battle connects them when it is
/// built; until then a unit answers as though there were none: no conditions advance, no floor-wide passives, no
/// controller saved, no unit to relink.
struct unit_hooks_t {
    std::function<std::unique_ptr<advance_conditions_result_t>(unit_t&)> advance_conditions;
    /// The passives that the current floor gives to every unit.
    std::function<data::append_conditions_t(system_t*)> append_set;
    /// A unit of the battle by its id; the battle may be null in a test.
    std::function<std::shared_ptr<unit_t>(system_t*, gameid::UNIT_ID)> find_unit;
    std::function<std::shared_ptr<unit_t>(system_t*)> find_player;
    /// The battle's presentation facade.
    std::function<Interface::interface_t*(system_t&)> facade;
    std::function<void(const logic::pc_t&, kdl_writer_t&)> save_pc;
    std::function<void(const logic::ai_t&, kdl_writer_t&)> save_ai;
    /// Shows or refreshes a stealthy npc by its controller's mode.
    std::function<void(npc_unit_t&, std::int32_t mode, bool hide, std::vector<std::shared_ptr<act::order_t>>&, void*)>
        npc_presence;
    std::function<std::int32_t(enemy_unit_t&, bool forced)> enemy_controller_mode;
    std::function<std::int32_t(valet_unit_t&, bool forced)> valet_controller_mode;
    std::function<double(valet_unit_t&)> valet_stealth_alpha;
    /// A new enemy may carry an item, drawn on the battle's engine.
    std::function<void(enemy_unit_t&)> roll_carried_item;
    /// The controllers of a restored unit from its "pc" and "ai".
    std::function<void(unit_params_t&, const kdl_value_t& object)> make_controllers;
    /// Hands the player controller's presentation to the player's actor.
    std::function<void(unit_t&)> player_attach_to_actor;
    /// The controller that a new unit makes at once: the player's.
    std::function<void(unit_t&)> make_controller;
    /// What the player's worn equipment adds to a base block.
    std::function<stat_block_t(const stat_block_t& base, gameid::RACE_ID race)> equipment_stats;
    /// The current floor's default number of turns, and whether its rules make the player immune to 0x2400001e.
    std::function<std::int32_t(system_t*)> floor_turn_allowance;
    std::function<bool(system_t*)> floor_rule_immunity;
    /// The stage rank that the scenario gives the battle, at least 1.
    std::function<std::int32_t(system_t*)> stage_rank;
    /// Counts a change of the party, for the deviltry view.
    std::function<void()> party_changed;
};

[[nodiscard]] unit_hooks_t& unit_hooks();

} // namespace velmora::battle::unit
