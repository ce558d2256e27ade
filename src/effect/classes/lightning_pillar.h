#pragma once

#include "effect/effect.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A heavy lightning attack on a point: a wide blue pillar of light with its corner bolts and large ground rings, then
/// for about 0.4 s bursts of bolts and sparkles radiating from the point in the plane that faces the viewer, while
/// cone pulses rise at its foot. Group 16; it ends with its twentieth burst.
class CHoumeizan : public CEffect {
public:
    static constexpr std::int32_t bursts = 20;

    CHoumeizan(const math::vec3_t& position, float size);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Bursts() const { return count_; }

private:
    void cone_pulse();
    void ray_burst(const math::matrix_t& facing);

    math::vec3_t pos_;
    float size_;
    std::int32_t count_ = 0;
};

/// The turn that stands the ground plane up to face a viewer looking along `look` (of length 1): about up x look by
/// the angle between them. The identity when the viewer looks straight up or down.
[[nodiscard]] math::matrix_t FacingTurn(const math::vec3_t& look);

} // namespace efEffect
