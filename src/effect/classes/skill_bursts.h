#pragma once

#include "platform/math/vector.h"

// Single skill hits laid out in one call, with start delays so that each unfolds over up to a second. They keep
// nothing: what they make lives on by itself.

namespace efEffect {

/// Rings, a spinning attack, a thunder ball and thirty lightning runs leaping out at random moments within 0.8 s.
void SpawnLightningNova(const math::vec3_t& position, float scale);
/// Rings, a red rotating blow, forty rising beads and forty red streaks round a point.
void SpawnRisingWhirl(const math::vec3_t& position, float scale);
/// Stone chips blasted along a heading (radians about the vertical; 0 is +z), with upright rings, glitter and a
/// thrust.
void SpawnStoneThrust(const math::vec3_t& position, float scale, float heading);
/// A wind ring every 0.1 s of the duration and twenty sparks thrown up under gravity.
void SpawnSparkFountain(const math::vec3_t& position, float scale, double duration);
/// A fire storm and an ice field, with rising rocks and lightning strikes on a diamond-shaped grid 5 units apart,
/// shrinking wind swirls and a chorus of sounds.
void SpawnCrushField(const math::vec3_t& position);

} // namespace efEffect
