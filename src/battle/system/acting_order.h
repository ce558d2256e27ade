#pragma once

namespace velmora::battle {

/// Lets the player and the companions find their neighbours in the battle's acting order.
void connect_acting_order();

} // namespace velmora::battle
