#include "camp/menu/battle_steps_connect.h"

#include "battle/system/npc_drivers.h"
#include "battle/system/rewards.h"
#include "camp/menu/menu_hooks.h"

namespace velmora::camp {

void connect_camp_battle_steps() {
    menu_hooks_t& hooks = menu_hooks();
    // A change only asks for a save point; the save command takes it at once, with the story scene's picture.
    hooks.mark_snapshot_stale = [](bool rebuild) { battle::save_checkpoint(rebuild, true, false); };
    hooks.clear_battle_change = [] { battle::turn_taken() = false; };
    // Leaving a floor for the title keeps what was reached there in an automatic save.
    hooks.return_to_title_step = [] { battle::save_in_dungeon(); };
}

} // namespace velmora::camp
