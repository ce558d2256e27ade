#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

// Clouds and signs of bad status: poison and charm clouds, the grey cloud of a failed item, the falling streaks of a
// lowered strength, the rising crosses of a cure, and the pale puffs of an evasion aura. The emitters are never
// drawn themselves: they make billboards and end once their run time has passed.

namespace efEffect {

/// A cloud that wells up for `duration` s: every `period` s, `puffs` "smoke_00" puffs at random points of a disc
/// three sizes wide round the centre, rising four sizes over a second, doubling and turning from `colour` to
/// `end_colour` as they fade. The first puffs come at once.
class CBatPoison : public CEffect {
public:
    static constexpr double period = 0.05;
    static constexpr double puff_lifetime = 1.0;
    /// The most puffs one burst makes.
    static constexpr std::int32_t max_puffs = 64;

    CBatPoison(const math::vec3_t& centre, float size, double duration, std::uint32_t colour, std::uint32_t end_colour,
               std::int32_t puffs);

    bool Update(double seconds) override;

private:
    void puff();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    double duration_;
    std::uint32_t colour_;
    std::uint32_t end_colour_;
    std::int32_t puffs_;
    bool started_ = false;
};

/// A drooping cloud for `duration` s: every `period` s three "smoke_00" puffs three sizes above the centre that sink
/// three sizes and spread outward, turning from `colour` to `end_colour`. The first puffs come at once.
class CBatFailItem : public CEffect {
public:
    static constexpr double period = 0.05;
    static constexpr double puff_lifetime = 0.9;
    static constexpr std::int32_t puffs_per_burst = 3;

    CBatFailItem(const math::vec3_t& centre, float size, double duration, std::uint32_t colour,
                 std::uint32_t end_colour);

    bool Update(double seconds) override;

private:
    void puff();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    double duration_;
    std::uint32_t colour_;
    std::uint32_t end_colour_;
    bool started_ = false;
};

/// A lowered strength: `waves` waves, `wave_gap` s apart, each of eight "ball_02" streaks that fall on a circle round
/// the centre from two and a half sizes up to the ground while a "circle_11" ring closes in on the floor. It ends
/// with its last wave made; no waves end it at once.
class CDowner : public CEffect {
public:
    static constexpr double wave_gap = 0.25;
    static constexpr double streak_lifetime = 0.5;
    static constexpr std::int32_t streaks_per_wave = 8;
    /// The most waves one downer makes.
    static constexpr std::int32_t max_waves = 32;

    CDowner(const math::vec3_t& centre, std::int32_t waves, float size, std::uint32_t colour);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t waves() const { return waves_; }
    [[nodiscard]] std::int32_t waves_made() const { return made_; }

private:
    void wave();

    EffectCaches textures_;
    math::vec3_t centre_;
    std::int32_t waves_;
    float size_;
    std::uint32_t colour_;
    std::int32_t made_ = 0;
};

/// A cure: "ef109" and a glow over the centre, then for 1 / `speed` s two "cross_00" sparkles every 0.04 / `speed` s on
/// opposite sides of a turning circle, rising three sizes. A speed that is not above 0 ends it at once.
class CCureBadStatus : public CEffect {
public:
    static constexpr double run_time = 1.0;
    static constexpr double period = 0.04;
    /// Turns a second of the sparkles' circle.
    static constexpr double turns = 2.0;

    CCureBadStatus(const math::vec3_t& centre, float size, std::uint32_t colour, double speed);

    bool Update(double seconds) override;

private:
    void sparkle(float angle);

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    std::uint32_t colour_;
    double speed_;
    bool started_ = false;
};

/// A blindness for `run_time` s: every `period` s a "smoke_00" puff in `colour` on a circle of one size round the
/// unit's head, two sizes up, the circle turning 1.5 times a second, so that a band of dark cloud winds round the
/// eyes. `delay` s pass before it starts.
class CBatBlind : public CEffect {
public:
    static constexpr double run_time = 1.0;
    static constexpr double period = 0.03;
    static constexpr double turns = 1.5;

    CBatBlind(const math::vec3_t& centre, float size, std::uint32_t colour, double delay);

    bool Update(double seconds) override;

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    std::uint32_t colour_;
};

/// Ten pale blue "ball_02" puffs at random points of a circle of `radius`, `height` above the centre, a fifth of
/// the radius in size: the burst of an evasion aura.
void SpawnBallPuffs5(const math::vec3_t& centre, float radius, float height);

/// A purple poison cloud a third of the scale in size, sounding "ef072" and "ef807z".
void SpawnPoisonCloud(const math::vec3_t& position, float scale);
/// A heavy poison: a purple cloud, then a dark one and a pink one, each 0.15 s after the one before and larger,
/// with their seven sounds.
void SpawnHeavyPoison(const math::vec3_t& position, float scale);
/// A red downer of four waves (a lowered attack), sounding "ef064" and "ef098".
void SpawnAttackDowner(const math::vec3_t& position, float scale);
/// A blue downer of four waves (a lowered defence), sounding "ef064" and "ef098".
void SpawnDefenceDowner(const math::vec3_t& position, float scale);
/// A white cure, then a green one 0.2 s later.
void SpawnDoubleCure(const math::vec3_t& position, float scale);

} // namespace efEffect
