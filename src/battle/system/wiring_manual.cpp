/*
 * Opens the HUD's manual through the scene's cockpit hook, read afresh at each call, and gives
 * null when the hook is unset or yields no HUD.
 */
#include "battle/system/wiring_manual.h"

#include "battle/system/scene_hooks.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/manual.h"

namespace velmora::battle {

std::shared_ptr<void> open_battle_manual(system_t& system) {
    const auto& cockpit = scene_hooks().cockpit;
    Interface::cockpit_t* const hud = cockpit ? cockpit(system) : nullptr;
    return hud ? std::shared_ptr<void>(hud->open_manual({})) : nullptr;
}

void connect_battle_manual() {
    scene_hooks().manual = open_battle_manual;
}

} // namespace velmora::battle
