#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Large attacks that stand over an area or in a caster's hands: a rain of curses, the rings of a resonance, a ball
// of energy and a pool of magma. The first two end by themselves; the ball and the pool are made outside the effect
// table and last until their holder lets go, following SetPosition, SetParam (the size) and Show (0 hides them).

namespace efEffect {

/// A rain of curses for `run_time` s: every `period` s a violet "ball_02" drop falls from six sizes up onto a random
/// point within two sizes of the centre in 0.3 s, and a dark "circle_11" splash opens where it lands. `delay` s pass
/// before it starts.
class CCurseRain : public CEffect {
public:
    static constexpr double run_time = 3.0;
    static constexpr double period = 0.02;
    static constexpr double fall_time = 0.3;
    static constexpr std::uint32_t drop_colour = 0xC8A050DC;
    static constexpr std::uint32_t splash_colour = 0x96643296;

    CCurseRain(const math::vec3_t& centre, float size, double delay);

    bool Update(double seconds) override;

private:
    void drop();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
};

/// A catastrophe: the field darkens over a second, a red warning ring opens on the floor, and every `stone_period`
/// s until `launch_time` a stone ("effect\space_stone01" and "02" in turn) falls from twenty sizes up onto a random
/// point within `spread` of the centre in `fall_time` s, a fiery glow falling with it, and bursts there with a flash,
/// a ring and smoke ("ef803"). Once the last stone has landed the field lights again and it ends.
class CCatastrophe : public CEffect {
public:
    static constexpr double stone_period = 0.15;
    static constexpr double launch_time = 2.5;
    static constexpr double fall_time = 1.0;
    static constexpr double run_time = launch_time + fall_time;

    CCatastrophe(const math::vec3_t& centre, float size, float spread);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t stones() const { return stones_; }

private:
    void stone();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    float spread_;
    std::int32_t stones_ = 0;
    bool started_ = false;
};

/// Dark magic over 1.5 / `speed` s ("ef075", "ef109", "ef104"): a dark "ball_03" sphere that swells to the size
/// and collapses, with a "circle_11" ring at its height. `orbiting` sends `motes` dark motes circling it, drawn in as
/// it collapses; `burst` ends it in a violet flash and a ring widening to twice the size. A speed that is not above 0
/// ends it at once.
class CDarkMagic : public CEffect {
public:
    static constexpr double run_time = 1.5;
    static constexpr std::int32_t max_motes = 64;

    CDarkMagic(const math::vec3_t& centre, float size, bool orbiting, std::int32_t motes, bool burst, double speed);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t motes() const { return motes_; }

private:
    void open();
    void close();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    bool orbiting_;
    std::int32_t motes_;
    bool burst_;
    double speed_;
    bool started_ = false;
};

/// A shock that bursts from the point `delay` s later: a "circle_11" ring and a wide "circle_04" ring that widen to
/// the size and twice the size, and a ring of "smoke_00" dust thrown out along the floor.
class CReppa : public CEffect {
public:
    static constexpr double run_time = 0.6;

    CReppa(const math::vec3_t& centre, float size, double delay);

    bool Update(double seconds) override;

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    bool started_ = false;
};

/// The end of the world over `duration` s ("ef075", "ef104"): the field darkens, a sphere of light in the first
/// colour swells from the point to fill the view, a ring in the second colour runs out along the floor, and the
/// screen flashes white at the end as the field lights again. Only the colours' red, green and blue are used: the
/// class gives them their opacity.
class CWorldEnd : public CEffect {
public:
    CWorldEnd(const math::vec3_t& centre, double duration, std::uint32_t light, std::uint32_t ring);

    bool Update(double seconds) override;

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    double duration_;
    std::uint32_t light_;
    std::uint32_t ring_;
    bool started_ = false;
};

/// A fatal blow: two long "hit2" slashes crossing over the point, a "hit1" and a "ball_03" flash in `flash_colour`,
/// a "circle_11" shock ring facing the viewer and one on the floor in `ring_colour`; it ends after `run_time` s.
class CFatalHit : public CEffect {
public:
    static constexpr double run_time = 0.5;

    CFatalHit(const math::vec3_t& centre, float size, std::uint32_t flash_colour, std::uint32_t ring_colour);

    bool Update(double seconds) override;

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    std::uint32_t flash_;
    std::uint32_t ring_;
    bool started_ = false;
};

/// An iceberg ("ef077b"): every `spire_period` s one of ten "ice_00" spires shoots up from the floor, one after
/// another from the point to the target, each three sizes tall; at `run_time` they break in a freezing blast at the
/// target.
class CIceberg : public CEffect {
public:
    static constexpr std::int32_t spire_count = 10;
    static constexpr double spire_period = 0.1;
    static constexpr double run_time = 1.5;

    CIceberg(const math::vec3_t& start, const math::vec3_t& target, float size);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t spires() const { return spires_; }

private:
    void spire();

    EffectCaches textures_;
    math::vec3_t start_;
    math::vec3_t target_;
    float size_;
    std::int32_t spires_ = 0;
};

/// A tempest for `run_time` s ("ef077b", "ef117b", "ef940b"): "wind_00" gusts that circle the point three sizes out
/// as they rise, dark "smoke_00" clouds drifting over it, and every `bolt_period` s a bolt from the clouds onto a
/// random point within three sizes.
class CTempest : public CEffect {
public:
    static constexpr double run_time = 3.0;
    static constexpr double gust_period = 0.05;
    static constexpr double cloud_period = 0.2;
    static constexpr double bolt_period = 0.3;

    CTempest(const math::vec3_t& centre, float size);

    bool Update(double seconds) override;

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
};

/// Good fortune for `run_time` s: a golden "ball_03" glow rising over the unit and golden "cross_00" glints that
/// fall round it from three sizes up, one every `glint_period` s.
class CFortune : public CEffect {
public:
    static constexpr double run_time = 1.2;
    static constexpr double glint_period = 0.03;

    CFortune(const math::vec3_t& centre, float size);

    bool Update(double seconds) override;

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    bool started_ = false;
};

/// A thrown spear of the image `texture`, `length` long, `delay` s later: it flies from `start` through `control`
/// to `target` on a quadratic curve in `flight` s, pointing along its way and leaving `trail` fading copies
/// behind it each 0.02 s, then stands in the target for `hold` s and fades over `fade` s, with a flash and a ring
/// where it struck. A `heading` of -1 points it backwards along its way (a spear thrown butt first shows its head
/// to the target the other way round); anything else forwards. A flight time that is not above 0 has arrived.
class CFireSpear : public CEffect {
public:
    static constexpr double trail_period = 0.02;
    static constexpr std::int32_t max_trail = 16;

    CFireSpear(std::u16string_view texture, const math::vec3_t& start, const math::vec3_t& control,
               const math::vec3_t& target, float length, double delay, std::int32_t trail, double flight, double hold,
               double fade, float heading);

    bool Update(double seconds) override;

    /// Where it is on its way at `t` from 0 to 1, and which way it points.
    [[nodiscard]] math::vec3_t point_at(float t) const;
    [[nodiscard]] math::vec3_t direction_at(float t) const;

private:
    void copy_at(float t, double lifetime);
    void strike();

    EffectCaches textures_;
    std::u16string texture_;
    math::vec3_t start_;
    math::vec3_t control_;
    math::vec3_t target_;
    float length_;
    std::int32_t trail_;
    double flight_;
    double hold_;
    double fade_;
    float heading_;
    bool struck_ = false;
};

/// A capture over 1 / `speed` s: eight "circle_11" rings in `colour` that close in on the point from twice the size,
/// 0.1 / `speed` s apart, turning the way `direction` says (1 or -1), then a flash as the net shuts. A speed that
/// is not above 0 ends it at once.
class CHokaku : public CEffect {
public:
    static constexpr std::int32_t ring_count = 8;
    static constexpr double run_time = 1.0;

    CHokaku(const math::vec3_t& centre, float size, std::uint32_t colour, float direction, double speed);

    bool Update(double seconds) override;

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    std::uint32_t colour_;
    float direction_;
    double speed_;
    std::int32_t rings_ = 0;
};

/// A morning shot: for `duration` s a golden column of light rises from the point ("ball_03" shafts renewed every
/// 0.05 s), rays of dawn stream from its foot (`CConcentrate`) and a flash ends it ("ef109").
class CMorningShot : public CEffect {
public:
    static constexpr double shaft_period = 0.05;

    CMorningShot(const math::vec3_t& centre, double duration);

    bool Update(double seconds) override;

private:
    EffectCaches textures_;
    math::vec3_t centre_;
    double duration_;
    bool started_ = false;
};

/// A galaxy ball over `duration` s: a "ball_05" core that swells to the size, two spiral arms of "ball_03" stars
/// that wind round it while their orbits open, a flat "effect06" mesh ring turning under it, a crackling thunder
/// ball inside it and rays streaming out (`CConcentrate`); at the end it bursts in "thunder_04" bolts thrown out on
/// every side and a flash.
class CGalaxyBall : public CEffect {
public:
    static constexpr double star_period = 0.02;
    static constexpr std::int32_t bolts = 8;

    CGalaxyBall(const math::vec3_t& centre, float size, double duration);

    bool Update(double seconds) override;

    /// Where the ball winds and bursts.
    [[nodiscard]] const math::vec3_t& centre() const { return centre_; }

private:
    void open();
    void burst();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    double duration_;
    bool started_ = false;
    bool arm_ = false;
};

/// A resonance for `run_time` s: a "ball_02" glow over the centre, and every `period` s a ring facing the viewer that
/// widens from nothing to three sizes as it fades, white and pale blue in turn. `delay` s pass before it starts.
class CResonance : public CEffect {
public:
    static constexpr double run_time = 1.2;
    static constexpr double period = 0.15;

    CResonance(const math::vec3_t& centre, float size, double delay);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t rings_made() const { return rings_; }

private:
    void ring();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    std::int32_t rings_ = 0;
};

/// A ball of energy in the colours of an element kind (1 to 6; any other is the first set): a "ball_03" core that
/// flickers between 0.9 and 1.1 of its size, renewed every `core_period` s, and "ball_02" sparks that gather into it
/// from two sizes away every `spark_period` s.
class CEnergyBall : public CEffect {
public:
    static constexpr double core_period = 0.05;
    static constexpr double spark_period = 0.04;

    CEnergyBall(const math::vec3_t& centre, float size, std::int32_t kind);

    void SetPosition(const math::vec3_t* position) override;
    void SetParam(float size) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

    [[nodiscard]] std::uint32_t core_colour() const { return core_; }
    [[nodiscard]] std::uint32_t spark_colour() const { return spark_; }

private:
    void core();
    void spark();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    std::uint32_t core_ = 0;
    std::uint32_t spark_ = 0;
    bool shown_ = true;
    bool started_ = false;
};

/// A pool of magma on the floor: an orange "ball_02" glow renewed every `glow_period` s, embers that leap from it
/// every `ember_period` s and dark "smoke_00" puffs that rise from it every `smoke_period` s.
class CMagma : public CEffect {
public:
    static constexpr double glow_period = 0.3;
    static constexpr double ember_period = 0.05;
    static constexpr double smoke_period = 0.2;

    CMagma(const math::vec3_t& centre, float size);

    void SetPosition(const math::vec3_t* position) override;
    void SetParam(float size) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

private:
    void glow();
    void ember();
    void smoke();

    EffectCaches textures_;
    math::vec3_t centre_;
    float size_;
    bool shown_ = true;
    bool started_ = false;
};

/// A shock at the point with a ball of smoke round it ("ef072").
void SpawnReppa(const math::vec3_t& position);
/// A fatal blow with "sb021" and "sb023".
void SpawnFatalHit(const math::vec3_t& position, float scale, std::uint32_t flash_colour, std::uint32_t ring_colour);
/// A gust that runs from `from` to `to` in `travel` s (half a second when that is not above 0) in `colour`, `delay` s
/// later: a "wind_00" streak along the floor and a swirl where it arrives.
void SpawnWindRun(const math::vec3_t& from, const math::vec3_t& to, float size, std::uint32_t colour, double travel,
                  double delay);

/// A spear of `texture` thrown from the position to the target over a point three units above the middle of the way.
void SpawnFireSpear(std::u16string_view texture, const math::vec3_t& position, const math::vec3_t& target,
                    float length);
/// Five spears and swords that fall from the sky round the point, one after another.
void SpawnSpearRain(const math::vec3_t& position, float scale);

/// A galaxy ball one and a half sizes over the point for three seconds, with its eight sounds at their moments.
void SpawnGalaxyBall(const math::vec3_t& position, float scale);

/// A ball of energy outside the effect table.
[[nodiscard]] std::unique_ptr<CEnergyBall> SpawnEnergyBall(const math::vec3_t& centre, float size, std::int32_t kind);
/// A pool of magma outside the effect table.
[[nodiscard]] std::unique_ptr<CMagma> SpawnMagma(const math::vec3_t& centre, float size);

} // namespace efEffect
