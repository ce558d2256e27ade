#pragma once

#include "platform/math/vector.h"

#include <cstdint>

class CBillboard;
class CBBAfter;

namespace efEffect {

/// a x |sin(10 pi t)|: five blinks over a lifetime.
[[nodiscard]] float EaseSinFiveAbs(double t);

/// One flickering "ball_02" sparkle that flies from `start` to `target` on a square-root curve, its alpha either
/// the colour's share of the way there or nothing, at random each frame. Group 5. Null when the batcher refused it.
CBillboard* SpawnSparkleBall(const math::vec3_t& start, const math::vec3_t& target, std::uint32_t colour,
                             double lifetime, float size);
/// The same as a "cross_00" sparkle that blinks five times and leaves after-images, without depth test.
CBBAfter* SpawnCrossSparkle(const math::vec3_t& start, const math::vec3_t& target, std::uint32_t colour,
                            double lifetime, float size);

} // namespace efEffect
