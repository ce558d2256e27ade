#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A whirling blow: two flat "effect01" rings that open out turning opposite ways, two mesh ring pulses and a puff of
/// smoke at once; then, as long as it lives, wind swirls climbing from one unit above the centre to 1 + 2 radius
/// over its time, and in its first half a dense fan of spark streaks. Blue or red. Group 16; ends 0.3 s before its
/// time is up.
class CRotateBlow : public CEffect {
public:
    static constexpr double swirl_period = 0.025;
    static constexpr double spark_period = 0.01;

    CRotateBlow(const math::vec3_t& position, bool blue, double duration, float spread, float radius);

    bool Update(double seconds) override;

private:
    void swirl(float progress) const;
    void spark() const;

    double duration_;
    math::vec3_t pos_;
    float spread_;
    float radius_;
    std::uint32_t color_;
    bool blue_;
};

/// Ground rings, a blue blow of 0.9 s at a third of the scale and its sounds.
void SpawnRotateBlow(const math::vec3_t& position, float scale);

} // namespace efEffect
