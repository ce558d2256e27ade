#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// For 0.15 s streams "ball_02" glows along a heading, at most 36, and leaves a tunnel of "wind_00" rings behind the
/// thrust, smaller the farther along. Group 16; everything it makes outlives it.
class CShingaryusen : public CEffect {
public:
    static constexpr double period = 0.01;
    static constexpr std::int32_t max_glows = 36;

    CShingaryusen(const math::vec3_t& position, const math::vec3_t& heading, double duration, float size);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t GlowCount() const { return glowCount_; }

private:
    void glow() const;
    void ring(double f) const;

    double duration_;
    math::vec3_t position_;
    math::vec3_t dir_;
    float size_;
    std::int32_t glowCount_ = 0;
};

/// A piercing thrust along a heading in radians about the vertical ((sin, 0, cos)): a fast blue arrow 24 units long,
/// glitter, a mesh thrust, seven sounds and the glow stream and wind tunnel.
void SpawnShingaryusen(const math::vec3_t& position, float heading);

} // namespace efEffect
