#pragma once

/// The scripts' set-up of a floor tied to the floor's items: its first items and a fight's reward.
namespace velmora::battle {

/// Once at start-up.
void connect_setup_links();

} // namespace velmora::battle
