#pragma once

#include "platform/math/vector.h"

#include <cstdint>

// The gathering of power before a large attack.

namespace efEffect {

/// A charge, `delay` s later: a "shine_00" glow that swells over the point, a "circle_04" ring and a "circle_30"
/// ring that close in on it, a burst of rays (`CConcentrate`) and twelve "ball_02" motes that gather from two sizes
/// away, in `colour`; "ef909", "ef933", "ef044", "ef703" and "sb022". `grounded` adds a "circle_04" ring closing in
/// on the floor and a "hit2" flash at the end.
void SpawnCharge(const math::vec3_t& position, float size, std::uint32_t colour, double delay, bool grounded);
/// The sounds of a charge that starts `delay` s later: "ef909", "ef933", "ef044", "ef703" and "sb022".
void PlayChargeSounds(double delay);
/// A cold charge: blue rays, a "circle_04" ring closing in on the floor and "ball_05" motes, then a "hit2" flash;
/// "ef026" and "ef300".
void SpawnColdCharge(const math::vec3_t& position, float size);

} // namespace efEffect
