#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>

class CPrimitive;

namespace efEffect {

/// A circular blow: two wide, flat ring bands open out and turn opposite ways round the vertical for 0.6 s, while
/// swirls of wind appear flat on the ground under them every 0.025 s until `duration` has passed. Group 16.
class CRotateHit : public CEffect {
public:
    static constexpr double band_life = 0.6;
    static constexpr double swirl_period = 0.025;
    /// Radians a second that the bands turn.
    static constexpr float band_spin = 0.9424779f;

    CRotateHit(const math::vec3_t& position, std::uint32_t colour, double duration, float size);
    bool Update(double seconds) override;

    [[nodiscard]] float Size() const { return size_; }
    [[nodiscard]] std::uint32_t Colour() const { return color_; }
    [[nodiscard]] double Duration() const { return duration_; }

private:
    math::vec3_t pos_;
    float size_;
    std::uint32_t color_;
    double duration_;
};

/// The eight ground points of a square of side 10 round a blow, from +x round to +x+z.
inline constexpr std::array<math::vec3_t, 8> square_offsets{
    {{5, 0, 0}, {5, 0, -5}, {0, 0, -5}, {-5, 0, -5}, {-5, 0, 0}, {-5, 0, 5}, {0, 0, 5}, {5, 0, 5}}};

/// One "wind_00" swirl that grows to `end_size` and fades: turned to face along `normal`, or flat on the ground
/// without one.
CPrimitive* SpawnWindQuad(float rotation, std::uint32_t colour, const math::vec3_t* normal, double lifetime,
                          const math::vec3_t& position, float start_size, float end_size);
/// Red spinning rings of size 9 for 0.3 s.
void SpawnSpinHit(const math::vec3_t& position);
/// Two impact cones shooting along a direction, the second 0.1 s after the first, after `delay`.
void SpawnImpactCones(const math::vec3_t& position, const math::vec3_t& direction, double delay);
/// Bursts at the eight points of a square round the blow, twice each 0.02 s apart, and spinning rings of size 12:
/// orange when the low byte of `colour_flag` is set, else blue.
void SpawnSpinHitBurst(const math::vec3_t& position, std::int32_t colour_flag);
/// Four cones shooting out along a ground angle 0.08 s apart, and red spinning rings of size 12.
void SpawnSpinHitCones(const math::vec3_t& position, float ground_angle);

/// A burst of light at a point: a glow ball and a ground disc that grow from `size` to `grown_size`, a white ring
/// twice as wide and eight sparks thrown out to the grown size. Orange when the low byte of `colour_flag` is set, else
/// blue; all of it `lifetime` long, starting at `start_age` (negative: later).
void SpawnBallBurst2(const math::vec3_t& position, bool depth_test, float size, float grown_size,
                     std::int32_t colour_flag, double lifetime, double start_age);

} // namespace efEffect
