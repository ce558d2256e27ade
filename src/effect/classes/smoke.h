#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

class CBillboard;

// Smoke: two emitters that are never drawn themselves, and the puffs (billboards of group 2) that they and other
// effects make.

namespace efEffect {

/// A ring of smoke for 0.6 s: puffs appear on a circle round the centre whose radius grows from `start_radius` to
/// `spread`, drift outward, slow down while they rise, grow to twice their size and darken.
class CSmoke : public CEffect {
public:
    static constexpr double run_time = 0.6;

    /// `drift` (or null) is added to the speed of every puff; `interval` is the time between puffs (0: none).
    CSmoke(const math::vec3_t& center, float spread, std::uint32_t colour, const math::vec3_t* drift, double interval,
           float size_scale, float start_radius);

    bool Update(double seconds) override;

private:
    void emit_puff(float radius, float outward, float braking, float lift);

    EffectCaches textures_;
    math::vec3_t center_;
    float size_scale_;
    double interval_;
    float radius_start_;
    float spread_;
    std::uint32_t color_;
    std::uint32_t start_alpha_;
    bool has_drift_;
    math::vec3_t drift_;
};

/// A ball of smoke that lasts 1 / `speed` s and drops a burst of three puffs every 0.02 / `speed` s at a random
/// point of a shell round the centre, light and dark grey in turn. A speed that is not above 0 ends it at once.
class CSmokeBall : public CEffect {
public:
    CSmokeBall(const math::vec3_t& center, double speed);

    bool Update(double seconds) override;

private:
    EffectCaches textures_;
    math::vec3_t center_;
    std::uint32_t light_color_ = 0xF0F0F0;
    std::uint32_t dark_color_ = 0xB4B4B4;
    double speed_;
    bool use_light_ = false;
};

/// A CSmoke that starts 0.2 s into its run, puffing every 0.012 s.
CSmoke* SpawnSmokeSmall(const math::vec3_t& position, std::uint32_t colour, float spread);
/// A CSmoke a quarter of the spread above `position`, puffing every 0.015 s, with `elapsed` set to `start_time`.
CSmoke* SpawnSmokeCloud(const math::vec3_t& position, std::uint32_t colour, float spread, const math::vec3_t* drift,
                        double start_time);
/// One "smoke" puff that drifts by `velocity` (or null) a second.
CBillboard* SpawnSmokePuff(const math::vec3_t& position, std::uint32_t colour, float size,
                           const math::vec3_t* velocity);
/// A puff a quarter of its size above `position` and a smaller one beside it, both starting at `age`. Always true.
bool SpawnDustPuff(const math::vec3_t& position, std::uint32_t colour, float size, const math::vec3_t* velocity,
                   double age);
/// Three "smoke_00" puffs thrown apart a third of a turn from each other, rising and widening as they fade.
/// `velocity` (or null) is added to each throw; `age` is their start age (negative: a delay) and `speed` divides
/// their lifetime. Always true.
bool SpawnSmokeBurst(const math::vec3_t& position, std::uint32_t colour, float scale, const math::vec3_t* velocity,
                     double age, double speed);

} // namespace efEffect
