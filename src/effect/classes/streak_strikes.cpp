/*
 * Builds strike effects out of billboards, ring meshes, explosions and sounds that run by
 * themselves once made. The free functions create their parts during the call and stagger some of
 * them with a negative age or a delay. Two effect classes cover what has to go on over time: they
 * sit in `never_drawn_group`, spawn parts from Update as time passes, and end when Update returns
 * false, while the parts live on. A billboard can come back null, so a result is checked before it
 * is changed.
 */
#include "effect/classes/streak_strikes.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/explosion.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/poison_bubbles.h"
#include "effect/classes/rays.h"
#include "effect/classes/spark_balls.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/model.h"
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

float u() {
    return velmora::random_range(0, 1);
}

// Each draw has its own statement, so the first one feeds the first angle. Inside the call's
// argument list the two could be evaluated in either order, and the same random sequence could
// give other directions.
math::vec3_t random_direction() {
    const float a = 2 * pi * u();
    const float b = 2 * pi * u();
    return DirectionFromAngles(a, b);
}

CBillboard* billboard(std::u16string_view texture, const math::vec3_t& at, math::vec2_t size, float rotation,
                      std::uint32_t colour, double lifetime) {
    return CVertexMgr::RegisterTextured(
        texture,
        new CBillboard(ParticleParam::Init(at, size, colour, {0, 0, 1, 1}, rotation), particle_group, lifetime));
}

// Both flashes open from size 0. The second gets age -0.05, so it starts 0.05 s after the first
// and, with its life of 0.2 s, is gone 0.25 s after the call.
void hit_flashes(const math::vec3_t& p, float size) {
    for (int i = 0; i < 2; ++i) {
        CBillboard* made = billboard(u"hit1", p, {0, 0}, 0, 0xA06464C8, 0.2);
        if (made == nullptr) {
            continue;
        }
        made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {size, size});
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        made->depthTest = false;
        made->age = -0.05 * i;
    }
}

void pink_rings(const math::vec3_t& p, float s) {
    for (const double age : {0.0, -0.05, -0.1}) {
        if (CBillboard* ring = SpawnBillboard(u"circle_30", 0.3, p, 1.5f * s, 0x64C86496, particle_group)) {
            ring->age = age;
        }
    }
}

// 32 sparks that swell out of a ball round the point; the start age comes from `start_age`.
template <class StartAge>
void spark_ball(const math::vec3_t& p, float s, std::uint32_t colour, StartAge start_age) {
    for (int i = 0; i < 32; ++i) {
        const math::vec3_t d = random_direction();
        // The square root keeps the sparks from crowding at the middle. With s = 6 the reach r
        // stays below 4.8; a spark near that limit travels from about 2.4 to 4.3 units from the
        // point while it doubles in size.
        const float r = 0.8f * s * std::sqrt(u());
        const float z = 0.15f + 1.05f * u();
        CBillboard* made = billboard(u"ball_02", p + d * (0.5f * r), {z / 2, z / 2}, 0, colour, 0.4);
        if (made == nullptr) {
            continue;
        }
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, p + d * (0.9f * r));
        made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {z, z});
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        // Called anew for each spark, so a random `start_age` spreads the starts instead of
        // shifting the whole ball.
        made->age = start_age();
        made->depthTest = false;
    }
}

void hit_burst(const math::vec3_t& at, float size, double delay) {
    SpawnHitCombo2(at, size, 0, delay);
    SpawnHitRings(at, 0xDCC85032, size, 2, 1.0f, delay);
}

} // namespace

CIbukiSkill1::CIbukiSkill1(const math::vec3_t& position, std::uint32_t colour, float rotation, float length)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), length_(length), color_(colour),
      rotation_(rotation) {}

bool CIbukiSkill1::Update(double seconds) {
    // A long frame can owe several streaks. They are made in the same update, and the third ends
    // the effect even if n is larger.
    for (std::int32_t n = emission_count(elapsed, seconds, period); n > 0; --n) {
        if (CBillboard* made = billboard(u"ball_03", pos_, {0, 3}, rotation_, color_, 0.2)) {
            // It stretches sideways while it flattens.
            made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {length_, 0});
            made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
            made->depthTest = false;
        }
        // A streak that the batcher refused counts too; otherwise the effect would live on until
        // three had been accepted.
        if (++emitted_ > 2) {
            return false;
        }
    }
    return true;
}

CDownHitEx::CDownHitEx(const math::vec3_t& position, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), size_(size) {
    // The one-shot parts are all made in the constructor, so a small blow is already complete when
    // its first Update ends it.
    const float s = size_;
    (void)SpawnMeshRing2(pos_, 0xA06464C8, 13 * s, 0xC8C85032, 1.0f, 0.9);
    // The flames' colour has no alpha: the explosion only times its sparks and sound here.
    new CExplode(pos_ + math::vec3_t{0, 0.7f * s, 0}, 1.6f * 1.4f * s, false, 0x00C85032, 0xFFFFFFFFu, true, 1.0,
                 1.4f * s, 0);
    const float half = s / 2;
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * pi * u();
        const float r = u() * s;
        const float z = (0.15f + 0.35f * u()) * half;
        // The remainder is 0 to 114, so alpha runs from 140 to 254: it fits its byte, and no spark
        // starts out faint.
        const std::uint32_t colour = ((140 + velmora::xorshift128_next() % 115) << 24) | 0xC86432u;
        const double lifetime = 0.8 + 0.4 * RandomUnit();
        CBillboard* made = billboard(u"ball_02", pos_ + math::vec3_t{r * std::cos(a), 0, r * std::sin(a)}, {z, z}, 0,
                                     colour, lifetime);
        if (made == nullptr) {
            continue;
        }
        const math::vec3_t d = random_direction();
        const float k = 1.8f - 1.4f * u();
        const float m = (1 + u()) * half;
        const float rise = (7 + 7 * u()) * half;
        // `half` enters the sideways and rising speeds twice, so these grow with the square of the
        // size while the downward pull grows in step with it. With s = 4, half is 2 and rise is 14
        // to 28, which gives an upward part of 28 to 56 against a pull of 30.
        made->animPos.set(TrackBallistic, EaseLinear, {k * d.x * m * half, (rise + k * d.y) * half, k * d.z * m * half},
                          {0, -7.5f * s, 0});
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    }
    for (const char* sound : {"ef073", "ef060", "ef061"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    if (s >= heavy_size) {
        PlaySoundEffect("ef803", 100, 0);
        PlaySoundEffect("ef078b", 100, 0);
    }
}

bool CDownHitEx::Update(double seconds) {
    if (size_ < heavy_size) {
        return false;
    }
    // Tests the time at which this step began, so the step that crosses 0.25 s still emits its
    // full share of streaks.
    if (elapsed - seconds < 0.25) {
        for (std::int32_t n = emission_count(elapsed, seconds, 0.01); n > 0; --n) {
            const double lifetime = 0.4 + 0.1 * RandomUnit();
            const float k = 1.6f * (1.6f + u());
            const float v = u();
            const float width = (0.45f + 0.3f * v * v) * k * 0.7f * size_;
            const float length = (0.01f + 0.09f * u()) * width;
            // The subtraction goes below zero and the mask wraps it into a byte: a remainder of 0
            // gives 160 and 79 gives 239, so alpha stays within 160 to 239.
            const std::uint32_t alpha = (velmora::xorshift128_next() % 80 - 96) & 0xFFu;
            const float distance = (3 + 3 * u()) * k;
            const float a = 2 * pi * u();
            // Set against a horizontal part of length 1, a height of 5 to 10 tilts the streaks
            // about 79 to 84 degrees up, leaning outward from the point.
            const float height = 5 + 5 * u();
            const math::vec3_t at = pos_ + math::vec3_t{size_ * std::cos(a), 0, size_ * std::sin(a)};
            (void)SpawnBallStreak(at, (alpha << 24) | 0xC84146u, width, length,
                                  normalize(math::vec3_t{std::cos(a), height, std::sin(a)}), distance, lifetime);
        }
    }
    return elapsed < 0.5;
}

void SpawnIbukiStrike(const math::vec3_t& position, float rotation) {
    SpawnHitCombo(position, 6, 0);
    SpawnHitRings(position, 0xC85A5AE6, 6, 2, 1.0f, 0);
    hit_flashes(position, 12);
    SpawnBallSpray(position, 0xC8C86432, 6, 0);
    new CIbukiSkill1(position, 0x786464C8, rotation, 70);
}

// A size of 0 is taken as it is here; SpawnStreakBurstSmall and SpawnSparkFanBurst put in their
// defaults before they call.
void SpawnStreakBurst(const math::vec3_t& position, bool yellow, float size, float streak_length, float rotation) {
    const float s = size;
    SpawnBallSpray(position, yellow ? 0xC8969632 : 0xC8C86432, s, 0);
    if (yellow) {
        SpawnSparkBall(position, true, s / 2, no_streaks, no_streaks, 3.0f, s, true, 4, 0);
    } else {
        pink_rings(position, s);
        SpawnSparkRing(position, 0xC8C85032, s, 16, 1.0f, 1.0, 0);
        SpawnPinkFlashHit(position, s, 0);
        SpawnHitRings(position, 0xC8C86432, s, 2, 1.0f, 0);
    }
    // The ages lie between -0.2 and 0, so sparks join in over the first 0.2 s and, living 0.4 s,
    // are gone by 0.6 s.
    spark_ball(position, s, yellow ? 0xC8969632 : 0xC8C85032, [] { return RandomBetween(0, -0.2); });
    new CIbukiSkill1(position, yellow ? 0x78969632 : 0x78C85032, rotation, streak_length);
}

void SpawnStreakBurstSmall(const math::vec3_t& position, bool yellow, float size) {
    SpawnStreakBurst(position, yellow, size == 0 ? 6 : size, 40, -0.1f);
}

void SpawnSparkFanBurst(const math::vec3_t& position, bool yellow, float size) {
    const float s = size == 0 ? 12 : size;
    EffectParam fan;
    fan.position = position;
    fan.scale = {s, s, s};
    SpawnSparkFan(fan);
    for (const double age : {0.0, -0.05}) {
        if (CBillboard* ring =
                SpawnBillboard(u"circle_11", 0.4, position, 2 * s, yellow ? 0x64969632 : 0x64C85032, particle_group)) {
            ring->age = age;
        }
    }
    (void)SpawnBillboard(u"circle_04", 0.4, position, 4 * s, 0x64FFFFFF, particle_group);
    SpawnStreakBurst(position, yellow, s, 80, -0.1f);
}

void SpawnDownHitRings(const math::vec3_t& position, float size) {
    const float s = size == 0 ? 6 : size;
    const float m = 0.7f * s;
    for (int i = 1; i <= 3; ++i) {
        const double delay = 0.15 * i;
        // Bursts in a ring are 45 degrees apart. Turning the middle ring by half of that, 22.5
        // degrees, puts its bursts between those of the inner and outer rings. With s = 6 the
        // rings have radii 6, 12 and 18 and start at 0.15, 0.3 and 0.45 s.
        const float offset = i == 2 ? pi / 8 : 0;
        for (int j = 0; j < 8; ++j) {
            const float b = static_cast<float>(j) * pi / 4 + offset;
            const auto radius = static_cast<float>(i) * s;
            hit_burst(position + math::vec3_t{radius * std::cos(b), 0, radius * std::sin(b)}, m, delay);
        }
    }
    hit_burst(position, s, 0);
    // Half the size is held against `heavy_size`: the default of 6 gives 3 and the heavy form,
    // while any s below 5 gives the light one.
    new CDownHitEx(position, s / 2);
}

void SpawnBigHitBurst(const math::vec3_t& position, float size) {
    const float s = size;
    hit_flashes(position, 2 * s);
    SpawnBallSpray(position, 0xC8C86432, s, 0);
    pink_rings(position, s);
    SpawnHitStreaks(position, 0x64C86496, 2.5f * s, 16, 1.0f, 1.2, 0);
    spark_ball(position, s, 0xC8C86496, [] { return UniformReal(-0.2, 0); });
    (void)SpawnMeshRing(position, 0x32C86496, 5 * s, 0x64C86496, 0.4f, 0.6);
    if (CEffectModel* second = SpawnMeshRing(position, 0x32C86496, 5 * s, 0x64C86496, 0.4f, 0.6)) {
        // Negative elapsed time holds the second mesh ring back by 0.1 s; without it the two
        // identical rings would coincide.
        second->elapsed = -0.1;
    }
    for (const char* sound : {"ef061", "sb006", "sb023"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

} // namespace efEffect
