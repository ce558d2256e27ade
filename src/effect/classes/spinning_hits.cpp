/*
 * Builds spinning and shooting hit effects from cylinder meshes, billboards and flat quads.
 * CRotateHit makes its two bands once, in the constructor, and from then on its Update only adds
 * wind swirls; bands and swirls run on their own lifetimes and may outlast it. The Spawn functions
 * combine such a hit with cones or bursts of light and with sounds, and stagger the parts through
 * negative start ages.
 */
#include "effect/classes/spinning_hits.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/cylinder_meshes.h"
#include "effect/classes/emission.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t particle_group = 5;
constexpr math::vec3_t up{0, 1, 0};

float u() {
    return velmora::random_range(0, 1);
}

// The factor is the largest float below 1, so the angle stays short of a full turn, which would
// repeat angle 0.
float u_turn() {
    return 2 * pi * velmora::random_range(0, 0.99999994f);
}

// Only the low byte is tested: 1 gives orange, but 0x100 gives blue like 0.
std::uint32_t burst_colour(std::int32_t flag) {
    return (flag & 0xFF) != 0 ? 0xC8C86432 : 0xC86464C8;
}

// A cone that shoots along a unit direction from `from` to `to` while it shortens to `end_scale`.
void shooting_cone(const math::vec3_t& from, const math::vec3_t& to, const math::vec3_t& direction,
                   const math::vec3_t& scale, const math::vec3_t& end_scale, double lifetime, double start_age) {
    ModelParam param;
    param.pos = from;
    param.scale = scale;
    param.colorA = 0xFFFF6446;
    param.colorB = 0xFFFF6446;
    param.uv = {0, 0, 3, 1};
    CEffectModel* cone = NewCylinder(param, particle_group, lifetime, 32, {.top = 1.2f, .bottom = 0}, u"effect06");
    if (!cone->model.IsBuilt()) {
        delete cone;
        return;
    }
    cone->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, to);
    cone->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, end_scale);
    cone->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    SetRingColorRamp(*cone, 0xFFE6B4, 0xC83232);
    SetRingAlphas(*cone, 0, 150);
    // A zero direction has no axis to align to, so the cone then keeps its default orientation.
    if (length(direction) != 0) {
        cone->alignToAxis = true;
        cone->axis = direction;
    }
    cone->elapsed = start_age;
}

} // namespace

// The two bands differ only in the sign of their spin. Their height stays at 0.15 sizes while the
// width opens from 0, so at size 9 a band's scale goes from {0, 1.35, 0} to {12.6, 1.35, 12.6}.
CRotateHit::CRotateHit(const math::vec3_t& position, std::uint32_t colour, double duration, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), size_(size), color_(colour),
      duration_(duration) {
    for (const float spin : {band_spin, -band_spin}) {
        ModelParam param;
        param.pos = pos_;
        param.scale = {0, 0.15f * size_, 0};
        param.colorA = color_;
        param.colorB = color_;
        param.uv = {0, 0.01f, 6, 1};
        CEffectModel* band =
            NewCylinder(param, particle_group, band_life, 32, {.top = 1.2f, .bottom = 0.65f}, u"effect01");
        if (!band->model.IsBuilt()) {
            continue;
        }
        band->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {1.4f * size_, 0.15f * size_, 1.4f * size_});
        band->animAngle.set(TrackSpin, EaseLinear, spin);
        band->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.35f);
        SetRingAlphas(*band, 255, 50);
    }
}

// This reads `elapsed` but does not advance it. The return value ends the emitter once `duration_`
// is reached, while swirls already made live out their own 0.35 to 0.5 s.
bool CRotateHit::Update(double seconds) {
    for (std::int32_t n = emission_count(elapsed, seconds, swirl_period); n > 0; --n) {
        const std::uint32_t h = velmora::xorshift128_next();
        // Adds 0 to 49 to the alpha byte, which gives 100 to 149. The sum cannot overflow the
        // byte, and the white below it stays as it is.
        const std::uint32_t colour = 0x64FFFFFFu + (h % 50) * 0x1000000u;
        const double lifetime = 0.35 + 0.15 * RandomUnit();
        const float end_size = (0.8f + 0.9f * u()) * size_;
        // `up` is a constant at namespace scope, so its address stays valid however long the quad
        // lives. Adding it to the position also lifts the swirl one unit above the hit.
        const float rotation = u_turn();
        (void)SpawnWindQuad(rotation, colour, &up, lifetime, pos_ + up, 1, end_size);
    }
    return elapsed < duration_;
}

// The pointer is passed on together with a flag that tells whether there is a normal, so null is a
// valid choice here and selects the quad without one. The result can be null too, when
// registration fails.
CPrimitive* SpawnWindQuad(float rotation, std::uint32_t colour, const math::vec3_t* normal, double lifetime,
                          const math::vec3_t& position, float start_size, float end_size) {
    auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"wind_00",
        new CPrimitive(ParticleParam::Init(position, {start_size, start_size}, colour, {0, 0, 1, 1}, rotation),
                       particle_group, lifetime, normal != nullptr, normal)));
    if (made == nullptr) {
        return nullptr;
    }
    made->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {end_size, end_size});
    made->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.7f);
    made->depthTest = true;
    return made;
}

void SpawnSpinHit(const math::vec3_t& position) {
    PlaySoundEffect("ef073", 100, 0);
    PlaySoundEffect("ef810", 100, 0);
    new CRotateHit(position, 0xC8C83232, 0.3, 9);
}

void SpawnImpactCones(const math::vec3_t& position, const math::vec3_t& direction, double delay) {
    const math::vec3_t n = normalize(direction);
    for (int i = 0; i < 2; ++i) {
        // The negative y scale turns the cone end for end. Its width shrinks to 0 while its length
        // grows from 7.5 to 30, so it ends as a thin line. Each cone lives 0.25 s, so the two
        // overlap for 0.15 s.
        shooting_cone(position + n * 7.5f, position + n * 30.0f, n, {4.5f, -7.5f, 4.5f}, {0, -30, 0}, 0.25,
                      -(0.1 * i + delay));
    }
    PlaySoundEffect("ef044", 100, delay);
}

void SpawnSpinHitBurst(const math::vec3_t& position, std::int32_t colour_flag) {
    for (std::size_t i = 0; i < 16; ++i) {
        // The index wraps after eight, so each point is hit again 0.16 s after its first burst.
        // The last burst starts at 0.3 s and ends at 0.6 s.
        SpawnBallBurst2(position + square_offsets[i % 8], false, 3, 6, colour_flag, 0.3,
                        -0.02 * static_cast<double>(i));
    }
    for (const char* sound : {"ef060", "ef061", "ef073", "ef810"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    new CRotateHit(position, burst_colour(colour_flag), 0.3, 12);
}

void SpawnSpinHitCones(const math::vec3_t& position, float ground_angle) {
    for (const char* sound : {"ef073", "ef810", "ef703"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    // The angle is in radians: 0 points along +z and a quarter turn along +x.
    const math::vec3_t d{std::sin(ground_angle), 0, std::cos(ground_angle)};
    for (int i = 0; i < 4; ++i) {
        shooting_cone(position + d * 6.0f, position + d * 18.0f, d, {0, -24, 0}, {3.6f, -6, 3.6f}, 0.3, -0.08 * i);
    }
    PlaySoundEffect("ef044", 100, 0);
    new CRotateHit(position, 0xC8C83232, 0.3, 12);
}

void SpawnBallBurst2(const math::vec3_t& position, bool depth_test, float size, float grown_size,
                     std::int32_t colour_flag, double lifetime, double start_age) {
    const std::uint32_t colour = burst_colour(colour_flag);
    // Shared by the three growing shapes. It accepts null, so a refused shape is left out and the
    // others still appear.
    const auto finish = [&](CBillboard* made, float to) {
        if (made == nullptr) {
            return;
        }
        made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {to, to});
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.6f);
        made->depthTest = depth_test;
        made->age = start_age;
    };
    finish(CVertexMgr::RegisterTextured(u"ball_05", new CBillboard(ParticleParam::Init(position, {size, size}, colour),
                                                                   particle_group, lifetime)),
           grown_size);
    finish(
        CVertexMgr::RegisterTextured(u"circle_02", new CPrimitive(ParticleParam::Init(position, {size, size}, colour),
                                                                  particle_group, lifetime)),
        grown_size);
    finish(CVertexMgr::RegisterTextured(
               u"circle_04",
               new CBillboard(ParticleParam::Init(position, {size, size}, 0x64FFFFFF), particle_group, lifetime)),
           2 * grown_size);
    // The sparks keep their size and move instead, so they set their own tracks and do not go
    // through `finish`. For size 3 and grown size 6 they are 0.3 to 0.6 wide and fly 6 units.
    for (int i = 0; i < 8; ++i) {
        const float a = u_turn();
        const float b = u_turn();
        const math::vec3_t d = DirectionFromAngles(a, b);
        const float z = (0.1f + 0.1f * u()) * size;
        CBillboard* spark = CVertexMgr::RegisterTextured(
            u"ball_02", new CBillboard(ParticleParam::Init(position, {z, z}, colour), particle_group, lifetime));
        if (spark == nullptr) {
            continue;
        }
        spark->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, position + d * grown_size);
        spark->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        spark->depthTest = depth_test;
        spark->age = start_age;
    }
}

} // namespace efEffect
