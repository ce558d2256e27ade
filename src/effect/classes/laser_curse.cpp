/*
 * Runs two timed effects that put nothing on screen themselves but register short-lived quads,
 * billboards and band models. The laser makes its beam once, in the constructor, and its step adds
 * pulses at the root until nine tenths of the duration. The curse is a timeline on a doubled
 * clock: a step covers the moments after `p` up to and including `e`, and the events inside that
 * span start the next phase. Both steps expect `elapsed` to have been advanced before they run.
 * The pieces are not kept, so their tracks are set right after creation.
 */
#include "effect/classes/laser_curse.h"

#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/explosion.h"
#include "effect/classes/particles.h"
#include "effect/classes/railgun.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/screen_fade.h"
#include "effect/sound.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float two_pi = 2 * pi;
constexpr std::int32_t particle_group = 5;
constexpr std::int32_t dark_group = 2;
// The blue of 0xFF141450 with alpha 0, for the transparent end of the implosion's band.
constexpr std::uint32_t curse_blue = 0x00141450;

float r() {
    return UnitDraw();
}

// An event at `moment` falls in the step from `before` to `now`.
bool at(double moment, double before, double now) {
    // The span is open at its start and closed at its end: 1.0 fires in the step from 0.9 to 1.0
    // and not again in the step from 1.0 to 1.1.
    return moment <= now && before < moment;
}

} // namespace

// The laser

float CLaser::TextureRepeats(float length, float width) {
    // A beam of no width would repeat its texture endlessly; it is invisible anyway.
    return width > 0 ? 0.25f * length / width : 0.0f;
}

// An angle of 0 points the beam along +z, a quarter turn along +x. With length 40 and width 2 the
// texture repeats 0.25 * 40 / 2 = 5 times.
CLaser::CLaser(const math::vec3_t& origin, float width, double duration, float angle, float length)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration),
      origin_(origin), direction_{std::sin(angle), 0, std::cos(angle)}, length_(length), width_(width) {
    ParticleParam param =
        ParticleParam::Init(origin, {0, length}, 0xFFFFFFFF, {0.75f, 0, 1.0f, TextureRepeats(length, width)});
    param.pivot = {0, 1};
    if (CPrimitive* beam = RegisterQuad(param, particle_group, duration, u"beam_02")) {
        // The quad starts with width 0 and its full length, and the target has the same length, so
        // the track opens and closes the width alone.
        beam->animSize.set(TrackLerp<math::vec2_t>, EaseTrapezoid, {0.5f * width, length});
        // Both v coordinates move by the same amount, so the texture slides along the beam without
        // stretching.
        beam->animUV.set(TrackLinearMove<math::vec4_t>, EaseLinear, {0, -5, 0, -5});
        beam->normal = direction_;
        beam->useNormal = true;
        beam->faceAxis = true;
    }
}

bool CLaser::Update(double seconds) {
    const double e = elapsed;
    const double before = e - seconds;
    // Pulses stop at this point, just when the beam starts to close, while the effect itself lives
    // on to the full duration.
    const double limit = 0.9 * duration_;
    if (before < limit) {
        for (std::int32_t i = 0, n = emission_count(e, seconds, pulse_period); i < n; ++i) {
            // A long step can owe pulses on both sides of the limit. With a duration of 1 and a
            // step from 0.82 to 1.0, the pulses counted from 0.82 and 0.87 are made and the one
            // from 0.92 is dropped.
            if (before + pulse_period * i > limit) {
                break;
            }
            pulse();
        }
    }
    return e < duration_;
}

// Adds one ring and one cone, both living 0.3 s, so with a pulse every 0.05 s about six
// generations overlap.
void CLaser::pulse() {
    const float w = 0.8f * width_;
    if (CPrimitive* ring =
            RegisterQuad(ParticleParam::Init(origin_, {0, 0}, 0x78C86432), particle_group, 0.3, u"circle_02")) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {1.1f * w, 1.1f * w});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        ring->normal = direction_;
        ring->useNormal = true;
        ring->faceAxis = true;
    }
    ModelParam param;
    param.pos = origin_;
    param.scale = {0.7f * w, 4 * w, 0.7f * w};
    param.angle = r() * two_pi;
    param.colorA = 0x64C86432;
    param.colorB = 0x64C86432;
    param.uv = {0, 0, 3, 1};
    CEffectModel* cone = MakeBand(param, 0.3, 12, {.top = 1.5f, .bottom = 1.0f}, u"effect09");
    if (!cone->model.IsBuilt()) {
        return;
    }
    SetModelAlphas(*cone, 0, 0x64);
    // The height goes from 4w to 0 while the radius grows from 0.7w to w, which flattens the cone
    // onto the root.
    cone->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {w, 0, w});
    // The track's target is an absolute angle, so the random start has to be added in; the cone
    // then turns by 9 degrees whatever its start.
    cone->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + 0.15708f);
    cone->animAlpha.set(TrackFade, EaseSquare, 0.2f, 0.6f);
    cone->axis = direction_;
    cone->alignToAxis = true;
}

// The last curse

CLastCurse::CLastCurse(const math::vec3_t& position, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, back_for_layered), pos_(position), size_(scale / 10) {
    PlaySoundEffect("ef075", 100, 0);
    PlaySoundEffect("ef104", 100, 0);
}

bool CLastCurse::Update(double seconds) {
    // The whole curse runs at twice the speed of the clock.
    elapsed += seconds;
    // `elapsed` has moved by twice `seconds` since the last step, so the step must be doubled too,
    // or the spans would leave gaps and events would be missed. Moments and emission periods in
    // this class are in doubled time; the lifetimes given to the pieces are passed on unconverted.
    const double step = 2 * seconds;
    const double e = elapsed;
    const double p = e - step;
    // The test uses the start of the step, so a step that crosses 3.0 still gathers and rises, and
    // the later events are looked at from the next step on.
    if (p < 3.0) {
        gather(e, step);
        if (stage_ == 0) {
            if (at(0.5, p, e)) {
                // Two glows lie on top of each other, one growing to twice the size of the other.
                for (const float grown : {5 * size_, 10 * size_}) {
                    CBillboard* glow =
                        RegisterBillboard(ParticleParam::Init(pos_, {0, 0}, 0xFF141450), dark_group, 4.2, u"ball_03");
                    if (glow != nullptr) {
                        glow->depthTest = false;
                        glow->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {grown, grown});
                        glow->animAlpha.set(TrackFade, EaseLinear, 0.4f, 0.9f);
                    }
                }
            }
            if (at(1.0, p, e)) {
                // Set before the test below, so the first streaks can rise in the same step. It
                // also guarantees that `rise` sees a time of at least 1.0.
                stage_ = 1;
            }
        }
        if (stage_ == 1) {
            rise(e, step);
        }
        if (at(1.0, p, e) || at(2.0, p, e)) {
            PlaySoundEffect("ef104", 100, 0);
        }
        return true;
    }
    // The three marks share one call, so a step implodes once however many of them it covers.
    // Three separate rings need doubled steps of at most about 0.1.
    if (at(3.8, p, e) || at(3.9, p, e) || at(4.0, p, e)) {
        implode();
        return true;
    }
    if (at(4.5, p, e)) {
        blast();
        return true;
    }
    if (at(5.5, p, e)) {
        SpawnScreenFade(0xFF000000, 1.5, 0.333, 0.666);
        return true;
    }
    return e < end_time;
}

// Spawns motes on a shell around the point, each flying to the centre over its lifetime. At scale
// 10, where `size_` is 1, they start 10 to 15 units away for draws between 0 and 1.
void CLastCurse::gather(double e, double step) {
    for (std::int32_t i = 0, n = emission_count(e, step, 0.03); i < n; ++i) {
        const double lifetime = 0.8 + 0.2 * RandomUnit();
        const float s = (1.8f + 1.8f * r()) * size_;
        const float distance = (10 + 5 * r()) * size_;
        const float pitch = r() * two_pi;
        const float yaw = r() * two_pi;
        const math::vec3_t start = pos_ + DirectionFromAngles(yaw, pitch) * distance;
        CBillboard* mote =
            RegisterBillboard(ParticleParam::Init(start, {s, s}, 0xC8141450), dark_group, lifetime, u"ball_02");
        if (mote == nullptr) {
            continue;
        }
        mote->depthTest = false;
        mote->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, pos_);
        mote->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.9f);
    }
}

void CLastCurse::rise(double e, double step) {
    // Later streaks are larger: with `size_` 1 the reach is 2.5 at time 1.0 and about 3.33 at time
    // 3.0. The growth term is added to the size, not multiplied by it, so it weighs more in a
    // small curse.
    const auto reach = static_cast<float>(((e - 1.0) / 6 + size_) * 2.5);
    // The count is doubled so that each mark yields a pair; the odd and even streaks of a pair
    // turn in opposite directions.
    for (std::int32_t j = 0, n = 2 * emission_count(e, step, 0.3); j < n; ++j) {
        const double lifetime = 1.0 + 0.3 * r();
        const float s = (0.9f + 0.2f * r()) * reach;
        ParticleParam param = ParticleParam::Init(pos_ - math::vec3_t{0, 2 * size_, 0}, {0.5f * s, 0}, 0xC8141450);
        param.pivot = {0, -1};
        CBillboard* streak = RegisterBillboard(param, dark_group, lifetime, u"ball_02");
        if (streak == nullptr) {
            continue;
        }
        streak->depthTest = false;
        streak->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {1.25f * s, 5 * s});
        streak->animRotation.set(TrackLerp<float>, EaseSqrt, j % 2 == 1 ? pi : -pi);
        streak->animAlpha.set(TrackFade, EaseLinear, 0.4f, 0.9f);
    }
}

void CLastCurse::implode() {
    ModelParam param;
    param.pos = pos_;
    // The height is 0, so the band is a flat ring, which then shrinks from 40 times the size to
    // nothing.
    param.scale = {40 * size_, 0, 40 * size_};
    param.colorA = 0xFF141450;
    param.colorB = curse_blue;
    param.uv = {0, 0, 8, 1};
    CEffectModel* ring = MakeBand(param, 0.5, 32, {.top = 0.3f, .bottom = 1.0f}, u"effect06", dark_group);
    if (!ring->model.IsBuilt()) {
        delete ring;
    } else {
        ring->animScale.set(TrackLerp<math::vec3_t>, EaseSquare, {0, 0, 0});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.3f, 1.0f);
        // The ramp repeats the blue of `curse_blue` as fractions (0x14 is 20, 0x50 is 80) and runs
        // from opaque to transparent.
        ring->model.SetColorRamp({20 / 255.0f, 20 / 255.0f, 80 / 255.0f, 1}, {20 / 255.0f, 20 / 255.0f, 80 / 255.0f, 0},
                                 EaseLinear);
        ring->faceCamera = true;
        ring->depthTest = false;
    }
    PlaySoundEffect("ef082", 100, 0);
}

void CLastCurse::blast() {
    const float s = size_;
    // Two flashes of equal width, one four times as thick as the other, thin out to a line of no
    // height.
    for (const float k : {1.0f, 4.0f}) {
        CBillboard* flash =
            RegisterBillboard(ParticleParam::Init(pos_, {120 * s, k * s}, 0xFF141450), dark_group, 2.0, u"ball_02");
        if (flash != nullptr) {
            flash->depthTest = false;
            flash->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {120 * s, 0});
        }
    }
    if (CBillboard* core =
            RegisterBillboard(ParticleParam::Init(pos_, {15 * s, 15 * s}, 0xFF141450), dark_group, 2.0, u"ball_03")) {
        core->depthTest = false;
        // No fade-in: the core is at full strength at once and fades from a fifth of its life.
        core->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.2f);
    }
    if (CBillboard* line =
            RegisterBillboard(ParticleParam::Init(pos_, {30 * s, 30 * s}, 0xFF141450), dark_group, 2.0, u"ball_03")) {
        line->depthTest = false;
        line->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {36 * s, 0});
    }
    SpawnBillboardGrow(u"circle_17", 0.6, pos_, 60 * s, 0xC8141450, dark_group);
    SpawnBillboardGrow(u"ring00", 2.0, pos_, 50 * s, 0x64000000, dark_group);
    new CExplode(pos_ + math::vec3_t{0, 5 * s, 0}, 40 * s, false, 0xFF141450, 1, true, 3.0, 10 * s, 0);
    for (const char* sound : {"ef929", "ef078", "ef079"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

} // namespace efEffect
