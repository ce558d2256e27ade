#pragma once

#include "platform/math/vector.h"

#include <cstdint>

class CEffect;

namespace efEffect {

/// The pale dust puff that units kick up: a dust puff in 0xA0F0F0F0.
void SpawnDustPuffTinted(const math::vec3_t& position, float size);
/// A ring of pale smoke a quarter of the size above the point, starting 0.4 s into its course.
void SpawnSmokeTinted(const math::vec3_t& position, float size);
/// A paper charm ("shikigami") that springs up to three times the size above the point, settles at the size and
/// turns towards the viewer; 0.7 s later a red combo burst, a white one, a flash and two sounds.
void SpawnShikigami(const math::vec3_t& position, float size);

/// A spray of "ball_02" flashes round the point in the group: one flash that swells to 1.5 times the size and eight
/// sparks thrown out to about the size, all at 0.6 of the colour's alpha, after the delay.
void SpawnComboFlash(std::int32_t group, double delay, const math::vec3_t& position, std::uint32_t colour, float size);

/// The charm's rise: up to 3 by the middle of its first 60 %, then down to 1, where it stays.
[[nodiscard]] float EaseRiseOvershoot3(double x);

} // namespace efEffect
