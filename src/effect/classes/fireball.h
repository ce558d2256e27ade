#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

// Fireballs that are thrown at a point and burst into flames there.

namespace efEffect {

/// A thrown fireball: a "shine_00" glow that leaves after-images, round a "ball_03" core, flies from `start` to
/// `end` in `flight_time` while "smoke_00" puffs trail it every 0.02 s; where it lands a fire burst (`CFire`) of
/// its size and colour flares up with its sounds, and it ends. A flight time that is not above 0 has landed at once.
/// Group 16; a negative `elapsed` holds it back.
class CFireball : public CEffect {
public:
    static constexpr double trail_period = 0.02;

    CFireball(const math::vec3_t& start, const math::vec3_t& end, std::uint32_t colour, double flight_time, float size);

    bool Update(double seconds) override;

    [[nodiscard]] bool Launched() const { return launched_; }
    [[nodiscard]] bool Landed() const { return landed_; }
    [[nodiscard]] std::int32_t Puffs() const { return puffs_; }

private:
    void launch();
    void land();

    EffectCaches textures_;
    math::vec3_t start_;
    math::vec3_t end_;
    std::uint32_t color_;
    double flightTime_;
    float size_;
    std::int32_t puffs_ = 0;
    bool launched_ = false;
    bool landed_ = false;
};

/// The flight time a thrower gives when its value is not above 0.
inline constexpr double default_fireball_flight = 0.5;

/// One orange fireball from `position` onto `target` in `flight_time` seconds.
CFireball* SpawnFireballShot(const math::vec3_t& position, const math::vec3_t& target, double flight_time);
/// Three red fireballs, 0.15 s apart, onto points round `target`.
void SpawnFireballVolley(const math::vec3_t& position, const math::vec3_t& target, double flight_time);
/// A fireball of `size` in the colour of the variant (1 red, 2 blue, 3 green, 4 yellow, 5 violet, else orange)
/// thrown from above `position` onto `target`, `delay` seconds later.
CFireball* SpawnFireballAimed(const math::vec3_t& position, const math::vec3_t& target, float size,
                              std::int32_t variant, double delay);

} // namespace efEffect
