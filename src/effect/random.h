#pragma once

#include "platform/math/vector.h"

// The effect random numbers, all from the process-wide xorshift128 engine, so that a fixed seed replays an effect.

/// Uniform in [lo, hi), from two steps of the engine (53 bits).
[[nodiscard]] double UniformReal(double lo, double hi);
/// Uniform in [0, 1).
[[nodiscard]] double RandomUnit();
/// Uniform between the two bounds in either order; equal bounds give the bound without a step.
[[nodiscard]] double RandomBetween(double a, double b);
/// A unit vector from two angles in [0, 2 pi).
[[nodiscard]] math::vec3_t RandomDirection();
/// A unit vector in the x-z plane.
[[nodiscard]] math::vec3_t RandomDirectionXZ();
/// A whole number in [0, 2^31 - 1].
[[nodiscard]] std::int32_t RandomInt();
