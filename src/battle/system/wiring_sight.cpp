#include "battle/system/wiring_sight.h"

#include "battle/resolve/body.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/scene.h"
#include "battle/resolve/unit_scene.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/turn/sight.h"
#include "battle/unit/kinds.h"
#include "core/driver/node.h"
#include "interface/interface.h"

namespace velmora::battle {
namespace {

using sight_info_t = turn::turn_battle_t::sight_info_t;

/// A unit's sight is its turn allowance: how far it sees in the passages, and whether it sees only that circle
/// even inside a room (a blinded unit sees nothing beyond its own cells).
sight_info_t sight_of(unit::unit_t& unit) {
    const unit::turn_allowance_t allowance = unit.turn_allowance();
    return {allowance.count, allowance.unlimited};
}

/// The enemy notices the other unit: in a room when they share it, else within its sight around its area.
bool enemy_sees(system_t& system, unit::unit_t& enemy, unit::unit_t& other, std::int32_t room) {
    const std::shared_ptr<logic::battle_scene_t> scene = unit_scene_of(system);
    if (!scene) {
        return false;
    }
    const sight_info_t sight = sight_of(enemy);
    // The caller names the room by its index; the scene's cells carry the grid's own room number.
    const logic::floor_grid_t& floor = scene->floor();
    const std::int32_t grid_room = room != -1 ? floor.at(enemy.rect.origin()).room : -1;
    return logic::rect_in_reach(enemy.rect,
                                logic::body_of(std::static_pointer_cast<unit::unit_t>(other.shared_from_this())), floor,
                                grid_room, sight.range, sight.passage);
}

/// The player's view catches up with a unit or object that joined in the middle of the floor: who left the sight
/// fades out while its hide handle lives; who came back shows once its handle is released.
void push_sight_changes(system_t& system, driver::has_push_t& point) {
    const std::shared_ptr<unit::player_unit_t> player = system.player();
    if (!player) {
        return;
    }
    turn::sight_changes_t changes = turn::collect_sight_changes(turn_view(system), *player, sight_of(*player));
    Interface::interface_t& facade = system.facade();
    for (const auto& [unit, alpha, kept] : changes.left) {
        if (Interface::node_ptr node = facade.fade_actor(unit, kept, {}, {}, 0, alpha)) {
            static_cast<void>(point.push(std::move(node)));
        }
    }
    if (!changes.released.empty()) {
        std::vector<Interface::held_t> released(changes.released.begin(), changes.released.end());
        if (Interface::node_ptr node = facade.release_all(std::move(released))) {
            static_cast<void>(point.push(std::move(node)));
        }
    }
}

} // namespace

void connect_sight() {
    scene_view_hooks_t& views = scene_view_hooks();
    views.sight_info = [](system_t&, unit::player_unit_t& player) { return sight_of(player); };
    views.player_marker_word = [](system_t&, unit::player_unit_t& player) { return player.status_flags(); };
    views.in_sight_reach = enemy_sees;
    unit_actor_hooks().sight_changes = push_sight_changes;
}

} // namespace velmora::battle
