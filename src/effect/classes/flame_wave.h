#pragma once

#include "effect/effect.h"
#include "platform/math/matrix.h"

#include <cstdint>

namespace efEffect {

/// A wave of flame driven along a heading: it opens with a flame cone, streams flame streaks from a ring round the
/// start point every 0.01 s and sends a pair of widening cone waves along the heading every 0.02 s, ending with the
/// tenth pair (about 0.2 s). Group 16, registered at once.
class CAzusaSkill7 : public CEffect {
public:
    static constexpr double streak_period = 0.01;
    static constexpr double wave_period = 0.02;
    static constexpr std::int32_t wave_pairs = 10;

    CAzusaSkill7(const math::vec3_t& position, const math::vec3_t& direction, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t waves_sent() const { return count_; }
    /// Turns +y onto the heading.
    [[nodiscard]] const math::matrix_t& heading_matrix() const { return headingMatrix_; }

private:
    void streak();
    [[nodiscard]] bool wave(float f);

    math::vec3_t pos_;
    math::vec3_t dir_;
    float scale_;
    std::int32_t count_ = 0;
    math::matrix_t headingMatrix_;
};

/// Two upright rings, a trail of 256 red sparks along the heading (radians about the vertical; 0 is +z), with `smoke`
/// rising smoke every eighth spark, and then the wave itself at five times the scale. A scale of 0 is taken as 6.
void SpawnAzusaSkill7(const math::vec3_t& position, float heading, float scale, bool smoke);

} // namespace efEffect
