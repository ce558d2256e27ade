#pragma once

#include "platform/math/vector.h"

#include <cstdint>

// Fire storms over burning bottles, and the bursts of maple leaves and petals that go with them.

namespace efEffect {

/// An orange fire storm of 1.6 over a medium burning bottle.
void SpawnBottleFireStorm(const math::vec3_t& position);
/// A ringed fire storm of `size`: a flat "effect06" shock ring and a glow, then the storm over a burning bottle,
/// with "ef048" and "ef075".
void SpawnRingedFireStorm(const math::vec3_t& position, float size);
/// The ringed fire storm of size 6 in autumn: four showers of maple leaves blow out of it and a ring of light
/// opens on the ground.
void SpawnAutumnFireStorm(const math::vec3_t& position);
/// A shower of "maple" leaves thrown up round a point, `delay` seconds later, that drift down to its height.
void SpawnMapleShower(const math::vec3_t& position, float spread, double delay);
/// A burst of petals: a "shine_00" glow and a "hit2" flash, sixteen "ball_03" sparks thrown out, a "circle_11" and a
/// "circle_30" ring opening on the ground, a small fire storm over a burning bottle, and maple leaves; `size` is its
/// reach.
void SpawnSakuraBurst(const math::vec3_t& position, float size);

} // namespace efEffect
