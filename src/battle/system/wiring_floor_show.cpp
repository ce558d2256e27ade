#include "battle/system/wiring_floor_show.h"

#include "battle/system/play_floor_show.h"
#include "battle/system/saved_battle.h"

namespace velmora::battle {

void connect_floor_show() {
    saved_battle_hooks().present_restored = present_restored_floor;
}

} // namespace velmora::battle
