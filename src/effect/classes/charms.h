#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

// Paper charms thrown by a caster that fly to a point and work there: they bind, call down thunder, strike or
// charm. Each flies from where it is thrown to its point in its flight time, turning from its start angle, then does
// its work.

namespace efEffect {

/// What every charm shares: a "fuda" charm `size` tall that flies from `start` to `end` in `flight` s, turning
/// from `angle`, leaving a faint trail, and after that waits at its point until its class ends it.
class CHakutoCharm : public CEffect {
public:
    static constexpr double trail_period = 0.03;

    CHakutoCharm(const math::vec3_t& start, const math::vec3_t& end, float size, float angle, double flight);

    bool Update(double seconds) override;

    [[nodiscard]] math::vec3_t position_at(double time) const;

protected:
    /// Called each update once the charm has arrived, with the time since; false ends it.
    virtual bool arrived(double since, bool first) = 0;
    /// The time the present update brought.
    [[nodiscard]] double step() const { return step_; }
    void charm_at(const math::vec3_t& at, double lifetime, std::uint32_t colour);

    EffectCaches textures_;
    math::vec3_t start_;
    math::vec3_t end_;
    float size_;
    float angle_;
    double flight_;
    bool landed_ = false;
    double step_ = 0;
};

/// A binding charm: it hovers at its point, turning, and glows every 0.1 s until `duration` s after it was thrown,
/// then fades.
class CHakutoHold : public CHakutoCharm {
public:
    CHakutoHold(const math::vec3_t& start, const math::vec3_t& end, float size, float angle, double flight,
                double duration);

private:
    bool arrived(double since, bool first) override;
    double duration_;
};

/// A thunder charm: it hovers at its point until `duration` s after it was thrown, then calls down a bolt from
/// there to the floor under it ("ef931") and is gone in a flash.
class CHakutoGourai : public CHakutoCharm {
public:
    CHakutoGourai(const math::vec3_t& start, const math::vec3_t& end, float size, float angle, double flight,
                  double duration);

private:
    bool arrived(double since, bool first) override;
    double duration_;
};

/// A striking charm: it bursts where it lands in a "hit2" flash and a "circle_11" ring ("ef044").
class CHakutoAttack : public CHakutoCharm {
public:
    CHakutoAttack(const math::vec3_t& start, const math::vec3_t& end, float size, float angle, double flight);

private:
    bool arrived(double since, bool first) override;
};

/// A charming charm: it rises from the unit, and where it stops "heart_01" hearts, a "shine_00" flash and a pink
/// "ball_03" glow burst out.
class CHakutoSexy : public CHakutoCharm {
public:
    CHakutoSexy(const math::vec3_t& position, float size);

private:
    bool arrived(double since, bool first) override;
};

/// A charming charm over the unit with its six sounds.
void SpawnHakutoSexy(const math::vec3_t& position, float scale);

} // namespace efEffect
