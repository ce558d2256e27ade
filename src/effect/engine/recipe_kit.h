#pragma once

#include "effect/effect.h"
#include "platform/math/convert.h"

#include <cmath>
#include <cstdint>

// What the recipes of the effect factory share.

namespace efEffect::recipes {

/// The most times one recipe repeats a builder by a value of its parameters. Far above anything a skill asks for,
/// low enough that a damaged row cannot stall a frame.
inline constexpr std::int32_t max_repeats = 256;

/// A count from a float of the parameters: truncated, 0 for NaN and below, at most `ceiling`.
[[nodiscard]] inline std::int32_t repeat_count(double value, std::int32_t ceiling = max_repeats) {
    if (!(value > 0)) {
        return 0;
    }
    if (value >= ceiling) {
        return ceiling;
    }
    return math::to_int(value);
}

/// Runs `build` with the stage flag set, then clears the flag: it is not put back to what it was, so what the recipe
/// builds afterwards is not a stage effect even when its caller's was.
template <class F>
void build_on_stage(F&& build) {
    CEffect::StageFlag = true;
    build();
    CEffect::StageFlag = false;
}

} // namespace efEffect::recipes
