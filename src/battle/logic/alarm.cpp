/*
 * Raises the alarm on each unit of the system that is an enemy by its run-time type, passing over
 * the others.
 */
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"

namespace velmora::battle::logic {

void alarm_enemies(const system_t& system) {
    for (const auto& [id, object] : system.units()) {
        if (auto* enemy = dynamic_cast<unit::enemy_unit_t*>(object.get())) {
            ai_of(*enemy).alarmed = true;
        }
    }
}

} // namespace velmora::battle::logic
