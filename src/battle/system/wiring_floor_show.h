#pragma once

namespace velmora::battle {

/// Lets a restored floor show its units and the objects lying on it again, and hides the traps not yet found. Once at
/// start-up.
void connect_floor_show();

} // namespace velmora::battle
