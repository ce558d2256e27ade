#pragma once

/// An easing curve: from a time (seconds, or a fraction of a lifetime, as each track says) to a factor.
using ease_fn = float (*)(double t);

[[nodiscard]] float EaseLinear(double t);
[[nodiscard]] float EaseSinQuarter(double t);
[[nodiscard]] float EaseSinHalf(double t);
[[nodiscard]] float EaseAbsSinHalf(double t);
[[nodiscard]] float EaseAbsSinFull(double t);
[[nodiscard]] float EaseAbsSinDouble(double t);
[[nodiscard]] float EaseSqrt(double t);
[[nodiscard]] float EaseRoot4(double t);
[[nodiscard]] float EaseRoot8(double t);
[[nodiscard]] float EaseRoot16(double t);
[[nodiscard]] float EaseSquare(double t);
[[nodiscard]] float EaseCube(double t);
/// 1 at every time: a track that goes straight to its target.
[[nodiscard]] float EaseOne(double t);
/// 0 or t, each with even chance: one step of the effect random engine.
[[nodiscard]] float EaseFlicker(double t);

/// A missing curve counts as the linear one.
[[nodiscard]] inline float Ease(ease_fn ease, double t) {
    return ease ? ease(t) : static_cast<float>(t);
}
