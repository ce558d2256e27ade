#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

// What is left in the air after a blast.

namespace efEffect {

/// Eight grey "smoke_00" puffs of `size` that appear `delay` s after the blast evenly round its centre, roll out two
/// sizes and up one as they double, and fade over `lifetime` s.
void SpawnBlastSmoke(const math::vec3_t& centre, float size, double delay, double lifetime);
/// A blast in the colours of an element kind (1 to 6 as the element hits, 7 white-gold; any other the first set),
/// richer with its level (1 to 3; outside, the nearest): streaks and a double ring; from level 2 star sparks; at
/// level 3 a spark ring and a wider ring 0.1 s later. It sounds "ef933", "ef060" from level 2, "ef806" and "ef803" at
/// level 3, and "ef704" and "ef703" for kind 1, "ef082" for kind 4, "ef061" for the others.
void SpawnTieredBurst(const math::vec3_t& position, float scale, std::int32_t kind, std::int32_t level);
/// A thunder strike: a crackling ball `size` wide two sizes up, `bolts` "thunder_04" bolts from fifteen sizes up down
/// onto the point, 0.05 s apart, and a "circle_11" flash ring on the floor; `blue` bolts and ball are blue-white.
void SpawnThunderStrike(const math::vec3_t& position, float size, std::int32_t bolts, bool blue);
/// A freezing blast at the point, `delay` s later: a flat mesh ring of ice blue widening to twice the size, a
/// "circle_01" ring and a "wind_00" swirl on the floor, eight "ice_00" shards thrown out and up, a "ball_02" glow and
/// "cross_01" glints.
void SpawnIceBlast(const math::vec3_t& position, float size, double delay);
/// A gust: a "wind_00" disc spinning out on the floor from the size to `reach`, and `swirls` "wind_00" swirls rising
/// round the point in `colour`, `delay` s later.
void SpawnGust(const math::vec3_t& position, float size, float reach, std::uint32_t colour, std::int32_t swirls,
               double delay);
/// An electric hit, `delay` s later: "hit1" and "hit2" flashes, a mesh shock ring facing the viewer and four
/// "thunder_04" bolts that run out from the point; "ef044" and "ef048".
void SpawnElectricHit(const math::vec3_t& position, float scale, double delay);
/// A starry hit in `colour`: eight "ball_03" streaks, two pairs of "circle_11" and "circle_30" rings, "hit1" and
/// "hit2" flashes and a "ball_02" glow.
void SpawnStarHit(const math::vec3_t& position, float scale, std::uint32_t colour);
/// A spark strike `delay` s later, yellow or `green`: three "spark_ball" streaks through the point at random turns,
/// "circle_11" and "circle_30" rings, "hit1" and "hit2" flashes and a wide "circle_04" glow, `count` times 0.1 s
/// apart, with its eight sounds.
void SpawnSparkStrike(const math::vec3_t& position, std::int32_t count, float size, bool green, double delay);
/// A ringed hit `delay` s later: "hit1" and "hit2" flashes, a "ball_03" glow and a "circle_11" ring, `size` wide.
void SpawnRingedHit(const math::vec3_t& position, float size, double delay);
/// A bomb that goes on bursting: `count` lime-green blasts, each a "ball_03" flash and a ring of "smoke_00" puffs,
/// at random points within two units of the centre, evenly over `duration` s, with a pop ("ef064") each.
class CLimeBomb : public CEffect {
public:
    static constexpr std::int32_t max_blasts = 64;

    CLimeBomb(const math::vec3_t& centre, std::int32_t count, double duration);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t blasts() const { return made_; }

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    std::int32_t count_;
    double duration_;
    std::int32_t made_ = 0;
};

/// The same with `count` pink star bursts: "hit2" stars and "cross_01" glints that scatter ("ef044" each).
class CSheenaBomb : public CEffect {
public:
    static constexpr std::int32_t max_bursts = 64;

    CSheenaBomb(const math::vec3_t& centre, std::int32_t count, double duration);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t bursts() const { return made_; }

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    std::int32_t count_;
    double duration_;
    std::int32_t made_ = 0;
};

/// A burst of "ball_02" and "ball_03" puffs in `colour` that fly out from the point `delay` s later.
void SpawnColourPuffBurst(const math::vec3_t& position, float scale, std::uint32_t colour, double delay);
/// A kyper slash burst `delay` s later: `count` "kyper0" blades (a `width` wide and `length` long) that flash out round
/// the point at even turns and fade in `lifetime` s.
void SpawnKyperBurst(const math::vec3_t& position, float lifetime, float width, float length, std::int32_t count,
                     double delay);
/// A "ball_03" glow over the point and one spread on the floor, `size` wide, for `lifetime` s from `delay` s on.
void SpawnBallGlow(const math::vec3_t& position, double lifetime, float size, double delay);
/// Twelve flickering sparkles that fly out from the centre to random points of a sphere of `radius` in 0.6 s.
void SpawnBlastSparkles(const math::vec3_t& centre, float radius);

} // namespace efEffect
