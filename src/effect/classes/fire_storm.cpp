/*
 * Runs two effects that give off their parts over time. CFireStorm winds a spiral of swirls
 * upwards among smoke and pillars; CGodPower draws rings together in pulses, then releases a
 * stream of balls and widening rings along its direction. Both ask emission_count how many marks
 * the last step passed and keep running totals in members, so a long frame catches up without
 * exceeding the limits. Those totals also shape what comes next, as the height of a swirl or the
 * colour of a ball, so the spawning methods must raise them.
 */
#include "effect/classes/fire_storm.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/emission.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/particles.h"
#include "effect/classes/thrust_hits.h"
#include "effect/classes/tornado.h"
#include "effect/engine/recipe_kit.h"
#include "effect/random.h"
#include "effect/sound.h"

#include <cmath>
#include <limits>

namespace efEffect {
namespace {

using namespace blow;

constexpr double storm_period = 0.02;
constexpr double pillar_period = 0.1;
constexpr std::int32_t pillar_count = 6;
constexpr double pulse_interval = 0.15;
constexpr double ball_period = 0.02;
constexpr double ring_period = 0.1;

} // namespace

// Everything is sized from scale: 1 gives a radius of 6 and a height of 12. ringCount_ also sets
// how long the storm lasts.
CFireStorm::CFireStorm(const math::vec3_t& position, bool blue, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), scale_(scale), radius_(6 * scale),
      height_(12 * scale), ringCount_(recipes::repeat_count(36.0 * scale, max_swirls)), blue_(blue) {}

bool CFireStorm::Update(double seconds) {
    if (!started_) {
        started_ = true;
        opening();
    }
    const std::int32_t marks = emission_count(elapsed, seconds, storm_period);
    // Five swirls and three smoke puffs for each mark, so a step of 0.1 s brings about 25 swirls
    // and 15 puffs. swirl raises emitted_, which is what stops this loop at ringCount_.
    for (std::int32_t i = 0; i < 5 * marks && emitted_ != ringCount_; ++i) {
        swirl();
    }
    // Smoke has no total of its own and goes on until the storm ends.
    for (std::int32_t i = 0; i < 3 * marks; ++i) {
        smoke();
    }
    if (pillars_ < pillar_count) {
        const std::int32_t due = emission_count(elapsed, seconds, pillar_period);
        for (std::int32_t i = 0; i < due && pillars_ < pillar_count; ++i) {
            pillar();
        }
    }
    // The time the swirls need at five every 0.02 s, plus 0.4 s: 36 swirls give 0.144 + 0.4 =
    // 0.544 s.
    return elapsed < storm_period * ringCount_ / 5 + 0.4;
}

void CFireStorm::opening() const {
    const std::uint32_t inner = blue_ ? 0xC86464C8 : 0xC8C86432;
    const std::uint32_t outer = blue_ ? 0xC83232C8 : 0xC8C83232;
    for (int i = 0; i < 3; ++i) {
        if (CEffectModel* ring = SpawnMeshRing2(pos_, inner, 15 * scale_, outer, 1.0f, 0.4)) {
            // A negative age delays the ring, so the three open at 0, 0.1 and 0.2 s.
            ring->elapsed = -0.1 * i;
        }
    }
    for (const char* sound : {"ef077", "ef933", "ef803", "ef063", "ef064", "ef072"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void CFireStorm::swirl() {
    // The share of the way up. It sets height and angle together, so the swirls form a helix of
    // two full turns: at 0.25 a swirl sits a quarter of the way up, turned by half a turn.
    const float p = static_cast<float>(emitted_) / static_cast<float>(ringCount_);
    const float w = 0.5f * radius_ * (0.9f + 0.2f * unit());
    const float turn = 4 * pi * p;
    const double life = 0.7 + 0.2 * unit();
    const math::vec3_t at = pos_ + math::vec3_t{0, height_ * p, 0};
    const std::uint32_t colours[3] = {blue_ ? 0x466464C8u : 0x46C86432u, blue_ ? 0x555FBEFFu : 0x55C85032u,
                                      blue_ ? 0x643232C8u : 0x64C83232u};
    // Three layers lie on the same spot and die after a third, two thirds and all of the life, so
    // the colour changes as they drop out.
    const double lives[3] = {0.33 * life, 0.66 * life, life};
    for (int i = 0; i < 3; ++i) {
        SpawnWindSwirl(radius_ / 20, turn, particle_group, lives[i], at, colours[i], w, 2 * w);
    }
    ++emitted_;
}

void CFireStorm::smoke() const {
    const float r = (0.4f + 0.1f * unit()) * radius_;
    const float a = two_pi * angle_unit();
    // Keeps the puffs between half of r and r from the axis: with a radius of 6 that is 1.2 to 3
    // units, inside the swirls' base.
    const float q = r / 2 + unit() * r / 2;
    SpawnSmokeRise(pos_ + math::vec3_t{q * std::cos(a), 0, q * std::sin(a)}, blue_ ? 0x645FBEFF : 0x64C85032, 0.4,
                   r / 3, height_, 4.0f);
}

void CFireStorm::pillar() {
    const float width = 2 * radius_ * (0.2f + 0.2f * unit());
    const float height = 2 * radius_ * (0.4f + 0.4f * unit());
    const float a = two_pi * angle_unit();
    // Places the pillars at 1 to 1.4 times the radius, round the outside of the storm. They are
    // 0.4 to 0.8 radii wide and 0.8 to 1.6 high.
    const float q = radius_ + 0.4f * radius_ * unit();
    SpawnSplashPillar(pos_ + math::vec3_t{q * std::cos(a), 0, q * std::sin(a)}, blue_, width, height, 1.0);
    ++pillars_;
}

CFireStorm* SpawnFireStorm(const EffectParam& param) {
    // A record scale of 7 gives the storm its unit size.
    return new CFireStorm(param.position, false, param.scale.x / 7);
}

CGodPower::CGodPower(const math::vec3_t& position, const math::vec3_t& direction, std::int32_t count, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pulseTime_(pulse_interval * std::max(0, count)),
      pos_(position), dir_(normalize(direction)), scale_(scale) {
    // All pulses are made at once and wait on negative ages. With a count of 3 they start at 0,
    // 0.15 and 0.3 s, and pulseTime_ puts the release at 0.45 s.
    for (std::int32_t i = 0; i < count; ++i) {
        pulse(i);
    }
}

void CGodPower::pulse(std::int32_t i) const {
    const float s = scale_;
    ModelParam param;
    param.pos = pos_;
    param.scale = {3.6f * s, -2, 3.6f * s};
    param.uv = {0, 0, 3, 1};
    CEffectModel* mesh = cylinder(param, 0.3, 32, {.top = 1.2f, .bottom = 0.6f}, u"effect06");
    // Leaving here also skips the sounds, so a pulse without its mesh is silent.
    if (mesh == nullptr) {
        return;
    }
    mesh->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, pos_ + dir_ * (0.6f * s));
    // The ring closes in from 3.6 to 0.6 times the scale while it stretches and slides forward
    // along the direction.
    mesh->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {0.6f * s, -8, 0.6f * s});
    mesh->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    ring_alphas(*mesh, 0, 150);
    mesh->alignToAxis = true;
    mesh->axis = dir_;
    const double delay = pulse_interval * i;
    // Mesh and sounds get the same delay so that they start together.
    mesh->elapsed = -delay;
    PlaySoundEffect("ef109", 100, delay);
    PlaySoundEffect("ef70z", 100, delay);
}

bool CGodPower::Update(double seconds) {
    const double e = elapsed;
    if (e < pulseTime_) {
        return true;
    }
    // True only in the step that crosses the release time: for 0.45 s that is the step from 0.44
    // to 0.46, while the next one starts past it.
    if (e - seconds < pulseTime_) {
        release();
    }
    // Balls and rings come at the marks of the effect's own age from the release on, a mark at the release
    // included.
    const double from = std::max(e - seconds, std::nextafter(pulseTime_, -std::numeric_limits<double>::infinity()));
    // Counts only the part of the step after the release: a step from 0.40 to 0.50 with the
    // release at 0.45 gives a span of about 0.05 s.
    const double span = e - from;
    if (balls_ < ball_count) {
        const std::int32_t due = emission_count(e, span, ball_period);
        for (std::int32_t i = 0; i < due && balls_ < ball_count; ++i) {
            ball();
        }
    }
    if (rings_ < ring_count) {
        const std::int32_t due = emission_count(e, span, ring_period);
        for (std::int32_t i = 0; i < due && rings_ < ring_count; ++i) {
            ring();
        }
    }
    // The effect ends by its totals and not by its age, so both kinds must reach their full
    // number.
    return !(balls_ >= ball_count && rings_ >= ring_count);
}

void CGodPower::release() const {
    SpawnGlitter(pos_, 0, scale_);
    new CHitThrust2(pos_, dir_, true, 0.5f * scale_);
    for (const char* sound : {"ef044", "ef048", "ef082", "ef703", "ef931", "ef933"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void CGodPower::ball() {
    const float s = scale_;
    const std::uint32_t colour = GodPowerColors[static_cast<std::size_t>(balls_) % GodPowerColors.size()];
    if (CBillboard* made = quad(u"ball_02", 0.4, pos_, {s, s}, colour)) {
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, pos_ + dir_ * (5 * s));
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        made->depthTest = false;
    }
    // Counted even when no billboard was made; otherwise a failing quad would keep the effect
    // alive for good. ring does the same.
    ++balls_;
}

void CGodPower::ring() {
    const float s = scale_;
    ModelParam param;
    // Straight up the ring closes onto the point itself.
    param.pos = dir_.y == 1 ? pos_ : pos_ + dir_ * (0.8f * s);
    param.scale = {0.8f * s, -8, 0.8f * s};
    param.uv = {0, 0, 3, 1};
    if (CEffectModel* mesh = cylinder(param, 0.4, 32, {.top = 1.2f, .bottom = 0.6f}, u"effect06")) {
        mesh->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, pos_);
        // The reverse of a pulse: the ring starts small, a little ahead, and widens from 0.8 to
        // 4.8 times the scale while it draws back to the point.
        mesh->animScale.set(TrackLerp<math::vec3_t>, EaseSquare, {4.8f * s, -2, 4.8f * s});
        mesh->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        ring_alphas(*mesh, 0, 150);
        mesh->alignToAxis = true;
        mesh->axis = dir_;
    }
    ++rings_;
}

CBillboard* SpawnSmokeRise(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size, float rise,
                           float aspect) {
    const float w = (0.4f + 0.2f * unit()) * size;
    CBillboard* puff = quad(u"smoke_00", lifetime, position, {w, w}, colour);
    if (puff == nullptr) {
        return nullptr;
    }
    puff->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, position + math::vec3_t{0, rise, 0});
    // Grows to 2.4 times its width and `aspect` times as tall as that: a puff of 0.5 with an
    // aspect of 4 ends 1.2 wide and 4.8 high.
    puff->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2.4f * w, 2.4f * w * aspect});
    puff->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
    return puff;
}

void SpawnSplashPillar(const math::vec3_t& position, bool blue, float width, float height, double lifetime) {
    if (CBillboard* column = quad(u"ball_05", lifetime, position, {2 * width, 0}, blue ? 0x646464C8 : 0x64C86432)) {
        // Anchored at its lower edge.
        set_pivot(*column, {0, 1});
        // The width goes to 0 while the height grows, so the column tapers away as it rises.
        column->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {0, height});
        column->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    }
    const std::uint32_t rgb = blue ? 0x6464C8 : 0xC86432;
    for (int i = 0; i < 8; ++i) {
        const float w = (0.1f + 0.4f * unit()) * width;
        const std::uint32_t alpha = 140 + raw() % 115;
        const double drop_life = 0.8 + 0.4 * RandomUnit();
        CBillboard* drop = quad(u"ball_02", drop_life, position, {w, w}, gfx::with_alpha(rgb, alpha));
        if (drop == nullptr) {
            continue;
        }
        const math::vec3_t d = RandomDirection();
        const float m = 5 - 4 * unit();
        const float k = (1 + unit()) * height / 18;
        // The lift grows with the pillar's height while the downward pull stays at -30, so taller
        // pillars throw their drops higher: a height of 9 gives a lift of 10 to 20, 18 gives 20 to
        // 40.
        const float lift = (20 + 20 * unit()) * height / 18;
        drop->animPos.set(TrackBallistic, EaseLinear, {m * d.x * k, lift + m * d.y, m * d.z * k}, {0, -30, 0});
        drop->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    }
}

} // namespace efEffect
