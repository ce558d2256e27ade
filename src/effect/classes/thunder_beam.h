#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class CEffectBeam;

namespace efEffect {

/// How a beam that an effect keeps for itself looks, and the two glows ("shine_00", then "ball_02") at its head.
struct held_beam_t {
    float width;
    bool fade;
    double pointLifetime;
    std::u16string_view texture;
    float uLeft;
    float uRight;
    std::uint32_t glowColour;
    float glowSize;
    double glowLifetime;
    math::vec3_t at;
};

/// A beam taken out of the effect table again without being deleted: its maker alone ages, draws and deletes it.
/// Texture scroll -20, colour 0x96FFFFFF, no depth test; the glows fade in over the first tenth and out after 80 %.
[[nodiscard]] std::unique_ptr<CEffectBeam> MakeHeldBeam(const held_beam_t& look);
/// All its points past their lifetime and no glow left.
[[nodiscard]] bool BeamFinished(const CEffectBeam& beam);
/// Ages a held beam that is not finished by `seconds`.
void AgeHeldBeam(CEffectBeam& beam, double seconds);

/// Two glowing beam heads that wind outward from a point on a double spiral in the ground plane, mirror images
/// through the point, one and a half turns while the radius grows to its end. Every 0.06 s bolts jump between the
/// last three points of each arm and sparks flash on the arms; once a spark reaches the end of the spiral the
/// lightning stops and the beams fade out. Group 5.
class CThunderBeam : public CEffect {
public:
    static constexpr double point_period = 0.03;
    static constexpr double bolt_period = 0.06;

    /// `spiral_angle` in radians; `blue_theme` picks blue-white over yellow-orange; `default_bolt` false gives the
    /// bolts "thunder_04".
    CThunderBeam(const math::vec3_t& position, float spiral_angle, bool blue_theme, bool default_bolt, double duration,
                 float beam_width, float spiral_radius);
    ~CThunderBeam() override;

    bool Update(double seconds) override;
    bool Draw() override;

    /// The offset of arm 0 from the centre at a progress; arm 1 is its negative. Progress below 0 is used as it is.
    [[nodiscard]] math::vec3_t Offset(double progress) const;
    [[nodiscard]] bool Stopped() const { return stopped_; }
    [[nodiscard]] const CEffectBeam* Beam(int arm) const { return beams_[static_cast<std::size_t>(arm)].get(); }

private:
    void lightning(double t);

    std::array<std::unique_ptr<CEffectBeam>, 2> beams_;
    double duration_;
    math::vec3_t position_;
    float beamWidth_;
    float spiralRadius_;
    float spiralAngle_;
    bool blueTheme_;
    bool defaultBolt_;
    bool stopped_ = false;
};

} // namespace efEffect
