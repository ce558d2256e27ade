/*
 * Notes a fallen unit in the use's registry and passes it to the handler for its kind, at most
 * once per unit id.
 */
#include "battle/ai/use_time.h"
#include "battle/unit/kinds.h"

namespace velmora::battle::ai {

void register_defeat(defeat_registry_t& registry, const std::shared_ptr<unit::unit_t>& unit, std::int32_t kind,
                     const defeat_handlers_t& handlers) {
    registry.defeated.push_back(unit);
    if ((unit->type & unit::type_bit::boss) != 0) {
        registry.defeated_enemies.insert(unit->id());
    }
    if ((unit->type & unit::type_bit::field_companion) != 0) {
        registry.companion_fell = true;
    }
    handlers.hide(*unit);
    // A unit registered again is listed and hidden again, but the insert fails and its gains are
    // not handled twice. Hiding comes first for that reason.
    if (!registry.settled.insert(unit->id()).second) {
        return;
    }
    if (dynamic_cast<unit::player_unit_t*>(unit.get())) {
        handlers.player(*unit);
    } else if (dynamic_cast<unit::valet_unit_t*>(unit.get())) {
        handlers.companion(*unit);
    } else {
        handlers.other(*unit, kind);
    }
}

} // namespace velmora::battle::ai
