#include "battle/system/play_player_entrance.h"

#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "interface/interface.h"

#include <memory>

namespace velmora::battle {

namespace {

/// The set-up's own mode for an actor: the companions' HUD entries come with it.
constexpr std::int32_t setup_mode = 0;

} // namespace

Interface::node_ptr present_player_actor(system_t& system, unit::player_unit_t& player, player_entrance_t /*mode*/) {
    Interface::interface_t& facade = system.facade();
    Interface::node_ptr node = add_unit_actor(system, player, setup_mode);
    if (!node) {
        return nullptr;
    }
    static_cast<void>(node->push(facade.set_player_actor(player.id())));
    // The cockpit takes the new player's hit points and TP.
    static_cast<void>(node->push(facade.update_player_hp(player.hp(), player.max_hp(), false)));
    static_cast<void>(
        node->push(facade.update_tp(player.id(), unit::player_tp_capped(), unit::player_tp_cap(), false)));
    static_cast<void>(facade.front_driver()->push(node));
    return node;
}

void connect_player_entrance() {
    player_setup_hooks().present_player = [](system_t& system, unit::player_unit_t& player, player_entrance_t mode,
                                             const std::shared_ptr<unit::player_unit_t>& /*replaced*/) {
        return present_player_actor(system, player, mode);
    };
}

} // namespace velmora::battle
