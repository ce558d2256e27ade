#pragma once

#include "platform/math/vector.h"

#include <cstdint>

// Charges that gather fire onto a point and let it burst, and the blasts and magic circles of the same skills.

namespace efEffect {

/// How long a fire charge gathers before it bursts.
inline constexpr double fire_charge_time = 0.6;

/// A fire charge: orange rays close in on the point, two "wind_00" swirls turn inward on the ground and a
/// "ball_05" glow swells; after `fire_charge_time` the fire bursts (`CFire`) with a flat "effect06" shock ring and
/// "ball_03" sparks. Level 2 is half as large again and bursts twice, the second 0.15 s later. Levels outside 1 and
/// 2 are 1.
void SpawnFireCharge(const math::vec3_t& position, float scale, std::int32_t level);
/// The level 2 charge, whose burst sets three more fires round the point, with "ef079".
void SpawnFireChargeBlast(const math::vec3_t& position, float scale);
/// An explosion of a type (see `CExplosion::ColoursOf`) with a "circle_11" and a "circle_04" ring on the ground.
void SpawnRingedExplosion(const math::vec3_t& position, float scale, bool with_sound, std::int32_t type);
/// A violet "magic_00" circle turning on the ground and standing behind the point, with a violet upper, "ef104".
void SpawnMagicCircleUpper(const math::vec3_t& position, float scale);

} // namespace efEffect
