#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A thrust that pierces along a direction, drawn with meshes: two spinning cones open at 0.005 s, a train of
/// stretching cones follows one every 0.045 s (thinner the later), and four bursts of flashing cylinders with ground
/// rings go off 0.035 s apart. Ends at 0.35 s. The direction's length scales every offset; the cool form is blue,
/// the warm one red. Its constructor sounds "ef704" and "ef933". Group 16.
class CHitThrust2 : public CEffect {
public:
    static constexpr double run_time = 0.35;
    static constexpr double cone_time = 0.005;
    static constexpr double train_period = 0.045;
    static constexpr double burst_period = 0.035;
    static constexpr std::int32_t burst_count = 4;

    CHitThrust2(const math::vec3_t& position, const math::vec3_t& direction, bool cool, float scale);
    bool Update(double seconds) override;

    [[nodiscard]] const math::vec3_t& Direction() const { return dir_; }
    [[nodiscard]] bool Cool() const { return cool_; }
    [[nodiscard]] float Scale() const { return scale_; }
    [[nodiscard]] std::int32_t RingBursts() const { return ringBursts_; }

protected:
    /// The train's cones run from clear white at the top to `train_tip` (0xRRGGBB) at the bottom.
    CHitThrust2(const math::vec3_t& position, const math::vec3_t& direction, bool cool, float scale, bool with_sound,
                std::uint32_t train_tip);

private:
    bool opening_cones();
    bool train_cone(float g);
    bool flash_burst();

    EffectCaches textures_;
    math::vec3_t pos_;
    math::vec3_t dir_;
    float scale_;
    std::int32_t ringBursts_ = 0;
    bool cool_;
    std::uint32_t trainTip_;
    bool opened_ = false;
};

/// An impact driven along a direction: a cone shoots out, four ring pulses 0.07 s apart, and eight wave cones
/// recede one every 0.04 s, the last ending the effect. Group 16.
class CDirImpact : public CEffect {
public:
    static constexpr double pulse_period = 0.07;
    static constexpr double wave_period = 0.04;
    static constexpr std::int32_t pulse_count = 4;
    static constexpr std::int32_t wave_count = 8;

    CDirImpact(const math::vec3_t& position, const math::vec3_t& direction, float scale);
    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Pulses() const { return pulses_; }
    [[nodiscard]] std::int32_t Waves() const { return waves_; }

private:
    bool pulse();
    bool wave();

    math::vec3_t pos_;
    math::vec3_t dir_;
    float scale_;
    std::int32_t waves_ = 0;
    std::int32_t pulses_ = 0;
};

/// Three flat mesh rings widening from a point to a radius, 0.1 s apart; the first at once. Group 16.
class CWaveImpact : public CEffect {
public:
    static constexpr double ring_life = 0.4;
    static constexpr double interval = 0.1;
    static constexpr std::int32_t ring_count = 3;
    static constexpr std::uint32_t inner_colour = 0x4B6464C8;
    static constexpr std::uint32_t outer_colour = 0x5AC86432;

    CWaveImpact(const math::vec3_t& position, float radius);
    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Emitted() const { return emitted_; }

private:
    void ring();

    EffectCaches textures_;
    math::vec3_t pos_;
    float radius_;
    std::int32_t emitted_ = 0;
};

} // namespace efEffect
