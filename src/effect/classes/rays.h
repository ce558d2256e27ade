#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

class CBillboard;
class CPrimitive;

namespace efEffect {

/// Sends thin rays of light out of one point at a steady rate for a set time: each ray is a "ball_03" or "ball_05"
/// billboard turned to a random screen angle that shoots outward while it grows and fades. The emitter itself is
/// never drawn (group 16); its rays go to `ray_group`.
class CConcentrate : public CEffect {
public:
    CConcentrate(const math::vec3_t& center, std::uint32_t colour, std::int32_t ray_group, double duration,
                 double interval, float ray_length, float ray_width);

    /// Ends once `elapsed` reaches the duration.
    bool Update(double seconds) override;

private:
    void emit_ray();

    EffectCaches textures_;
    double duration_;
    double interval_;
    math::vec3_t center_;
    float ray_length_;
    float ray_width_;
    std::uint32_t color_;
    std::int32_t ray_group_;
};

/// A "ball_03" world quad in group 2 that turns about `direction` towards the viewer and travels `distance` along it.
CPrimitive* SpawnBallStreak(const math::vec3_t& position, std::uint32_t colour, float width, float length,
                            const math::vec3_t& direction, float distance, double lifetime);
/// A "spark_ball" spark at `angle` on the screen that flies out from `position` by `travel` half-lengths.
CBillboard* SpawnSparkFly(const math::vec3_t& position, std::uint32_t colour, double lifetime, float length,
                          float width, float angle, float travel);
/// A "spark_ball" spark that starts `start_offset` half-lengths out and slides back in while it shrinks.
CBillboard* SpawnSparkGather(const math::vec3_t& position, std::uint32_t colour, float length, float width, float angle,
                             float start_offset, double lifetime);

} // namespace efEffect
