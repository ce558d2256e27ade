#pragma once

#include "platform/math/vector.h"

#include <cstdint>

class CBillboard;
class CPrimitive;

// Small, short-lived particles: a rising, spreading puff in three textures, rings of ten puffs on a horizontal
// circle, and a flat spinning wind disc.

namespace efEffect {

/// A "ball_02" puff that rises, spreads, grows and turns from `colour` to `end_colour` as it fades.
CBillboard* SpawnBallPuff(const math::vec3_t& position, float scale, std::uint32_t colour, std::uint32_t end_colour,
                          std::int32_t group, double lifetime);
/// A "smoke" puff of breath.
CBillboard* SpawnBreathPuff(const math::vec3_t& position, std::uint32_t colour, float size, std::int32_t group,
                            double lifetime);
/// A "smoke_00" flame puff in group 5 that rises by `rise` over its life.
CBillboard* SpawnFlamePuff(const math::vec3_t& position, std::uint32_t colour, float size, float rise, double lifetime);

/// Ten puffs at random points of a circle of `radius` round `centre`.
void SpawnBallPuffs(const math::vec3_t& centre, float radius, float scale);
void SpawnBallPuffs2(const math::vec3_t& centre, float radius, float scale);
void SpawnDust(const math::vec3_t& centre, float radius, float scale);
void SpawnDust2(const math::vec3_t& centre, float radius, float scale);
/// In the colour of an index 0 to 7; any other index takes entry 0, which is clear.
void SpawnBallPuffs3(const math::vec3_t& centre, std::int32_t colour_index, float radius, float scale);
/// In the colour of an index 1 to 12.
void SpawnBallPuffs4(const math::vec3_t& centre, std::int32_t colour_index, float radius, float scale);

/// A flat "wind_00" disc facing up that spins and widens from `start_size` to `end_size`.
CPrimitive* SpawnWind(const math::vec3_t& position, std::uint32_t colour, double lifetime, float start_size,
                      float end_size, std::int32_t group);

/// The colour tables of the two indexed rings.
[[nodiscard]] std::uint32_t BallPuffs3Colour(std::int32_t index);
[[nodiscard]] std::uint32_t BallPuffs4Colour(std::int32_t index);

} // namespace efEffect
