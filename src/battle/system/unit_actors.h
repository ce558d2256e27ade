#pragma once

#include "foundation/util/hook.h"
#include "interface/interface.h"

#include <cstdint>
#include <memory>

namespace velmora::core {
class core_t;
}
namespace velmora::driver {
class has_push_t;
}
namespace velmora::Interface {
struct unit_actor_init_t;
}
namespace velmora::battle::unit {
class object_t;
class unit_t;
class lower_t;
class ltrap_t;
class enemy_unit_t;
class bogey_unit_t;
} // namespace velmora::battle::unit

/// How the units and the objects lying on the floor join the stage: the request from which the stage makes a newcomer's
/// actor, and the HUD entries and status that follow it.
namespace velmora::battle {

class system_t;

/// The mode in which an actor joins: a unit added in the middle of the floor, which skips the companions' HUD entry and
/// brings the player's view up to date.
inline constexpr std::int32_t mid_floor_mode = 2;
/// The mode in which the units and floor objects of a saved battle come back: neither set-up nor arrival in the
/// middle of the floor.
inline constexpr std::int32_t restored_mode = 1;

/// The shape kinds of the stage's requests, by what stands there.
namespace shape_kind {
inline constexpr std::int32_t plain_object = 0;
inline constexpr std::int32_t trap = 1;
inline constexpr std::int32_t item = 2;
inline constexpr std::int32_t kind_5_object = 3;
inline constexpr std::int32_t kind_4_object = 4;
inline constexpr std::int32_t marked_object = 5;
inline constexpr std::int32_t inanimate_unit = 6;
inline constexpr std::int32_t npc = 7;
inline constexpr std::int32_t aura_npc = 8;
/// Every key unit takes the first of the key shapes: no unit here carries a shape of its own among them.
inline constexpr std::int32_t key_first = 9;
inline constexpr std::int32_t party = 12;
inline constexpr std::int32_t player = 13;
} // namespace shape_kind

[[nodiscard]] std::shared_ptr<Interface::unit_actor_init_t> unit_actor_init(const system_t& system,
                                                                            const unit::unit_t& unit);
[[nodiscard]] std::shared_ptr<Interface::unit_actor_init_t> lower_actor_init(const system_t& system,
                                                                             const unit::lower_t& object);

/// The commands that follow a unit's actor into the stage, pushed onto the point.
void present_unit(system_t& system, driver::has_push_t& point, unit::unit_t& unit, std::int32_t mode);
void present_lower(system_t& system, driver::has_push_t& point, unit::lower_t& object, std::int32_t mode);
/// In the middle of the floor the player's view learns who came into sight and who left it.
void refresh_sight(system_t& system, driver::has_push_t& point, std::int32_t mode);
/// The status of an enemy on the HUD.
void push_unit_status(system_t& system, driver::has_push_t& point, unit::enemy_unit_t& enemy);

/// The command that makes the actor, with what follows it; a zero wait when the stage made none.
[[nodiscard]] Interface::node_ptr add_unit_actor(system_t& system, unit::unit_t& unit, std::int32_t mode);
[[nodiscard]] Interface::node_ptr add_lower_actor(system_t& system, unit::lower_t& object, std::int32_t mode);
/// The player's opening figures on the HUD; nothing while the dungeon's selectors lower the level.
void push_player_figures(system_t& system, driver::has_push_t& container);
/// Either of them, by what the object is.
[[nodiscard]] Interface::node_ptr add_object_actor(system_t& system, const unit::object_t& object, std::int32_t mode);
/// When the core is a battle scene, the unit's actor joins it in the middle of the floor, pushed into the container.
std::shared_ptr<driver::has_push_t> add_unit_to_stage(std::shared_ptr<driver::has_push_t> container, core::core_t& core,
                                                      unit::unit_t& unit);

/// How the pursuer arrives: its fade, and the options that the fade takes.
struct bogey_arrival_t {
    bool first = false;
    /// 0 fades in unless `first`, 1 fades with the caller's own options, any other value plainly.
    std::int32_t fade_mode = 0;
};
/// What the pursuer's arrival made; empty when none came.
struct brought_bogey_t {
    /// Held by the arrival's presentation; none in mode 1.
    std::shared_ptr<int> token;
    Interface::node_ptr sequence;
    Interface::node_ptr driver;
    std::shared_ptr<unit::bogey_unit_t> pursuer;
};
/// The pursuer of a kind comes onto the floor beside the player, once: a second arrival while one is there, a battle
/// without a player and a kind without a record bring nothing.
brought_bogey_t bring_bogey(system_t& system, gameid::UNIT_ID kind, const bogey_arrival_t& arrival,
                            const Interface::node_ptr& extra, std::int32_t mode);

/// What the newcomers' presentation asks of the HUD, the stage and the sight rules. Each one that is empty shows
/// nothing.
struct unit_actor_hooks_t {
    /// Whether the unit's passive-119 effect shows on its actor.
    hook_t<bool(const unit::unit_t&)> shows_effect;
    /// The status entry of a unit: its number, name, flag and its two gauge values.
    hook_t<Interface::node_ptr(system_t&, gameid::UNIT_ID, const std::u16string& name, bool flag, double value,
                               double maximum)>
        unit_status;
    /// The mark of a trap that shows before it is set off.
    hook_t<Interface::node_ptr(system_t&, gameid::UNIT_ID, bool untriggered, bool on)> trap_mark;
    /// Who came into the player's sight and who left it, pushed onto the point.
    hook_t<void(system_t&, driver::has_push_t&)> sight_changes;
    /// The HUD's status figure of the party (a value and a count), and the refresh of the companions' panel.
    hook_t<Interface::node_ptr(system_t&, std::int32_t value, std::int32_t count)> status_figure;
    hook_t<Interface::node_ptr(system_t&)> valet_panel;
    /// The pursuer's arrival after the extra node: its join to the player and, unless mode 1, its fade.
    hook_t<Interface::node_ptr(system_t&, unit::bogey_unit_t& pursuer, const bogey_arrival_t&,
                               const Interface::node_ptr& extra, const std::shared_ptr<int>& token, std::int32_t mode)>
        bogey_arrival;
};
[[nodiscard]] unit_actor_hooks_t& unit_actor_hooks();

/// Lets the act orders and the floor's makers add actors through the scene. Once at start-up.
void connect_unit_actors();

} // namespace velmora::battle
