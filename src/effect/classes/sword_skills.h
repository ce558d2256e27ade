#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A pillar of light: a tall scrolling "beam_02" quad that swells and fades within a second, three "ball_02" discs
/// on the ground, six rising, turning "effect09" column rings 0.1 s apart and smoke rising all the while. Group 16;
/// ends with its sixth ring, the beam and discs living their second on their own.
class CSwordSkill04 : public CEffect {
public:
    static constexpr double duration = 1.0;
    static constexpr std::int32_t ring_count = 6;

    CSwordSkill04(const math::vec3_t& position, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t RingsMade() const { return emitted_; }

private:
    void column_ring();
    void smoke() const;

    math::vec3_t pos_;
    float scale_;
    std::int32_t emitted_ = 0;
};

/// A double spiral of smoke puffs wound twice round a point in one second, its radius growing from half the scale to
/// the scale: two puffs every 0.005 s. Group 16.
class CSwordSkill05 : public CEffect {
public:
    static constexpr double duration = 1.0;
    static constexpr float turns = 2.0f;

    CSwordSkill05(const math::vec3_t& position, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t StepsMade() const { return emitted_; }

private:
    math::vec3_t pos_;
    float scale_;
    float puffSize_;
    std::int32_t emitted_ = 0;
};

/// Ground rings, a rotating attack, the smoke spiral and six mesh ring pulses 0.2 s apart, with ten sounds.
void SpawnSwordSkill05(const math::vec3_t& position, float scale);
/// Three flash hits on a line through the point, turned by `angle` in the upright plane that faces the camera.
void SpawnRotatedFlashes(const math::vec3_t& position, std::uint32_t colour, float length, float angle,
                         std::uint32_t second_colour);
/// A four-armed spiral of smoke in the plane of the screen, turning by the sign of cos `angle`, with the rotated
/// flashes, a ball burst, hit streaks and four sounds.
void SpawnSwordSpiral(const math::vec3_t& position, float scale, float angle);
/// An upward spark burst and two smoke rings.
void SpawnSwordImpactSmoke(const math::vec3_t& position, float scale);

} // namespace efEffect
