#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

// Bringing a fallen unit back.

namespace efEffect {

/// A revival over 1.5 / `speed` s: "ef107", a golden ring that opens on the ground to twice the size, a column of
/// light over the centre, `rays` shafts of light on a circle of radius `spread` that shoot up five sizes one after
/// another, 0.1 / `speed` s apart, and golden motes rising from the ground every 0.05 / `speed` s. A speed that is
/// not above 0 ends it at once.
class CRevival : public CEffect {
public:
    static constexpr double run_time = 1.5;
    static constexpr double ray_gap = 0.1;
    static constexpr double mote_period = 0.05;
    static constexpr std::uint32_t colour = 0xC8FFF0B4;
    /// The most shafts one revival makes.
    static constexpr std::int32_t max_rays = 64;

    CRevival(const math::vec3_t& centre, float size, std::int32_t rays, float spread, double speed);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t rays() const { return rays_; }
    [[nodiscard]] std::int32_t rays_made() const { return rays_made_; }

private:
    void open();
    void ray();
    void mote();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    std::int32_t rays_;
    float spread_;
    double speed_;
    bool started_ = false;
    std::int32_t rays_made_ = 0;
};

} // namespace efEffect
