#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

// The white tiger: a spirit of light that leaps from one point onto another and bursts there.

namespace efEffect {

/// A leaping spirit: its head, a "shine_00" glow with "hit2" claw glints every 0.05 s, runs from `start` to `end` in
/// `flight_time` on an arc as high as the size, shedding "ball_03" motes every 0.01 s. On arrival it bursts into an
/// explosion of `explosion_type` (see `CExplosion::ColoursOf`) with two ground rings, and ends. A flight time that
/// is not above 0 has arrived at once. Group 16.
class CByako : public CEffect {
public:
    static constexpr double mote_period = 0.01;
    static constexpr double glint_period = 0.05;

    CByako(const math::vec3_t& start, const math::vec3_t& end, std::uint32_t colour, double flight_time, float size,
           std::int32_t explosion_type);

    bool Update(double seconds) override;

    /// Where the head is at a time of the flight: on the arc, the end from the flight time on.
    [[nodiscard]] math::vec3_t HeadAt(double t) const;
    [[nodiscard]] bool Arrived() const { return arrived_; }
    [[nodiscard]] std::int32_t Motes() const { return motes_; }

private:
    void mote(const math::vec3_t& at);
    void glint(const math::vec3_t& at) const;
    void arrive();

    EffectCaches textures_;
    math::vec3_t start_;
    math::vec3_t end_;
    std::uint32_t color_;
    double flightTime_;
    float size_;
    std::int32_t explosionType_;
    std::int32_t motes_ = 0;
    bool arrived_ = false;
};

/// A tiger in the colour of the variant (1 red, 2 blue, 3 green, 4 yellow, 5 violet, 6 orange, else white) that
/// leaps from `position` onto `target` in `flight_time` seconds (0.5 s when it is not above 0), with its roar.
CByako* SpawnByakoLeap(const math::vec3_t& position, const math::vec3_t& target, float scale, std::int32_t variant,
                       double flight_time);
/// The great white tiger: a pillar of "ball_05" light where it will land, and a tiger that falls onto the point from
/// high behind it in 0.6 s, twice the size, with its roar and thunder.
CByako* SpawnByakoDescent(const math::vec3_t& position, float scale);

} // namespace efEffect
