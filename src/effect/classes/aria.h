#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

struct EffectParam;

namespace efEffect {

/// The charging glow of a spell being chanted: for `duration` seconds thin streaks of light in three colours
/// converge on a point from every side, three every 0.03 s, and every 0.2 s a ring widens from it (from 0.3 s on
/// until 0.1 s before the end). Group 16. It can be steered while it runs: `SetPosition` moves the point, `SetParam`
/// scales every length and ring, `Show` takes an alpha level 0 to 255 for what is made from then on, `SetFlag`
/// switches the rings.
class CAria : public CEffect {
public:
    static constexpr double streak_period = 0.03;
    static constexpr double ring_period = 0.2;

    /// The point is taken 1 unit nearer in z; only the RGB of the colours is used.
    CAria(const math::vec3_t& position, std::uint32_t colour1, std::uint32_t colour2, std::uint32_t colour3,
          double duration, float size);

    void SetPosition(const math::vec3_t* position) override;
    void SetParam(float value) override;
    void Show(std::int32_t level) override;
    void SetFlag(bool on, std::int32_t unused) override;
    bool Update(double seconds) override;

    [[nodiscard]] const math::vec3_t& Position() const { return pos_; }
    [[nodiscard]] std::int32_t Alpha() const { return alpha_; }

private:
    void ring(float k);
    void streaks(float k);
    [[nodiscard]] std::uint32_t streak_colour(std::uint32_t rgb) const;

    EffectCaches textures_;
    double duration_;
    math::vec3_t pos_;
    float size_;
    float intensity_ = 1.0f;
    std::uint32_t color1_;
    std::uint32_t color2_;
    std::uint32_t color3_;
    std::int32_t alpha_ = 255;
    bool ringsOn_ = true;
};

/// The three colours of a scheme, 1 to 7; any other scheme is white.
struct aria_scheme_t {
    std::uint32_t color1;
    std::uint32_t color2;
    std::uint32_t color3;
};
[[nodiscard]] aria_scheme_t AriaScheme(std::int32_t scheme);

/// A charge in the colours of a scheme.
CAria* SpawnAria(const math::vec3_t& position, std::int32_t scheme, float size, double duration);
/// A charge from a record: its position, the scheme in its first value (truncated), its scale and the duration in its
/// second value, 1.2 s when that is 0.
CAria* SpawnAriaFromParam(const EffectParam& param);

} // namespace efEffect
