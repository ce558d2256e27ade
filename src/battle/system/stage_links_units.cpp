/*
 * Lets the stage look up battle units by wrapping the scene's facade maker, so that each stage
 * facade it makes gets a battle_unit hook that calls stage_unit_of.
 */
#include "battle/system/stage_links_units.h"

#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <memory>

namespace velmora::battle {

std::optional<std::pair<std::int32_t, std::uint32_t>> stage_unit_of(const system_t& system, gameid::UNIT_ID unit) {
    const std::shared_ptr<unit::unit_t> found = system.find_unit(unit);
    if (!found || !found->record()) {
        return std::nullopt;
    }
    const info::unitinf_t& record = *found->record();
    // Byte 0 is the low half: bytes 0x34 and 0x12 give 0x1234.
    const std::uint32_t flags = record.flags.bytes[0] | (static_cast<std::uint32_t>(record.flags.bytes[1]) << 8);
    return std::pair{record.id, flags};
}

void connect_stage_unit_links() {
    scene_hooks_t& hooks = scene_hooks();
    // A copy of the old maker, because calling through the hook after the replacement would
    // recurse.
    auto make = hooks.make_facade;
    if (!make) {
        return;
    }
    hooks.make_facade = [make](system_t& system) -> std::unique_ptr<Interface::interface_t> {
        std::unique_ptr<Interface::interface_t> facade = make(system);
        if (auto* stage = dynamic_cast<Interface::stage_facade_t*>(facade.get())) {
            // The hook refers to the system, which must outlive the stage.
            stage->stage().hooks.battle_unit = [&system](gameid::UNIT_ID unit) { return stage_unit_of(system, unit); };
        }
        return facade;
    };
}

} // namespace velmora::battle
