#pragma once

#include "platform/math/vector.h"

// What is left in the air after a blast.

namespace efEffect {

/// Eight grey "smoke_00" puffs of `size` that appear `delay` s after the blast evenly round its centre, roll out two
/// sizes and up one as they double, and fade over `lifetime` s.
void SpawnBlastSmoke(const math::vec3_t& centre, float size, double delay, double lifetime);
/// Twelve flickering sparkles that fly out from the centre to random points of a sphere of `radius` in 0.6 s.
void SpawnBlastSparkles(const math::vec3_t& centre, float radius);

} // namespace efEffect
