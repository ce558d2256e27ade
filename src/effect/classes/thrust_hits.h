#pragma once

#include "effect/classes/impact_meshes.h"
#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// The mesh thrust of `CHitThrust2`, silent, its train's cones running to its own colour at the bottom: warm
/// (variant 0) or cool (1). The direction is not normalised: its length scales the offsets.
class CHitThrust3 : public CHitThrust2 {
public:
    CHitThrust3(const math::vec3_t& position, const math::vec3_t& direction, std::uint8_t variant, float scale);
};

/// 24 thin "spark_ball" streaks flying out of a point over up to 0.2 s, in the colour's red, green and blue, or white
/// for colour 0.
void SpawnGlitter(const math::vec3_t& position, std::uint32_t colour, float scale);
/// A warm thrust at half the scale along the direction, after `delay`, with "ef704" and "ef044" then.
void SpawnHitThrust3(const math::vec3_t& position, const math::vec3_t& direction, float scale, double delay);
/// The same along the heading about the vertical: (sin a, 0, cos a).
void SpawnHitThrust3Angle(const math::vec3_t& position, float scale, float angle);
/// A cool thrust with two "circle_11" rings and a "circle_04" ring turned onto the direction, white glitter, and
/// "ef704", "ef933", "ef061", "ef806".
void SpawnHitThrust3Rings(const math::vec3_t& position, const math::vec3_t& direction, float scale);
void SpawnHitThrust3RingsAngle(const math::vec3_t& position, float scale, float angle);
/// A lightning burst of 0.3 of the scale along the heading with the cool thrust and its rings.
void SpawnThunderThrust(const math::vec3_t& position, float scale, float angle);

} // namespace efEffect
