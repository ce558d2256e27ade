#include "battle/system/play_floor_show.h"
#include "battle/system/battle_setup.h"

#include "battle/act/screen_suborders.h"
#include "battle/system/floor_makers.h"
#include "battle/system/player_setup.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/turn/condition_presenter.h"
#include "battle/turn/sight.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "core/driver/node.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/interface.h"

#include <map>

namespace velmora::battle {
namespace {

/// A player holding this passive brings its pursuer along; the two player kinds pursue each other.
constexpr std::int32_t pursuer_passive = 156;
/// How long a restored npc takes to fade back to its hiding, and the rank of that fade.
constexpr float restored_fade_seconds = 0.5f;
constexpr std::int32_t restored_fade_priority = 1;

/// The camera looks at the player's cell before the first frame of the restored floor.
void look_at(system_t& system, const unit::unit_t& player) {
    auto& scene = system.scene();
    system.detach_camera();
    scene.camera_preset->position = grid_cell_world(player.rect);
    scene.active.camera.position = scene.camera_preset->position;
}

/// A stealthy npc that hides where it stands fades again on its own hiding handle, so a unit that was see-through
/// before the save is see-through after it. One whose entrance is still pending takes its look at once.
void resume_fade(Interface::interface_t& facade, driver::has_push_t& node, unit::npc_unit_t& npc) {
    const std::optional<double> alpha = turn::resume_hiding(npc);
    if (!alpha) {
        return;
    }
    const Interface::fade_key_t to{.time = pending_flags(npc) != 0 ? 0.0f : restored_fade_seconds};
    static_cast<void>(node.push(facade.fade_actor(npc.id(), std::weak_ptr<const void>(npc.hiding_handle), {}, to,
                                                  restored_fade_priority, *alpha)));
}

/// The carried unit's actor rides on its carrier's again, once both actors are made.
void attach_carried(Interface::interface_t& facade, const std::map<gameid::UNIT_ID, Interface::node_ptr>& nodes,
                    gameid::UNIT_ID holder, gameid::UNIT_ID held) {
    const auto node_of = [&nodes](gameid::UNIT_ID unit) {
        const auto found = nodes.find(unit);
        return found != nodes.end() ? found->second : nullptr;
    };
    const Interface::node_ptr holder_node = node_of(holder);
    const Interface::node_ptr held_node = node_of(held);
    Interface::node_ptr attach = facade.begin_hug(held, holder, true);
    if (holder_node && held_node) {
        static_cast<void>(holder_node->push(driver::make_driver_stopper(held_node))->push(std::move(attach)));
    } else if (holder_node || held_node) {
        static_cast<void>((holder_node ? holder_node : held_node)->push(std::move(attach)));
    } else {
        static_cast<void>(facade.front_driver()->push(std::move(attach)));
    }
}

/// Time that stood still at the save stands still again: the stage takes on the stopped look, and the floor keeps
/// its token for the run to come, as though the time stop had just been used. Once the first picture is drawn, the
/// auras and effects run a second ahead, so that the still floor is not seen with every aura just starting.
void stop_the_world(system_t& system) {
    Interface::interface_t& facade = system.facade();
    const std::weak_ptr<act::world_holder_t> holder = kind_view(system).world_holder();
    static_cast<void>(facade.front_driver()->push(facade.the_world([holder](std::shared_ptr<const void>&& token) {
        if (const std::shared_ptr<act::world_holder_t> kept = holder.lock(); kept && token) {
            kept->world = std::move(token);
        }
    })));
    // The scene runs its drawn functions once more as it goes; by then there is no stage to warm up.
    const std::weak_ptr<core::core_t> alive = system.weak_from_this();
    system.queue_rendered([alive, &facade] {
        if (alive.lock()) {
            static_cast<void>(facade.driver()->push(facade.fast_forward()));
        }
    });
}

} // namespace

void present_restored_floor(system_t& system, const restored_floor_t& restored) {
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
    std::map<gameid::UNIT_ID, Interface::node_ptr> nodes;
    for (const auto& unit : units) {
        const Interface::node_ptr node = first->push(add_unit_actor(system, *unit, restored_mode));
        nodes.emplace(unit->id(), node);
        if (auto* npc = dynamic_cast<unit::npc_unit_t*>(unit.get())) {
            resume_fade(facade, *node, *npc);
        }
        if ((unit->type & unit::type_bit::player) != 0) {
            player = unit;
            look_at(system, *unit);
            static_cast<void>(node->push(facade.set_player_actor(portrait_actor_of(*unit))));
        }
    }
    for (const auto& [holder, held] : restored.carried) {
        attach_carried(facade, nodes, holder, held);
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
    if (restored.stop_watch) {
        stop_the_world(system);
    }
    if (player) {
        // The cockpit shows the TP as it was saved, even beyond its cap; behind it the player's actor takes on again
        // the passive marks that its conditions show.
        const Interface::node_ptr cockpit =
            facade.driver()->push(facade.update_tp(player->id(), unit::player_tp(), unit::player_tp_cap(), false));
        for (const auto& [mark, shown] : turn::passive_display_changes(*player, {}, player->condition_ids())) {
            static_cast<void>(cockpit->push(facade.set_passive(player->id(), mark, shown, false)));
        }
    }
}

} // namespace velmora::battle
