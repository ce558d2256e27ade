#pragma once

#include "battle/logic/usefulness.h"
#include "foundation/util/hook.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
struct skillinf_t;
} // namespace velmora::info
namespace velmora::battle::unit {
class unit_t;
}
namespace velmora::battle::logic {
class battle_scene_t;
}

namespace velmora::battle::ai {

/// How an npc notices others: within `margin` cells of its rectangle, or, unless blind, anywhere in its room.
struct npc_sight_t {
    std::int32_t margin = 0;
    bool blind = false;
};

/// What the npc skill use asks of the floor run and of the rules built beside it. The battle connects them; while
/// one is empty it answers false, zero or nothing: no scene means no area, so only uses in a fixed direction happen.
struct skill_use_hooks_t {
    /// The unit's floor with its units, as the area and target rules read them.
    hook_t<std::shared_ptr<logic::battle_scene_t>(unit::unit_t& unit)> scene;
    /// The floor run's tracked units (the companions that follow the player).
    hook_t<std::vector<std::shared_ptr<unit::unit_t>>(const unit::unit_t& unit)> tracked_units;
    hook_t<npc_sight_t(const unit::unit_t& unit)> sight;
    /// The kind byte of the current floor's record (byte 2 of its id).
    hook_t<std::int32_t(const unit::unit_t& unit)> floor_kind;
    /// The companion chain holds a companion with at least one hit point.
    hook_t<bool(const unit::unit_t& unit)> has_living_companion;
    /// The player's set of units affected this phase is not empty.
    hook_t<bool(const unit::unit_t& player)> player_affected_any;
};

[[nodiscard]] skill_use_hooks_t& skill_use_hooks();

/// An effect kind's usefulness test for the npc decisions: (user, target, definition, mode).
using kind_usefulness_t = std::function<logic::usefulness_t(unit::unit_t& user, unit::unit_t& target,
                                                            const info::skillinf_t& definition, std::int32_t mode)>;

/// The usefulness tests by effect kind that the marking of directions asks. The condition, refresh, copy and attack
/// kinds are there from the start; the other kinds add theirs.
[[nodiscard]] std::map<std::int32_t, kind_usefulness_t>& kind_usefulness_tests();

} // namespace velmora::battle::ai
