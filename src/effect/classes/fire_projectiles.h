#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

class CBillboard;
struct EffectParam;

// Balls of fire thrown along a path: an invisible carrier billboard runs the path, a visible "smoke" ball with
// after-images runs the same path, and a smoke-trail puff drops every 0.025 s where the carrier is. The constructors
// leave the effect out of the table: whoever makes one registers it, or updates and deletes it itself.

namespace efEffect {

/// What the four fire projectiles share.
class CFireProjectile : public CEffect {
public:
    ~CFireProjectile() override;

    bool Update(double seconds) override;
    /// The carrier's screen rectangle, shrunk by a fifth at each side.
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] double flight_time() const { return flight_time_; }
    [[nodiscard]] const math::vec3_t& start() const { return start_; }
    [[nodiscard]] const math::vec3_t& target() const { return target_; }
    [[nodiscard]] const CBillboard* carrier() const { return carrier_.get(); }

protected:
    enum class path_t { line, arc, spiral };

    CFireProjectile(double start_time, std::uint32_t colour, float size);
    /// Makes the carrier and the visible ball on the path (A and B its track's parameters), and plays the sounds.
    void launch(path_t path, const math::vec3_t& a, const math::vec3_t& b, std::uint32_t carrier_colour,
                bool ball_depth_test);
    /// The stretch of the 20-unit segment along `direction` down to the ground, in the matching share of one second.
    /// Without a ground hit ahead (a direction that does not descend, a start on the ground, or a hit more than ten
    /// segments away) the whole segment.
    void aim_down(const math::vec3_t& direction);

    double flight_time_ = 1.0;
    math::vec3_t start_;
    math::vec3_t target_;
    float size_;
    std::uint32_t color_;
    std::unique_ptr<CBillboard> carrier_;
    bool shot_ = false;
};

/// A fire shot along a straight line or an arch: `speed` (20 without) for `flight_time` (1 s without), a third of a
/// turn up for each step of `direction` from 1 (along +x); with an arch height above 0 it lands on the ground.
class CFireShoot : public CFireProjectile {
public:
    CFireShoot(const math::vec3_t& position, std::uint32_t colour, float speed, double flight_time, float arc_height,
               double start_time, float direction, float size);
};

/// A ball falling along (dx, dy) until it meets the ground.
class CFireBall : public CFireProjectile {
public:
    CFireBall(const math::vec3_t& position, std::uint32_t colour, float dy, double start_time, float dx, float size);
};

/// The same with the direction given as a share of a half turn down, mirrored when `mirror` is negative.
class CFireBreath2 : public CFireProjectile {
public:
    CFireBreath2(const math::vec3_t& position, std::uint32_t colour, float share, double start_time, float mirror,
                 float size);
};

/// A ball that spirals once round its centre in 3 s in the upright x-y plane, out to 5 times its size.
class CRotateFireBall : public CFireProjectile {
public:
    CRotateFireBall(const math::vec3_t& centre, float turn, double start_time, float size);
};

/// Eight muzzle puffs, then a CFireShoot from the record: arched, it flies the second value / 10 s with the second
/// value as its height, else the second value s straight.
CFireShoot* SpawnFireShoot(const EffectParam& param, std::uint32_t colour, bool arched);
/// An orange glow, then a straight fire shot.
CFireShoot* SpawnFireShootGlow(const EffectParam& param);

} // namespace efEffect
