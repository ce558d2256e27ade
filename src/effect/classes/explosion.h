#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <limits>

namespace efEffect {

/// Fills a growing ring, or a horizontal ring turned ball, with short "explo_00" flames: for `duration` seconds four
/// flames at every interval mark (0.05 s on a sphere, 0.1 s on a circle), at a distance that grows from the start
/// radius to the end radius; an end radius of the largest float scatters them over a disc or ball of the start
/// radius instead. Never drawn itself (group 16); the flames are billboards of group 5.
class CExplode : public CEffect {
public:
    /// The end radius that selects the scattered form.
    static constexpr float scattered = std::numeric_limits<float>::max();

    /// `mask` is the update and draw mask of every flame.
    CExplode(const math::vec3_t& center, float end_radius, bool spherical, std::uint32_t colour, std::uint32_t mask,
             bool depth_test, double duration, float flame_size, float start_radius);

    bool Update(double seconds) override;
    /// One flame of this explosion at `position`, counted even when the engine refuses it.
    void SpawnFlame(const math::vec3_t& position);

    [[nodiscard]] std::int32_t flame_count() const { return flame_count_; }

private:
    [[nodiscard]] math::vec3_t direction();

    EffectCaches textures_;
    double duration_;
    math::vec3_t center_;
    float flame_size_;
    float radius_start_;
    float radius_end_;
    bool spherical_;
    std::uint32_t color_;
    std::uint32_t mask_;
    std::int32_t flame_count_ = 0;
    double interval_;
    bool depth_test_;
};

/// The standard explosion: two ground rings, two smoke rings, the flames of a CExplode and "ef060", "ef061".
void SpawnExplosion(const math::vec3_t& position, std::uint32_t colour, float size);

} // namespace efEffect
