#include "battle/system/wiring_reactions.h"

#include "battle/resolve/hooks.h"
#include "battle/system/main.h"
#include "battle/system/system.h"

namespace velmora::battle {

void connect_reactions() {
    logic::use_hooks().started = [](const main_t& run) { return run.system().battle_initialised; };
}

} // namespace velmora::battle
