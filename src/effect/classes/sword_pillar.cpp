/*
 * Runs two timed sword effects, a sweep along a heading and a standing pillar of light. Both
 * classes only schedule: the bands, quads, bolts and rings they spawn have lifetimes of their own
 * and outlast them. The sweep plays its opening sounds when constructed and makes its visible
 * parts in Update, while the pillar creates beam, discs, bolts and marker in its constructor and
 * leaves rings and cone pulses to Update. Update relies on `elapsed` already including the current
 * step, and counters cap the sets and pulses however long a frame is.
 */
#include "effect/classes/sword_pillar.h"

#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t particle_group = 5;

float r() {
    return UnitDraw();
}

// True for the one step that reaches or crosses the moment. For moment 0.1, a step of 0.02 that
// ends at 0.11 began at 0.09 and matches; the next began at 0.11 and does not. This lets one-time
// events go without a flag.
bool at(double moment, double e, double seconds) {
    return e >= moment && e - seconds < moment;
}

} // namespace

// The input is not clamped, so x has to stay within 0 to 1; beyond 1 the result turns negative.
// Over a life of 1.3 s the full value is reached at 0.065 s and held until 0.91 s.
float EaseTrapezoid70(double x) {
    if (x < 0.05) {
        return static_cast<float>(x / 0.05);
    }
    if (x <= 0.7) {
        return 1;
    }
    return static_cast<float>((1 - x) / 0.3);
}

// Keeps the texture's proportions, since the beam's width grows with the size but its height does
// not. With 20 repeats at size 1, a size of 4 gives 5 repeats, each 8 units tall.
float PillarBeamRepeats(float repeats_at_size_one, float size) {
    // A pillar of no size would repeat its texture endlessly; it is invisible anyway.
    return size > 0 ? repeats_at_size_one / size : 0.0f;
}

// The sword sweep

CSwordSkill::CSwordSkill(const math::vec3_t& position, float angle, bool with_lightning, float reach, float height)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), reach_(reach), height_(height),
      angle_(angle), withLightning_(with_lightning) {
    for (const char* sound : {"ef908", "ef933", "ef060"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

bool CSwordSkill::Update(double seconds) {
    const double e = elapsed;
    // Angle 0 points along +z and a quarter turn along +x.
    const math::vec3_t d{std::sin(angle_), 0, std::cos(angle_)};
    const math::vec3_t point = pos_ + d * reach_;
    // Positive only for a reach above 2; a reach of 5 makes the band 3 deep.
    const float depth = reach_ - 2;
    // The outer test skips the work once three sets exist; the one in the loop stops a long frame
    // from going past the third.
    if (count_ < 3) {
        for (std::int32_t i = 0, n = emission_count(e, seconds, set_period); i < n && count_ < 3; ++i) {
            blade_set(point, depth);
        }
    }
    if (e >= 0.1) {
        for (std::int32_t i = 0, n = emission_count(e, seconds, 0.02); i < n; ++i) {
            streak(point, d);
        }
    }
    if (withLightning_ && at(0.1, e, seconds)) {
        // The ends lie 0.7 of the reach on either side of the blade's point: for a reach of 10
        // they are 3 and 17 units out, with the middle at 10. The bolts share these ends and
        // differ only in how high their middle is raised.
        const math::vec3_t start = pos_ + d * (0.3f * reach_);
        const math::vec3_t end = pos_ + d * (1.7f * reach_);
        for (const float h : {0.3f, 0.6f, 0.9f}) {
            if (CLightningVolt* bolt = SpawnLightningVolt(start, (start + end) / 2 + math::vec3_t{0, h * height_, 0},
                                                          end, 0.1f * reach_, 0.4f * reach_, 0, 0.5)) {
                bolt->taper = true;
            }
        }
        PlaySoundEffect("ef153", 100, 0);
        PlaySoundEffect("ef931", 100, 0);
    }
    return e < end_time;
}

void CSwordSkill::blade_set(const math::vec3_t& point, float depth) {
    ModelParam param;
    param.pos = point;
    param.scale = {1.0f, 0.1f * reach_, depth};
    param.angle = angle_;
    param.colorA = 0x786464C8;
    param.colorB = 0x786464C8;
    param.uv = {0, 0, 3, 1};
    CEffectModel* band = MakeBand(param, 0.4, 12, {.top = 1.5f, .bottom = 1.0f}, u"effect09");
    // MakeBand does not return null, so the mesh is what gets tested. Glow and ring below do not
    // depend on it and are made even if the band failed.
    if (band->model.IsBuilt()) {
        SetModelAlphas(*band, 0, 0x78);
        // The band narrows from 1 to 0.1 across while it grows from a tenth of the reach to the
        // full height; its depth stays the same.
        band->animScale.set(TrackLerp<math::vec3_t>, EaseSinHalf, {0.1f, height_, depth});
        band->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
        band->animUV.set(TrackLinearMove<math::vec4_t>, EaseLinear, {0.5f, 0, 0.5f, 0});
        band->cullBack = false;
    }
    if (CPrimitive* glow =
            RegisterQuad(ParticleParam::Init(point, {1.5f, 1.5f * depth}, 0x786464C8, {0, 0, 1, 1}, angle_),
                         particle_group, 0.4, u"ball_02")) {
        glow->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    }
    if (CPrimitive* ring = RegisterQuad(ParticleParam::Init(point, {0, depth}, 0x786464C8, {0, 0, 1, 1}, angle_),
                                        particle_group, 0.4, u"circle_11")) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.4f, 1.2f * depth});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.8f);
    }
    // Counts the set whether or not its parts were accepted, so the limit of three holds.
    ++count_;
}

void CSwordSkill::streak(const math::vec3_t& point, const math::vec3_t& direction) {
    const double lifetime = 0.2 + 0.1 * RandomUnit();
    const float w = (0.02f + 0.04f * r()) * height_ / 2.5f;
    const float h = (0.4f + 0.4f * r()) * height_ / 2.5f;
    const float k = (0.7f + 0.2f * r()) * reach_;
    // Places the streak along the blade, from -1 behind the point to 1 ahead of it. With k = 8 and
    // q = 0.5 it starts 4 units ahead and drifts to 4.8 while it rises by 0.6 to 0.9 of the
    // height.
    const float q = 2 * r() - 1;
    const math::vec3_t v = direction * q;
    const math::vec3_t start = point + v * k;
    const math::vec3_t target = point + v * (1.2f * k) + math::vec3_t{0, (0.6f + 0.3f * r()) * height_, 0};
    CPrimitive* quad =
        RegisterQuad(ParticleParam::Init(start, {w, h}, 0x646464C8), particle_group, lifetime, u"effect06");
    if (quad == nullptr) {
        return;
    }
    quad->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, target);
    quad->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    const math::vec3_t path = target - start;
    // A path of no length has no direction to normalize, so straight up stands in for it.
    quad->normal = length(path) > 0 ? normalize(path) : math::vec3_t{0, 1, 0};
    quad->useNormal = true;
    quad->faceAxis = true;
}

// The pillar of light

CYayoiSkill7::CYayoiSkill7(const math::vec3_t& position, bool blue_theme, double delay, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), size_(size), blueTheme_(blue_theme) {
    const float s = size;
    const double d = delay;
    const double t = part_lifetime;
    ParticleParam beam_param =
        ParticleParam::Init(pos_, {0, 40}, 0xA0FFFFFF, {0.25f, 0, 0.5f, PillarBeamRepeats(20, s)});
    beam_param.pivot = {0, 1};
    if (CPrimitive* beam = RegisterQuad(beam_param, particle_group, t, blue_theme ? u"beam_00" : u"beam_02")) {
        beam->animSize.set(TrackLerp<math::vec2_t>, EaseTrapezoid70, {0.25f * s, 40});
        beam->animUV.set(TrackLinearMove<math::vec4_t>, EaseLinear, {0, -5, 0, -5});
        beam->faceAxis = true;
        beam->depthTest = false;
        // The delay is handed to each part separately: quads take it as negative `age`, bolts as
        // negative `elapsed`, and sounds as an argument. A part added here needs it as well to
        // stay in step.
        beam->age = -d;
    }
    const std::uint32_t disc_colour = blue_theme ? 0xA06464C8 : 0xA0C86432;
    // Each disc is 1.2 times the one before: for s = 10 they reach 10, 12 and 14.4.
    for (const float m : {s, 1.2f * s, 1.44f * s}) {
        if (CPrimitive* disc =
                RegisterQuad(ParticleParam::Init(pos_, {0, 0}, disc_colour), particle_group, t, u"ball_02")) {
            disc->animSize.set(TrackLerp<math::vec2_t>, EaseTrapezoid70, {m, m});
            disc->depthTest = false;
            disc->age = -d;
        }
    }
    const float c = 0.25f * s;
    for (const math::vec3_t corner : {pos_ + math::vec3_t{c, 0, 0}, pos_ - math::vec3_t{c, 0, 0},
                                      pos_ + math::vec3_t{0, 0, c}, pos_ - math::vec3_t{0, 0, c}}) {
        const math::vec3_t top = corner + math::vec3_t{0, 40, 0};
        if (CLightningVolt* bolt = SpawnLightningVolt(top, (top + corner) / 2, corner, 0.0875f * s, 0, 0, t)) {
            bolt->taper = true;
            bolt->depthTest = false;
            bolt->elapsed = -d;
            if (!blue_theme) {
                (void)LoadEffectTexture(bolt->texture, u"thunder_04");
            }
        }
    }
    // Only a delayed pillar gets a marker on the floor. The fade marks are fractions of its life:
    // with d = 1 the life is 2 s and the marks 0.5 and 0.75, so it is full when the pillar strikes
    // at 1 s, begins to fade at 1.5 s and is gone at 2 s.
    if (d > 0) {
        const double l = d + 1;
        if (CPrimitive* marker = RegisterQuad(ParticleParam::Init(pos_, {s, s}, blue_theme ? 0xFF6464C8 : 0xFFC86432),
                                              particle_group, l, u"ball_02")) {
            marker->animAlpha.set(TrackFade, EaseLinear, static_cast<float>(d / l), static_cast<float>((l - 0.5) / l));
            marker->depthTest = false;
        }
    }
    for (const char* sound : {"ef909", "ef153", "ef933", "ef931", "ef930b", "ef803"}) {
        PlaySoundEffect(sound, 100, d);
    }
}

bool CYayoiSkill7::Update(double seconds) {
    const double e = elapsed;
    // A moment just above 0 is needed because `at` wants a step that began before it; a step
    // starting at 0 could not match a moment of 0.
    if (at(0.01, e, seconds)) {
        const std::uint32_t ring_colour = blueTheme_ ? 0x646464C8 : 0x64C86432;
        for (int j = 0; j < 2; ++j) {
            if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, pos_, 2 * size_, ring_colour, particle_group)) {
                ring->age = -0.08 * j;
            }
        }
        (void)SpawnBillboard(u"circle_04", 0.4, pos_, 4 * size_, 0x64FFFFFF, particle_group);
    }
    for (std::int32_t i = 0, n = emission_count(e, seconds, 0.1); i < n; ++i) {
        cone_pulse();
        if (++count_ >= pulses) {
            return false;
        }
    }
    return true;
}

void CYayoiSkill7::cone_pulse() {
    const float s = size_;
    ModelParam param;
    param.pos = pos_;
    param.scale = {0.3f * s, 1.2f * s, 0.3f * s};
    // A random start angle keeps successive pulses from showing the same texture seam in the same
    // place.
    param.angle = r() * two_pi;
    param.colorA = blueTheme_ ? 0x786464C8 : 0x78C86432;
    param.colorB = param.colorA;
    param.uv = {0, 0, 2, 1};
    CEffectModel* cone = MakeBand(param, 0.4, 12, {.top = 1.5f, .bottom = 1.0f}, u"effect09");
    cone->depthTest = false;
    if (!cone->model.IsBuilt()) {
        return;
    }
    SetModelAlphas(*cone, 0, 0x78);
    // The cone spreads from 0.3 to 1 times the size while it sinks from 1.2 to 0.3 of it, and
    // turns by 18 degrees.
    cone->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {s, 0.3f * s, s});
    cone->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + 0.314159f);
    cone->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    cone->cullBack = false;
}

} // namespace efEffect
