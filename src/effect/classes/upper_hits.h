#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

struct EffectParam;

namespace efEffect {

class CLightningVolt;

/// One small exploding ball of light: a flame flash that grows to `size` over the duration T, and from 0.6 T on a
/// round of 20 tiny sparks every 0.15 T, thrown out to `radius`. It ends at 0.9 T; its flash lives on to T. Group 16.
class CTwinkleBom : public CEffect {
public:
    CTwinkleBom(const math::vec3_t& position, std::uint32_t colour, float radius, double duration, float size);
    bool Update(double seconds) override;

    [[nodiscard]] const math::vec3_t& Position() const { return pos_; }
    [[nodiscard]] float Size() const { return size_; }

private:
    void flash();
    void sparks();

    double duration_;
    math::vec3_t pos_;
    float size_;
    std::uint32_t color_;
    float radius_;
    bool started_ = false;
};

/// The mark of an upward or sideways blow: a ring flash and a spray of sparks at once, then a chain of twinkle
/// bombs every 0.05 s that climbs (rising) or sinks along the blow until its parameter reaches 1, and for a quarter
/// of a second a fan of fast spark streaks. The sign of `direction` mirrors the blow. Warm blows are orange, the
/// others violet. Group 16.
class CUpperHitEx : public CEffect {
public:
    static constexpr double bomb_period = 0.05;
    static constexpr double streak_period = 0.01;
    static constexpr double streak_time = 0.25;

    CUpperHitEx(const math::vec3_t& position, float direction, float size, bool rising, bool warm);
    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t BombCount() const { return count_; }

private:
    math::vec3_t pos_;
    float direction_;
    float size_;
    std::int32_t count_ = 0;
    bool rising_;
    bool warm_;
};

/// The larger, straight-up form of CUpperHitEx; blue when `cool`, else orange.
class CUpperHitEx2 : public CEffect {
public:
    CUpperHitEx2(const math::vec3_t& position, float size, bool cool);
    bool Update(double seconds) override;

private:
    math::vec3_t pos_;
    float size_;
    std::int32_t count_ = 0;
    bool cool_;
};

// One-shot variants from a record: its position, heading (the blow's direction value), scale, first value (a
// length), second value (a delay) and start time. Each gives back its main object, which the table owns.

/// Two flat mesh rings, smoke (the main object) and a slanted sheaf of twelve white sparks.
CEffect* SpawnUpperHitBurst(const EffectParam& param);
/// The same without smoke, the sparks slanted the other way; the first ring is the main object.
CEffect* SpawnUpperHitBurstWide(const EffectParam& param);
/// Twelve pebbles thrown up in a loop, and smoke.
CEffect* SpawnUpperHitStones(const EffectParam& param);
/// A row of four smoke rings along the blow and a horizontal sheaf of sparks.
CEffect* SpawnSideHitBurst(const EffectParam& param);
/// The side burst with a glow, shock rings, a row of twinkle bombs every 3 units of the first value and a lightning
/// run along the ground, which comes back (the table owns it).
CLightningVolt* SpawnSideHitLightning(const EffectParam& param);
/// A glow, a fan of eight lightning runs and a vertical bolt after the second value, then the upper burst.
CEffect* SpawnThunderUpperHit(const EffectParam& param);

} // namespace efEffect
