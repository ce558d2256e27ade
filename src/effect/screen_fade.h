#pragma once

#include "effect/effect.h"
#include "effect/tracks.h"

namespace efEffect {

/// Covers the screen with one colour whose opacity fades in, holds and fades out. Group 8, the screen overlay.
class CScreenFade : public CEffect {
public:
    /// Blend modes: over, added, darkened.
    static constexpr std::int32_t blend_over = 2;
    static constexpr std::int32_t blend_add = 5;
    static constexpr std::int32_t blend_darken = 6;

    CScreenFade(std::uint32_t color, double duration, double fade_in_end, double fade_out_start);
    bool Update(double seconds) override;
    bool Draw() override;
    /// The colour drawn at the fade's present time.
    [[nodiscard]] std::uint32_t CurrentColor() const;

    double duration;
    std::uint32_t color;
    std::int32_t startAlpha;
    std::int32_t blendMode = blend_over;
    track_t<float> fade;
};

/// A timed fade for the 3D field, from 1 to a target, after a delay. It lives its delay and duration in the effect
/// table; the field does not take its value, so a large attack leaves the field's brightness as it was.
class CFieldFade : public CEffect {
public:
    CFieldFade(double duration, float to, double delay);
    bool Update(double seconds) override;

    double duration;
    double delay;
    float from = 1.0f;
    float to;
};

CScreenFade* SpawnScreenFade(std::uint32_t color, double duration, double fade_in_end, double fade_out_start);
/// Null when both the duration and the delay are 0.
CFieldFade* SpawnFieldFade(double duration, float to, double delay);

} // namespace efEffect
