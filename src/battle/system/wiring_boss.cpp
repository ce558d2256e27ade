#include "battle/system/wiring_boss.h"

#include "battle/system/floor_makers.h"
#include "battle/system/scene_hooks.h"

namespace velmora::battle {

void connect_boss() {
    scene_hooks().unit_pending = [](system_t&, const unit::unit_t& unit) { return pending_flags(unit) != 0; };
}

} // namespace velmora::battle
