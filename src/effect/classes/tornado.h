#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

class CBillboard;

namespace efEffect {

/// A standing whirlwind: in a little over half a second it stacks a column of flat spinning "wind_00" swirls from
/// the ground to its height, each circling the axis, while large "wind_03" billboards at its middle shrink and spin.
/// Never drawn itself (group 16); its particles are in group 2.
class CTornado : public CEffect {
public:
    /// Every period and lifetime is divided by it.
    static constexpr double speed = 1.5;

    CTornado(const math::vec3_t& position, float radius, float height);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t swirls_made() const { return ring_index_; }
    [[nodiscard]] std::int32_t swirl_count() const { return ring_count_; }

private:
    EffectCaches textures_;
    math::vec3_t base_;
    math::vec3_t center_;
    float radius_;
    float height_;
    std::int32_t ring_index_ = 0;
    std::int32_t ring_count_;
};

/// One flat "wind_00" quad on the ground plane that circles `position` at `orbit_radius` from `start_angle`, half a
/// turn a second, and spins once a second. True when the engine took it.
bool SpawnWindSwirl(float orbit_radius, float start_angle, std::int32_t group, double lifetime,
                    const math::vec3_t& position, std::uint32_t colour, float start_size, float end_size);
/// One screen-facing "wind_03" billboard that spins once a second and grows or shrinks.
CBillboard* SpawnSpinningWind(const math::vec3_t& position, float start_size, float end_size, std::uint32_t colour,
                              std::int32_t group, double lifetime);

} // namespace efEffect
