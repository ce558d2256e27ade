#pragma once

#include <memory>

/// The battle's manual of its controls, which the floor run opens on F2.
namespace velmora::battle {

class system_t;

/// The HUD's manual, until the player closes it; none without a HUD.
[[nodiscard]] std::shared_ptr<void> open_battle_manual(system_t& system);

/// Connects it at start-up.
void connect_battle_manual();

} // namespace velmora::battle
