#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// (2t)^2 until a half, then 1: a quick, accelerating fall that then holds.
[[nodiscard]] float EaseSquareHalf(double t);

/// A line of crystal clusters run forward from a point in three lanes, six steps 0.01 s apart; everything it made
/// shatters at 0.8 s, when it plays the shatter and ends. Group 16, registered; it draws nothing itself.
class CIce : public CEffect {
public:
    static constexpr std::int32_t steps = 6;
    static constexpr double step_period = 0.01;
    static constexpr double shatter_time = 0.8;

    /// `heading` a unit vector in the ground plane; `spacing` between steps and between lanes.
    CIce(const math::vec3_t& position, const math::vec3_t& heading, float spacing, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Steps() const { return step_; }

private:
    void step();

    EffectCaches textures_;
    math::vec3_t pos_;
    math::vec3_t dir_;
    math::vec3_t side_;
    float scale_;
    float spacing_;
    std::int32_t step_ = 0;
    std::int32_t dirIndex_ = 0;
};

/// A CIce along the heading `angle` (radians about the vertical, 0 along +z).
CIce* SpawnIce(const math::vec3_t& position, float angle, float scale, float spacing);
/// Up to nine crystals at once in a fixed pattern round a point (1 to 9; the centre first, then the diagonals, then
/// the sides). With `sound` at 1 or more the shatter adds a crash.
void SpawnIceCluster(const math::vec3_t& centre, std::int32_t count, float size, float sound);
/// Five crystals that drop from the sky onto and around a point in the first half of their lives.
void SpawnIcePillars(const math::vec3_t& centre, float size, float sound);
/// Two rounded lumps of ice with glows and star flashes.
void SpawnIceLump(const math::vec3_t& position, float size);

} // namespace efEffect
