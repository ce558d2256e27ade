/*
 * Runs a wind blast as a timed sequence, and makes single drifting puffs of smoke. The blast
 * charges up with spinning wind marks, releases one burst of sparks and balls, then sends out
 * pulses until the second one ends it; one variant adds swirls meanwhile. The elapsed clock times
 * the steps, and the stage counter both keeps the burst from repeating and counts the pulses.
 */
#include "effect/classes/wind_burst.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/tornado.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t particle_group = 5;
constexpr float two_pi = 2 * std::numbers::pi_v<float>;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// The upper bound is the greatest float below 1, so a full turn, which would repeat angle 0, is
// not reached.
float angle_draw() {
    return two_pi * velmora::random_range(0, 0.99999994f);
}

} // namespace

// The alpha factor is held between 0 and 1 and stored as 0 to 255, rounded down: 0.5 gives 127,
// and a negative factor gives 0.
CWindSonic::CWindSonic(const math::vec3_t& position, bool swirl_variant, float alpha_factor, double delay, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), position_(position), size_(size),
      alpha_(static_cast<std::uint32_t>((alpha_factor > 0 ? std::min(alpha_factor, 1.0f) : 0.0f) * 255)),
      swirls_(swirl_variant), extra_sound_(swirl_variant) {
    for (const double at : {0.01, 0.21, 0.41}) {
        PlaySoundEffect("ef075b", 100, at + delay);
    }
    // The clock starts below zero by the same delay that was added to the sounds, which keeps
    // picture and sound together.
    elapsed = -delay;
}

// Scales a colour's own alpha by that of the blast: with 127 stored, 200 becomes 99. The alpha
// passed in must not exceed 255, or the result would overflow the top byte.
std::uint32_t CWindSonic::faded(std::uint32_t alpha, std::uint32_t rgb) const {
    return ((alpha_ * alpha / 255) << 24) | (rgb & 0x00ffffffu);
}

bool CWindSonic::Update(double seconds) {
    const math::vec3_t& p = position_;
    const float s = size_;
    // This comes before the charge check, so marks still due are made even in a frame that has
    // passed the end of the charge.
    if (charge_count_ < charge_billboards) {
        const std::int32_t marks = emission_count(elapsed, seconds, charge_time / 20);
        for (std::int32_t i = 0; i < marks && charge_count_ < charge_billboards; ++i) {
            SpawnSpinningWind(p, 1.5f * s, 0, faded(200, 0x6464C8), particle_group, charge_time);
            ++charge_count_;
        }
    }
    if (elapsed < charge_time) {
        return true;
    }
    if (stage_ == 0) {
        stage_ = 1;
        SpawnStarSparks(p, 0xC832C832, 2 * s, 0);
        SpawnBallBurst(p, 0x7864F064, 0.15f, 2.2f * s, 8, 0.6, 0);
        SpawnBillboard(u"circle_11", 0.4, p, 2.4f * s, 0x6464F064, particle_group);
        if (CBillboard* later = SpawnBillboard(u"circle_11", 0.4, p, 2.4f * s, 0x6464F064, particle_group)) {
            later->age = -0.05;
        }
    }
    if (stage_ < 3) {
        const std::int32_t pulses = emission_count(elapsed, seconds, 0.2);
        for (std::int32_t i = 0; i < pulses; ++i) {
            SpawnMeshRing(p, faded(120, 0x64C832), 3 * s, faded(150, 0x6464C8), 1.0f, 0.6);
            SpawnBillboardGrow(u"circle_11", 0.7, p, 1.8f * s, faded(150, 0x6464C8), particle_group);
            PlaySoundEffect("ef810", 100, 0);
            PlaySoundEffect("ef061", 100, 0);
            if (extra_sound_) {
                PlaySoundEffect("ef044", 100, 0);
            }
            // The stage runs from 1 to 3, which gives two pulses. The second ends the effect at
            // once, so that frame makes no swirls.
            if (++stage_ == 3) {
                return false;
            }
        }
    }
    if (swirls_) {
        const std::int32_t marks = emission_count(elapsed, seconds, 0.03);
        for (std::int32_t i = 0; i < marks; ++i) {
            for (int q = 0; q < 2; ++q) {
                auto* swirl = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
                    u"wind_00",
                    new CPrimitive(ParticleParam::Init(p, {0, 0}, faded(200, 0x6464C8)), particle_group, 0.5)));
                if (swirl == nullptr) {
                    continue;
                }
                // One swirl of each pair opens to twice the size, the other to four times.
                const float grown = 2 * s * static_cast<float>(1 + q);
                swirl->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {grown, grown});
                swirl->animRotation.set(TrackLerp<float>, EaseLinear, two_pi);
                swirl->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
                const float a = angle_draw();
                const float b = angle_draw();
                swirl->normal = DirectionFromAngles(a, b);
                swirl->useNormal = true;
            }
        }
    }
    return true;
}

CWindSonic* SpawnWindSonic(const EffectParam& param) {
    return new CWindSonic(param.position, false, 1.0f, 0, 1.3f * param.scale.x);
}

CWindSonic* SpawnWindSonicSwirl(const EffectParam& param) {
    auto* sonic = new CWindSonic(param.position, true, 1.0f, 0, 1.3f * param.scale.x);
    // These two sounds come on top of the three that the constructor queues.
    PlaySoundEffect("ef933", 100, 0);
    PlaySoundEffect("ef810", 100, 0);
    return sonic;
}

CBillboard* SpawnSmokeTrail(const math::vec3_t& position, std::uint32_t colour, float size,
                            const math::vec3_t* direction, double lifetime) {
    const float h = (0.4f + 0.2f * unit_draw()) * size;
    CBillboard* puff = CVertexMgr::RegisterTextured(
        u"smoke", new CBillboard(ParticleParam::Init(position, {h, h}, colour), particle_group, lifetime));
    if (puff == nullptr) {
        return nullptr;
    }
    const float a = angle_draw();
    const float k = 5 * unit_draw();
    math::vec3_t v{k * size * std::cos(a), 0, k * size * std::sin(a)};
    const float m = -1.3f - 0.3f * unit_draw();
    const float rise = (1.5f + 0.5f * unit_draw()) * size;
    // Taken from the random drift before the direction is added, so the backward pull works
    // against the drift alone and does not grow with the direction given.
    const math::vec3_t g{m * v.x, rise, m * v.z};
    if (direction != nullptr) {
        v = v + *direction;
    }
    const auto t = static_cast<float>(lifetime);
    const auto t2 = static_cast<float>(lifetime * lifetime);
    // Dividing by the lifetime and its square fits the same path into a longer or shorter life:
    // against 1 s, a life of 0.5 s doubles the speed and quadruples the pull. The lifetime must
    // therefore be above zero.
    puff->animPos.set(TrackBallistic, EaseLinear, v / t, g / t2);
    puff->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2.4f * h, 2.4f * h});
    puff->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
    return puff;
}

} // namespace efEffect
