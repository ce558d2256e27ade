#pragma once

#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>

class CBillboard;

namespace efEffect {

/// A fire tornado: three ground ring pulses and six sounds, then wind swirls that wind two turns up a column six
/// times the scale wide and twelve high (250 a second, 36 a unit of scale), smoke rising through the column the whole
/// time and six splash pillars round its foot in the first 0.6 s. Blue or orange. Group 16; ends 0.4 s after its
/// last swirl.
class CFireStorm : public CEffect {
public:
    /// The most swirls a storm makes, far above any skill's.
    static constexpr std::int32_t max_swirls = 4096;

    CFireStorm(const math::vec3_t& position, bool blue, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t SwirlCount() const { return ringCount_; }
    [[nodiscard]] std::int32_t SwirlsMade() const { return emitted_; }
    [[nodiscard]] std::int32_t Pillars() const { return pillars_; }

private:
    void opening() const;
    void swirl();
    void smoke() const;
    void pillar();

    math::vec3_t pos_;
    float scale_;
    float radius_;
    float height_;
    std::int32_t emitted_ = 0;
    std::int32_t ringCount_;
    std::int32_t pillars_ = 0;
    bool blue_;
    bool started_ = false;
};

/// An orange storm at the record's position and a seventh of its scale. The table owns it.
CFireStorm* SpawnFireStorm(const EffectParam& param);

/// The colours of a god power's balls, white at both ends.
inline constexpr std::array<std::uint32_t, 12> GodPowerColors{0x64FFFFFF, 0x6464FA14, 0x6432C832, 0x646464C8,
                                                              0x643232C8, 0x64643296, 0x64969632, 0x64C86432,
                                                              0x64C85032, 0x64C83232, 0x64C86496, 0x64FFFFFF};

/// A charge and release along a direction: `count` mesh pulses converge 0.15 s apart; once the last has run it fires
/// a cool mesh thrust with glitter and sounds, streams 24 rainbow "ball_02" balls along the direction and closes with
/// three widening rings. Group 16.
class CGodPower : public CEffect {
public:
    static constexpr std::int32_t ball_count = 24;
    static constexpr std::int32_t ring_count = 3;

    /// The direction is normalised. No pulses for a count of 0 or below.
    CGodPower(const math::vec3_t& position, const math::vec3_t& direction, std::int32_t count, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] double PulseTime() const { return pulseTime_; }
    [[nodiscard]] std::int32_t Balls() const { return balls_; }
    [[nodiscard]] std::int32_t Rings() const { return rings_; }

private:
    void pulse(std::int32_t i) const;
    void release() const;
    void ball();
    void ring();

    double pulseTime_;
    math::vec3_t pos_;
    math::vec3_t dir_;
    float scale_;
    std::int32_t balls_ = 0;
    std::int32_t rings_ = 0;
};

/// One "smoke_00" puff that rises `rise` and grows to 2.4 times its size, `aspect` times as tall; null when refused.
CBillboard* SpawnSmokeRise(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size, float rise,
                           float aspect);
/// A "ball_05" pillar of light that shoots up to `height` while it narrows, and eight "ball_02" drops thrown up under
/// gravity; blue or orange.
void SpawnSplashPillar(const math::vec3_t& position, bool blue, float width, float height, double lifetime);

} // namespace efEffect
