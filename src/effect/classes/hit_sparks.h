#pragma once

#include "platform/math/vector.h"

#include <cstdint>

struct EffectParam;

// The particles of a hit: glows, sprays of balls, streaks that shoot outward along their path, and rings. Every
// particle goes to group 5 without depth test and ends at its lifetime; a delay makes it appear that much later.

namespace efEffect {

/// The colours of hits by element kind, 1 to 6; any other kind gives the last column.
[[nodiscard]] std::uint32_t ElementHitColor(std::int32_t kind);
/// The start and end colours (alpha 0) of an element's glow.
[[nodiscard]] std::uint32_t ElementGlowColor(std::int32_t kind);
[[nodiscard]] std::uint32_t ElementGlowEndColor(std::int32_t kind);

/// A three-layer light that turns from the start colour to the end colour while it fades.
void SpawnGlow(const math::vec3_t& position, std::uint32_t start_colour, float size, std::uint32_t end_colour,
               double lifetime, double delay);

/// Sixteen balls thrown out and falling, and an orange glow.
void SpawnBallSpray(const math::vec3_t& position, std::uint32_t colour, float scale, double delay);
/// As SpawnBallSpray with larger balls and the glow in the given colours, and "sb002" (up to scale 3) or "sb000".
void SpawnElementBallSpray(const math::vec3_t& position, std::uint32_t colour, float scale, std::uint32_t glow_start,
                           std::uint32_t glow_end);
/// SpawnElementBallSpray in the colours of the element kind that the first value of the record gives.
void SpawnElementHit(const EffectParam& param);
/// Sixteen small balls that drift out and fall, under a pull that grows with the scale.
void SpawnBallDrift(const math::vec3_t& position, std::uint32_t colour, float scale);

/// `count` "hit2" streaks in the ground plane, lasting 0.35 x `time_scale` s.
void SpawnHitStreaks(const math::vec3_t& position, std::uint32_t colour, float scale, std::int32_t count, float width,
                     double time_scale, double delay);
/// The same streaks in the screen-upright plane.
void SpawnSparkRing(const math::vec3_t& position, std::uint32_t colour, float scale, std::int32_t count, float width,
                    double time_scale, double delay);
/// Twelve "hit2" sparks in random directions.
void SpawnHitSparks(const math::vec3_t& position, std::uint32_t colour, float width, float scale, double time_scale,
                    double delay);
/// `count` "ball_03" streaks in random directions.
void SpawnBallBurst(const math::vec3_t& position, std::uint32_t colour, float width, float scale, std::int32_t count,
                    double time_scale, double delay);

/// Two orange glows and `count` pairs of "circle_11" and "circle_30" rings, 0.05 s apart.
void SpawnHitRings(const math::vec3_t& position, std::uint32_t colour, float size, std::int32_t count, float glow_scale,
                   double delay);
/// Three "cross_01" flashes 0.1 s apart that shrink onto the point, with their sounds.
void SpawnTripleCrossFlash(const math::vec3_t& position, float size);
/// Fixed hits: drifting balls, rings and a spark ring; drifting balls and one ring; sparks and glows; sparks,
/// glows and a spark ring.
void SpawnRingHit(const math::vec3_t& position, float size);
void SpawnRingHitSmall(const math::vec3_t& position, float size);
void SpawnSparkGlowHit(const math::vec3_t& position, float size);
void SpawnSparkGlowRingHit(const math::vec3_t& position, float size);

} // namespace efEffect
