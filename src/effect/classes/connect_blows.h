#pragma once

namespace efEffect {

/// Gives the piercing wind thrust its glitter and its cool mesh thrust.
void connect_blow_pieces();

} // namespace efEffect
