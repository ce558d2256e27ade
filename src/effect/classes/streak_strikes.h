#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// Three flat light streaks laid across a hit point at a screen angle, one every 0.04 s, each stretching sideways to
/// `length` while it flattens. It ends with the third. Group 16.
class CIbukiSkill1 : public CEffect {
public:
    static constexpr double period = 0.04;

    CIbukiSkill1(const math::vec3_t& position, std::uint32_t colour, float rotation, float length);
    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Emitted() const { return emitted_; }

private:
    math::vec3_t pos_;
    float length_;
    std::uint32_t color_;
    float rotation_;
    std::int32_t emitted_ = 0;
};

/// A blow that drives down into the ground: a widening ground ring, a flame explosion and a spray of sparks; from
/// size 2.5 on also two more sounds and, for a quarter of a second, a fan of streaks thrown upward, ending at 0.5 s.
/// A smaller blow ends at its first update. Group 16.
class CDownHitEx : public CEffect {
public:
    static constexpr float heavy_size = 2.5f;

    CDownHitEx(const math::vec3_t& position, float size);
    bool Update(double seconds) override;

private:
    math::vec3_t pos_;
    float size_;
};

/// A sword strike: a hit combo, rings, two flashes, a spray of balls and three blue streaks at the rotation.
void SpawnIbukiStrike(const math::vec3_t& position, float rotation);
/// A fist strike, yellow or orange: a spray, (yellow) a spark ball or (orange) rings, sparks and a pink flash hit,
/// then 32 sparks and three streaks of the length at the rotation.
void SpawnStreakBurst(const math::vec3_t& position, bool yellow, float size, float streak_length, float rotation);
/// SpawnStreakBurst of streak length 40 at -0.1 rad; a size of exactly 0 is 6.
void SpawnStreakBurstSmall(const math::vec3_t& position, bool yellow, float size);
/// 24 flying sparks, two rings and a white one, then SpawnStreakBurst of length 80; a size of exactly 0 is 12.
void SpawnSparkFanBurst(const math::vec3_t& position, bool yellow, float size);
/// Three rings of eight hit bursts round the point 0.15 s apart, one at the point and a CDownHitEx of half the
/// size; a size of exactly 0 is 6.
void SpawnDownHitRings(const math::vec3_t& position, float size);
/// A big pink hit: flashes, a spray, rings, streaks, 32 sparks and two mesh rings.
void SpawnBigHitBurst(const math::vec3_t& position, float size);

} // namespace efEffect
