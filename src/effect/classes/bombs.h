#pragma once

#include "platform/math/vector.h"

#include <cstdint>

// What is left in the air after a blast.

namespace efEffect {

/// Eight grey "smoke_00" puffs of `size` that appear `delay` s after the blast evenly round its centre, roll out two
/// sizes and up one as they double, and fade over `lifetime` s.
void SpawnBlastSmoke(const math::vec3_t& centre, float size, double delay, double lifetime);
/// A blast in the colours of an element kind (1 to 6 as the element hits, 7 white-gold; any other the first set),
/// richer with its level (1 to 3; outside, the nearest): streaks and a double ring; from level 2 star sparks; at
/// level 3 a spark ring and a wider ring 0.1 s later. It sounds "ef933", "ef060" from level 2, "ef806" and "ef803" at
/// level 3, and "ef704" and "ef703" for kind 1, "ef082" for kind 4, "ef061" for the others.
void SpawnTieredBurst(const math::vec3_t& position, float scale, std::int32_t kind, std::int32_t level);
/// Twelve flickering sparkles that fly out from the centre to random points of a sphere of `radius` in 0.6 s.
void SpawnBlastSparkles(const math::vec3_t& centre, float radius);

} // namespace efEffect
