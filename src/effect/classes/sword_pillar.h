#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// x / 0.05 up to 5 % of the life, 1 until 70 %, then down to 0 at the end.
[[nodiscard]] float EaseTrapezoid70(double x);

/// A sword sweep in front of a point along a heading: three sets of a turning band, a glow disc and a widening ring
/// at the blade's point, 0.1 s apart, then thin streaks rising from it until 0.6 s, and in its strong form three bolts
/// along the blade at 0.1 s. Group 16.
class CSwordSkill : public CEffect {
public:
    static constexpr double set_period = 0.1;
    static constexpr double end_time = 0.6;

    /// `reach` is the distance to the blade's point and the overall scale; `height` that of the band and streaks.
    CSwordSkill(const math::vec3_t& position, float angle, bool with_lightning, float reach, float height);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Sets() const { return count_; }

private:
    void blade_set(const math::vec3_t& point, float depth);
    void streak(const math::vec3_t& point, const math::vec3_t& direction);

    math::vec3_t pos_;
    float reach_;
    float height_;
    float angle_;
    bool withLightning_;
    std::int32_t count_ = 0;
};

/// A pillar of light: a vertical beam, growing glow discs and four bolts at the corners of a square for 1.3 s, with
/// rings and nine rising cone pulses at its foot, after `delay`; blue, or orange. Group 16; it ends with its ninth
/// pulse, and the pillar lives on by itself.
class CYayoiSkill7 : public CEffect {
public:
    static constexpr double part_lifetime = 1.3;
    static constexpr std::int32_t pulses = 9;

    CYayoiSkill7(const math::vec3_t& position, bool blue_theme, double delay, float size);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Pulses() const { return count_; }

private:
    void cone_pulse();

    math::vec3_t pos_;
    float size_;
    bool blueTheme_;
    std::int32_t count_ = 0;
};

/// How often a pillar's beam texture repeats along its 40 units: none for a size that is not above 0.
[[nodiscard]] float PillarBeamRepeats(float repeats_at_size_one, float size);

} // namespace efEffect
