#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A double spiral of light motes that winds twice round a target while it rises and narrows over 0.7 s. Its
/// sparkling form then bursts into 32 twinkling crosses and may go on with cross flashes round the target, one pair
/// each 0.05 s. It draws nothing itself: group 16, registered. `SetPosition` moves the target for later motes;
/// `Show(0)` ends it at its next update, leaving what it made to fade.
class CHeal : public CEffect {
public:
    static constexpr double spiral_time = 0.7;
    static constexpr double mote_period = 0.02;
    static constexpr double flash_period = 0.05;
    static constexpr std::int32_t burst_crosses = 32;

    /// `height` sizes the spiral (radius 3 x, rise 5 x); `flash_count` pairs of flashes after the burst.
    CHeal(const math::vec3_t& position, std::uint32_t colour, float height, std::int32_t flash_count, bool sparkle,
          float scale);

    void SetPosition(const math::vec3_t* position) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Phase() const { return phase_; }
    /// The point that the spiral winds round now.
    [[nodiscard]] const math::vec3_t& Position() const { return pos_; }
    /// The spiral's radius at a time: 3 x height at the start, 0 from 0.7 s on.
    [[nodiscard]] float Radius(double t) const;

private:
    void motes(double t);
    void burst();
    bool flashes(double seconds);

    EffectCaches textures_;
    std::int32_t phase_ = 0;
    math::vec3_t pos_;
    float height_;
    float scale_;
    std::uint32_t color_;
    std::uint32_t colorRGB_;
    std::int32_t alpha_;
    bool withSound_ = true;
    std::int32_t flashCount_;
    std::int32_t flashesDone_ = 0;
    bool sparkle_;
    bool ending_ = false;
};

/// The short heal: for 0.4 s twinkling crosses rain from a sphere above the target, and two pairs of cross flashes
/// go off at 0.1 and 0.2 s. Group 16, made outside the table for the one who asked for it; `SetPosition` and
/// `Show` as CHeal's.
class CSimpleHeal : public CEffect {
public:
    static constexpr double duration = 0.4;
    static constexpr double cross_period = 0.01;
    static constexpr double flash_period = 0.1;

    CSimpleHeal(const math::vec3_t& position, float scale);

    void SetPosition(const math::vec3_t* position) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

private:
    math::vec3_t pos_;
    float scale_;
    std::uint32_t colorRGB_ = 0x5050F0;
    std::int32_t alpha_ = 200;
    std::int32_t flashCount_ = 2;
    std::int32_t flashesDone_ = 0;
    bool ending_ = false;
};

} // namespace efEffect
