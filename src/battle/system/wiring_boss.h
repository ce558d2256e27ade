#pragma once

/// The win of a floor whose win event is reserved: the event comes once no unit of the enemy side is left.
namespace velmora::battle {

/// A unit is pending while it has pending flags (`pending_flags`): the floor run's win watch waits for it.
void connect_boss();

} // namespace velmora::battle
