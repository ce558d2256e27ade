#include "battle/system/wiring_floor_show.h"

#include "battle/system/play_floor_show.h"
#include "battle/system/saved_battle.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/unit/kinds.h"
#include "interface/interface.h"

namespace velmora::battle {

Interface::node_ptr play_bogey_arrival(system_t& system, unit::bogey_unit_t& pursuer, const bogey_arrival_t& arrival,
                                       const Interface::node_ptr& after, std::int32_t mode) {
    const std::shared_ptr<unit::player_unit_t> player = system.player();
    if (!player || !after) {
        return nullptr;
    }
    Interface::interface_t& facade = system.facade();
    // The player leads: the pursuer's actor stands beside and behind the player's and moves as its double.
    Interface::node_ptr sequence = after->push(facade.link_actors({player->id(), pursuer.id()}));
    if (mode != 1) {
        // The second key is at once in fade mode 0 unless the arrival is the first, in fade mode 1 only when it is,
        // and in any other mode never.
        const bool next_at_once = arrival.fade_mode == 0 ? !arrival.first : arrival.fade_mode == 1 && arrival.first;
        const Interface::fade_key_t at_once{.time = -1};
        const std::weak_ptr<const void> anchor = pursuer.weak_from_this();
        sequence = sequence->push(
            facade.fade_actor(pursuer.id(), anchor, at_once, next_at_once ? at_once : Interface::fade_key_t{}, 0, 1));
    }
    return sequence;
}

void connect_floor_show() {
    saved_battle_hooks().present_restored = present_restored_floor;
    unit_actor_hooks().bogey_arrival = [](system_t& system, unit::bogey_unit_t& pursuer, const bogey_arrival_t& arrival,
                                          const Interface::node_ptr& after, const std::shared_ptr<int>& /*token*/,
                                          std::int32_t mode) {
        return play_bogey_arrival(system, pursuer, arrival, after, mode);
    };
    // A trap that hides until it is set off fades from the stage and its map as it joins; setting it off or finding
    // it shows it again.
    unit_actor_hooks().trap_mark = [](system_t& system, gameid::UNIT_ID trap, bool untriggered,
                                      bool /*on*/) -> Interface::node_ptr {
        return untriggered ? system.facade().ignite_actor(trap, false, false) : nullptr;
    };
}

} // namespace velmora::battle
