#pragma once

#include "platform/math/vector.h"

#include <cstdint>
#include <limits>

class CBillboard;

// The bursts at a struck point: three "spark_ball" streaks shot through it along an angle in the plane of the
// screen, two mesh rings facing the viewer, two "hit1" flashes, hit sparks and sounds, with ground rings on request.
// The angle is in degrees, turned by a full turn when negative and mirrored (360 - a) when the mirror value is.

namespace efEffect {

/// The angle that leaves out a spark ball's streaks.
inline constexpr float no_streaks = std::numeric_limits<float>::max();

/// Yellow, or green for variant 3, all of it after `delay`, the rest 0.1 s after the streaks; with a thunder value
/// above 0 also lightning runs. An angle of `no_streaks` makes no streaks.
void SpawnSparkBall(const math::vec3_t& position, bool with_impact_sound, float size, float angle, float mirror,
                    float streak_length, float thunder, bool with_rings, std::int32_t variant, double delay);
/// Orange, or blue; with a spiral radius above 0 also a spiral of smoke.
void SpawnSparkBallSpiral(const math::vec3_t& position, bool with_impact_sound, float size, float angle, float mirror,
                          float streak_length, float spiral_radius, bool with_rings, bool blue);
/// Ice blue; with a shard value above 0 also ice shards.
void SpawnSparkBallIce(const math::vec3_t& position, bool with_impact_sound, float size, float angle, float mirror,
                       float streak_length, float shards, bool with_rings);
/// The orange spiral ball: plain; with its impact sound, longer streaks and a smoke spiral; and with both, still
/// longer streaks, a wider spiral and ground rings.
void SpawnSparkBallSpiralLight(const math::vec3_t& position, float size, float angle, float mirror);
void SpawnSparkBallSpiralMedium(const math::vec3_t& position, float size, float angle, float mirror);
void SpawnSparkBallSpiralHeavy(const math::vec3_t& position, float size, float angle, float mirror);

/// A four-armed spiral of 160 smoke puffs in the plane of the screen, turning half a turn from the centre out to
/// `radius` while the puffs appear outward over 0.5 s. `angle` in radians.
void SpawnSpiralSmoke(const math::vec3_t& centre, std::uint32_t colour, float size, float angle, float radius,
                      double delay);
/// Twelve ice shards flying out in the upright x-y plane.
void SpawnIceShards(const math::vec3_t& position, float size, double delay);
/// Thirty lightning runs leaping out from the point, up to 0.3 s apart, after `first - second` when that is above 0.
void SpawnThunderRuns(const math::vec3_t& position, float size, double first, double second);
/// A yellow spark ball without streaks, with lightning runs and ground rings, and two ring hits.
void SpawnThunderBurst(const math::vec3_t& position, float size);

/// The streak angle in radians for an angle in degrees and a mirror value.
[[nodiscard]] float SparkBallAngle(float degrees, float mirror);

} // namespace efEffect
