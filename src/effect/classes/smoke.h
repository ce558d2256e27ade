#pragma once

#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// Three "smoke_00" puffs thrown apart a third of a turn from each other, rising and widening as they fade, in group
/// 2. `velocity` (or null) is added to each throw; `age` is their start age (negative: a delay) and `speed` divides
/// their lifetime. Always true.
bool SpawnSmokeBurst(const math::vec3_t& position, std::uint32_t colour, float scale, const math::vec3_t* velocity,
                     double age, double speed);

} // namespace efEffect
