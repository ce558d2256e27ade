#include "battle/system/wiring_floor_show.h"

#include "battle/system/play_floor_show.h"
#include "battle/system/saved_battle.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "interface/interface.h"

namespace velmora::battle {

void connect_floor_show() {
    saved_battle_hooks().present_restored = present_restored_floor;
    // A trap that hides until it is set off fades from the stage and its map as it joins; setting it off or finding
    // it shows it again.
    unit_actor_hooks().trap_mark = [](system_t& system, gameid::UNIT_ID trap, bool untriggered,
                                      bool /*on*/) -> Interface::node_ptr {
        return untriggered ? system.facade().ignite_actor(trap, false, false) : nullptr;
    };
}

} // namespace velmora::battle
