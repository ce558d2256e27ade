/*
 * Sets up whole fire skills in one call, with no effect left in charge of the sequence. The
 * gathering stage starts at once, while the blasts are created at the same moment with a negative
 * `elapsed` or `age`, so they stay hidden until their delay has run out. `SpawnFireChargeBlast`
 * builds on `SpawnFireCharge` and times its extra fires from the same `fire_charge_time`. The
 * other two functions are plain combinations of ready-made effects.
 */
#include "effect/classes/fire_charges.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/fire_hits.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/classes/uppers.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/sound.h"

#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t group = 5;
constexpr std::int32_t sparks = 12;

float unit_draw() {
    return velmora::random_range(0, 1);
}

fire_burst_t fire_at(const math::vec3_t& at, float s) {
    fire_burst_t burst;
    burst.position = at;
    burst.emberSize = s / 20 + 0.3f;
    burst.emberSpread = 3 * s;
    burst.emberCount = 15;
    burst.emberInterval = 0.035;
    burst.emberLife = 1.2;
    burst.smokeColor = 0xA0C85032;
    burst.emberColor = 0xC8F0321F;
    burst.smokeSize = s;
    burst.ringSize = s;
    return burst;
}

// Every part has to be set back by the same `delay`, or it would show before the fire: effects and
// models count in `elapsed`, billboards in `age`. The ring and sparks are skipped one by one if
// they could not be made.
void burst(const math::vec3_t& at, float s, double delay) {
    auto* fire = new CFire(fire_at(at, s), false);
    fire->elapsed = -delay;
    if (CEffectModel* ring = SpawnMeshRing2(at + math::vec3_t{0, 0.1f, 0}, 0xC8C86432, 3 * s, 0x00C83232, 1, 0.5)) {
        ring->elapsed = -delay;
    }
    for (std::int32_t i = 0; i < sparks; ++i) {
        const float a = 2 * pi * unit_draw();
        // Sparks travel s to 2s outwards and end equally high, so each climbs at 45 degrees.
        const float reach = 2 * s * (0.5f + 0.5f * unit_draw());
        if (CBillboard* spark = SpawnBillboard(u"ball_03", 0.5, at, 0.3f * s, 0xC8F0A032, group)) {
            spark->age = -delay;
            spark->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt,
                               at + math::vec3_t{std::cos(a) * reach, reach, std::sin(a) * reach});
        }
    }
}

} // namespace

void SpawnFireCharge(const math::vec3_t& position, float scale, std::int32_t level) {
    const bool strong = level == 2;
    // Level 2 enlarges everything below through `s`: a scale of 2 gives 3.
    const float s = strong ? 1.5f * scale : scale;
    new CConcentrate(position, 0x78C86432, group, fire_charge_time, 0.005, 6 * s, 0.2f);
    for (int i = 0; i < 2; ++i) {
        if (CPrimitive* swirl = SpawnPrimitive(u"wind_00", fire_charge_time, position, 4 * s, 0x96C86432, nullptr)) {
            // The two swirls start half a turn apart, then make two full turns together while
            // shrinking from 4s to 0.5s, which gives the inward pull.
            swirl->initial.rotation = pi * static_cast<float>(i);
            swirl->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0.5f * s, 0.5f * s});
            swirl->animRotation.set(TrackSpin, EaseLinear, -4 * pi);
        }
    }
    if (CBillboard* glow = SpawnBillboard(u"ball_05", fire_charge_time, position + math::vec3_t{0, 0.5f * s, 0},
                                          0.2f * s, 0xC8FFC864, group)) {
        glow->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {1.5f * s, 1.5f * s});
    }
    for (const char* sound : {"ef703", "ef077b", "ef929b"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    // The blast begins as the rays, swirls and glow reach the end of their lives, so changing
    // `fire_charge_time` moves both sides together.
    burst(position, s, fire_charge_time);
    if (strong) {
        burst(position, s, fire_charge_time + 0.15);
    }
    for (const char* sound : {"ef063", "ef064", "ef704", "ef082", "ef078b"}) {
        PlaySoundEffect(sound, 100, fire_charge_time);
    }
}

void SpawnFireChargeBlast(const math::vec3_t& position, float scale) {
    SpawnFireCharge(position, scale, 2);
    for (int i = 0; i < 3; ++i) {
        const float a = 2 * pi * static_cast<float>(i) / 3;
        // Three fires stand 120 degrees apart at twice the scale from the centre. They start at
        // 0.7 s, between the two central bursts at 0.6 and 0.75 s, and use the plain scale, not
        // the 1.5 times larger one.
        burst(position + math::vec3_t{std::cos(a), 0, std::sin(a)} * (2 * scale), scale, fire_charge_time + 0.1);
    }
    PlaySoundEffect("ef079", 100, fire_charge_time + 0.1);
}

void SpawnRingedExplosion(const math::vec3_t& position, float scale, bool with_sound, std::int32_t type) {
    new CExplosion(position, with_sound, 1, type, scale);
    (void)SpawnPrimitive(u"circle_11", 0.4, position, 3 * scale, 0x64C85032, nullptr);
    (void)SpawnPrimitive(u"circle_04", 0.5, position, 5 * scale, 0x64FFFFFF, nullptr);
}

void SpawnMagicCircleUpper(const math::vec3_t& position, float scale) {
    const float s = scale;
    if (CPrimitive* circle =
            SpawnPrimitiveFlat(u"magic_00", 1.0, position + math::vec3_t{0, 0.05f, 0}, 3 * s, 0xC8643296, group)) {
        circle->animRotation.set(TrackSpin, EaseLinear, pi);
        circle->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    // The standing circle turns against the flat one, half a turn each in their second of life.
    if (CBillboard* halo =
            SpawnBillboard(u"magic_00", 1.0, position + math::vec3_t{0, 1.5f * s, 0}, 2 * s, 0x96643296, group)) {
        halo->animRotation.set(TrackSpin, EaseLinear, -pi);
        halo->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    new CUpper(position, 0xC8643296, 1, true, group, s);
    PlaySoundEffect("ef104", 100, 0);
}

} // namespace efEffect
