#include "battle/system/wiring_last.h"

#include "battle/kinds/vital_kinds.h"
#include "battle/logic/strike.h"
#include "battle/system/system.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"

namespace velmora::battle {

void connect_last_hooks() {
    // The turn reads the level the unit has now; the level kind answers by how much it changed.
    turn::turn_hooks().level_effect = [](unit::unit_t& unit, std::int32_t change) {
        const kinds::level_change_t changed = kinds::change_unit_level(unit, change);
        return turn::turn_hooks_t::level_change_t{changed.text, unit.level(), changed.changed};
    };
    logic::strike_hooks().bogey = []() -> unit::unit_t* {
        const system_t* const system = system_t::current();
        return system != nullptr ? system->bogey().get() : nullptr;
    };
}

} // namespace velmora::battle
