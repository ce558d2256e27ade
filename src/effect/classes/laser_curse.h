#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

namespace efEffect {

/// A textured beam from a point along a heading, opening over the first 5 % of its duration and closing over the
/// last 10 %, with a ring and a flattening cone pulsing at its root every twentieth of a second until 90 % of it.
/// Group 16; it ends at its duration.
class CLaser : public CEffect {
public:
    static constexpr double pulse_period = 0.05;

    /// `angle` is the heading: the beam runs along (sin angle, 0, cos angle).
    CLaser(const math::vec3_t& origin, float width, double duration, float angle, float length);

    bool Update(double seconds) override;

    /// How often the beam texture repeats along the length: none for a width that is not above 0.
    [[nodiscard]] static float TextureRepeats(float length, float width);

private:
    void pulse();

    double duration_;
    math::vec3_t origin_;
    math::vec3_t direction_;
    float length_;
    float width_;
};

/// A curse of 3.25 s, run at twice real time: dark blue motes gather into the point while streaks rise round it,
/// flat rings implode, then a blast and a black screen. Group 16.
class CLastCurse : public CEffect {
public:
    /// In its own doubled time.
    static constexpr double end_time = 6.5;

    /// `scale` is the effect's scale: the curse's size is a tenth of it.
    CLastCurse(const math::vec3_t& position, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Stage() const { return stage_; }

private:
    void gather(double e, double step);
    void rise(double e, double step);
    void implode();
    void blast();

    std::int32_t stage_ = 0;
    math::vec3_t pos_;
    float size_;
};

} // namespace efEffect
