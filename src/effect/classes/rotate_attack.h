#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

class CEffectModel;

namespace efEffect {

/// A spinning sweep round a point: two cones turning opposite ways for the duration, spinning ring bands under them
/// and a spray of hit sparks every tenth of a second until 0.3 s before the end, when it ends. Group 16.
class CRotateAttack : public CEffect {
public:
    static constexpr double spark_period = 0.1;

    /// `spark_colour`, `cone_colour` and `ring_colour` in that order; `ring_size` is that of the ring bands.
    CRotateAttack(const math::vec3_t& position, std::uint32_t spark_colour, std::uint32_t cone_colour,
                  std::uint32_t ring_colour, double duration, float size, float ring_size);

    bool Update(double seconds) override;

private:
    double duration_;
    math::vec3_t pos_;
    float size_;
    std::uint32_t sparkColor_;
};

/// One upright "effect09" cone of that radius and height that turns by `spin` over its lifetime; null when no model
/// could be made.
CEffectModel* SpawnSpinCone(const math::vec3_t& position, std::uint32_t colour, float radius, float height, float spin,
                            double lifetime);
/// Ground rings and a rotate attack of 1.3 s, a third of the size, with its sounds.
void SpawnRotateAttack(const math::vec3_t& position, float size);
/// SpawnRotateAttack and a second, larger rotate attack.
void SpawnRotateAttackDouble(const math::vec3_t& position, float size);

} // namespace efEffect
