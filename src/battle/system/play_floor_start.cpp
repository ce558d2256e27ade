#include "battle/system/play_floor_start.h"

#include "battle/act/order.h"
#include "battle/system/battle_launch.h"
#include "battle/system/floor_queries.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/turn/cell_events.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "foundation/util/grid.h"
#include "interface/hud/cockpit.h"
#include "interface/interface.h"
#include "stratum/stratum.h"

namespace velmora::battle {
namespace {

/// The narrow caption band at the top of the screen.
constexpr std::uint8_t narrow_caption = 0;
/// The cell the player comes from at the floor's start.
constexpr std::int32_t outside_floor = -1;

} // namespace

void present_floor_start(system_t& system) {
    const std::shared_ptr<unit::player_unit_t> player = system.player();
    if (!player) {
        return;
    }
    // The camera starts on the player's cell, so that the first frame of the floor already shows the player.
    auto& scene = system.scene();
    system.detach_camera();
    scene.camera_preset->position = grid_cell_world(player->rect);
    scene.active.camera.position = scene.camera_preset->position;
    Interface::interface_t& facade = system.facade();
    // Behind the newcomers' actors in the first container: the camera follows the player's actor, and the HUD
    // measures against it.
    const auto after_actors = facade.front_driver()->push(facade.focus(player->id()));
    static_cast<void>(after_actors->push(facade.follow(player->id())));
    // The floor map starts with what the player sees from the cell where it comes in, as after a step.
    if (const auto& floor = system.floor()) {
        const math::point_t cell = player->position();
        const std::int32_t room = floor->floor_cell_index(cell);
        turn_view(system).mark_seen(cell, room, room != -1);
        // The player comes onto its cell as though it stepped there from nowhere: its sight, the stealthy npcs'
        // answers and the findings of what it reaches play before the first turn.
        act::order_list_t orders;
        turn::player_move_step(orders, *player, cell.x + floor->width() * cell.y, outside_floor, true, false);
        if (!orders.empty()) {
            act::run_orders(facade, orders);
        }
    }
}

void show_floor_title(system_t& system, std::int32_t floor_serial, const std::shared_ptr<int>& done) {
    const auto& cockpit = scene_hooks().cockpit;
    Interface::cockpit_t* const hud = cockpit ? cockpit(system) : nullptr;
    const std::u16string name = floor_name_of(floor_serial);
    if (hud == nullptr || name.empty()) {
        return;
    }
    hud->push_caption(make_wide_string(name), wstring_t(), done, narrow_caption);
}

void connect_floor_start() {
    scene_hooks().enter_floor = present_floor_start;
    launch_hooks().floor_title = show_floor_title;
}

} // namespace velmora::battle
