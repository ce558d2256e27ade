#include "battle/system/wiring_scene_queries.h"

#include "battle/ai/battle_floor.h"
#include "battle/ai/unit_steps.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/targets.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"

#include <algorithm>

namespace velmora::battle {
namespace {

/// The first unit of the class (the target rules' mode) in the player's range toward the direction, in unit order.
std::shared_ptr<unit::unit_t> find_unit_for(system_t& system, std::int32_t unit_class, std::int32_t direction) {
    const auto player = system.player();
    if (!player || !system.floor()) {
        return nullptr;
    }
    ai::battle_npc_floor_t floor(system);
    const logic::battle_scene_t& scene = floor.scene();
    const auto bodies = scene.units();
    const auto self = std::ranges::find_if(bodies, [&](const logic::body_t& body) { return body.id == player->id(); });
    if (self == bodies.end()) {
        return nullptr;
    }
    const logic::body_t* found = logic::first_target_in_direction(scene, *self, unit_class, direction, std::nullopt);
    return found != nullptr ? found->unit : nullptr;
}

/// Out of play: its race change forced it aside or its kind holds it, and nothing keeps it busy on the stage.
bool out_of_play(const unit::unit_t& unit) {
    return (unit.forced_active || unit.is_held()) && !unit.is_busy();
}

} // namespace

void connect_scene_queries() {
    scene_hooks().find_unit_for = find_unit_for;
    logic::use_hooks().is_active_unit = out_of_play;
}

} // namespace velmora::battle
