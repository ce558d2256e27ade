#include "battle/system/play_floor_show.h"

#include "battle/system/player_setup.h"
#include "battle/system/saved_battle.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/interface.h"

namespace velmora::battle {
namespace {

/// The mode in which the restored come back: neither set-up nor arrival in the middle of the floor.
constexpr std::int32_t restored_mode = 1;
/// A player holding this passive brings its pursuer along; the two player kinds pursue each other.
constexpr std::int32_t pursuer_passive = 156;

/// The camera looks at the player's cell before the first frame of the restored floor.
void look_at(system_t& system, const unit::unit_t& player) {
    auto& scene = system.scene();
    system.detach_camera();
    scene.camera_preset->position = grid_cell_world(player.rect);
    scene.active.camera.position = scene.camera_preset->position;
}

} // namespace

void present_restored_floor(system_t& system, const restored_floor_t& /*restored*/) {
    Interface::interface_t& facade = system.facade();
    const auto& first = facade.front_driver();
    // The map is ordered by number, so the actors come back in the order their units were numbered.
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const auto& [number, object] : system.units()) {
        if (auto unit = std::dynamic_pointer_cast<unit::unit_t>(object)) {
            units.push_back(std::move(unit));
        }
    }
    std::shared_ptr<unit::unit_t> player;
    for (const auto& unit : units) {
        const Interface::node_ptr node = first->push(add_unit_actor(system, *unit, restored_mode));
        if ((unit->type & unit::type_bit::player) != 0) {
            player = unit;
            look_at(system, *unit);
            static_cast<void>(node->push(facade.set_player_actor(unit->id())));
        }
    }
    if (player && player->has_passive(pursuer_passive) && player->record() != nullptr) {
        if (const gameid::RACE_ID partner = partner_kind(player->record()->id); partner != 0) {
            static_cast<void>(bring_bogey(system, partner, {}, nullptr, restored_mode));
        }
    }
    for (const system_t::floor_object_entry_t& entry : system.floor_objects()) {
        if (entry.object) {
            static_cast<void>(first->push(add_lower_actor(system, *entry.object, restored_mode)));
        }
    }
    if (player) {
        // The cockpit shows the TP as it was saved, even beyond its cap.
        static_cast<void>(
            facade.driver()->push(facade.update_tp(player->id(), unit::player_tp(), unit::player_tp_cap(), false)));
    }
}

} // namespace velmora::battle
