#pragma once

#include "platform/math/vector.h"

// Blows that strike the ground round a unit: breaking rocks, turning hits and whirls, flurries of cuts.

namespace efEffect {

/// Two "circle_18" rings widening on the ground and a flash, under a rock that rises and breaks (`CCrush`), with
/// the rock's rumble, its landing and its break; `roar` starts it with "ef077".
void SpawnRingedCrush(const math::vec3_t& position, float scale, bool roar);
/// The rock without its sounds, over a burst of light at its foot.
void SpawnCrushBurst(const math::vec3_t& position, float scale);
/// A blue turning hit over a burst of light, with the blow's sounds.
void SpawnRotateHitBurst(const math::vec3_t& position, float scale);
/// A red turning hit, with "ef810" and "ef061".
void SpawnRotateHitPlain(const math::vec3_t& position, float scale);
/// A whirling blow of scale 3 that throws a shower of cherry petals.
void SpawnPetalRotateBlow(const math::vec3_t& position);
/// Twelve red cuts round the point, 0.03 s apart.
void SpawnRedKnifeFlurry(const math::vec3_t& position);
/// Eight pink cuts round the point, 0.03 s apart, in a shower of cherry petals.
void SpawnPetalKnifeFlurry(const math::vec3_t& position);

} // namespace efEffect
