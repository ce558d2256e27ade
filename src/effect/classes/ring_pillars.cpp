/*
 * Builds pillars of light out of independent particles, all handed to the vertex manager within
 * the one call. The two pillar functions combine ring columns with rounds of streaks and then
 * start their sounds. Staggering comes from negative starting ages, not from a timer, so nothing
 * here has to be updated later. A particle that could not be registered is skipped and the rest
 * still appear.
 */
#include "effect/classes/ring_pillars.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/easing.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t pillar_group = 5;
constexpr float pillar_height = 9;
constexpr std::int32_t rings_per_column = 10;
constexpr std::int32_t streak_rounds = 10;

float u() {
    return velmora::random_range(0, 1);
}

// Rounds start 0.05 s apart, the last one 0.45 s late. Two per round make 20 streaks, three make
// 30.
void streaks(const math::vec3_t& position, float scale, std::int32_t per_round) {
    for (std::int32_t i = 0; i < streak_rounds; ++i) {
        for (std::int32_t k = 0; k < per_round; ++k) {
            SpawnRisingStreak(position, scale, pillar_height, scale / 6, 0.05 * i);
        }
    }
}

} // namespace

void SpawnRingColumn(const math::vec3_t& position, std::u16string_view texture, float size, float height) {
    for (std::int32_t i = 0; i < rings_per_column; ++i) {
        const float rotation = 0.06f * static_cast<float>(i);
        // At height 9 the rings sit at 0, 0.9, 1.8 and so on up to 8.1, one step short of the full
        // height.
        const math::vec3_t at = position + math::vec3_t{0, static_cast<float>(i) * height / 10, 0};
        auto* ring = new CPrimitive(ParticleParam::Init(at, {size, size}, 0x502828C8, {0, 0, 1, 1}, rotation),
                                    pillar_group, 1.4);
        CBillboard* made = CVertexMgr::RegisterTextured(texture, ring);
        if (made == nullptr) {
            continue;
        }
        // Every ring turns by the same 0.4 radians from its own start, so the 0.06 twist between
        // neighbours is kept.
        made->animRotation.set(TrackLerp<float>, EaseLinear, rotation + 0.4f);
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        made->depthTest = true;
        // Ring i waits 0.06 * i seconds, which makes the column grow from the bottom.
        made->age = -0.06 * i;
    }
}

void SpawnRisingStreak(const math::vec3_t& position, float radius, float height, float size, double delay) {
    const double lifetime = 0.8 + 0.4 * RandomUnit();
    const float a = 2 * pi * u();
    const float k = 1 + 0.2f * u();
    // The square root evens out the density over the disc, and k lets a streak stray up to a fifth
    // outside. With a draw of 0.25, k = 1.1 and radius 2, r is 1.1.
    const float r = std::sqrt(u()) * k * radius;
    const math::vec3_t q = position + math::vec3_t{r * std::cos(a), height / 5, r * std::sin(a)};
    CBillboard* streak = CVertexMgr::RegisterTextured(
        u"ball_02", new CBillboard(ParticleParam::Init(q, {0, 0}, 0x646464C8), pillar_group, lifetime));
    if (streak == nullptr) {
        return;
    }
    streak->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {size, 4 * size});
    // At height 9 a streak starts 1.8 up and climbs 7.2 to 14.4 more, so many leave the top of the
    // pillar.
    streak->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, q + math::vec3_t{0, (0.8f + 0.8f * u()) * height, 0});
    streak->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
    streak->depthTest = true;
    streak->age = -delay;
}

void SpawnRingPillar(const math::vec3_t& position, float scale) {
    SpawnRingColumn(position, u"s_ring0", scale, pillar_height);
    streaks(position, scale, 2);
    for (const char* sound : {"ef805", "ef071", "ef108"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void SpawnRingPillarCircle(const math::vec3_t& position, float scale) {
    const float s = scale;
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * pi * static_cast<float>(i) / 5;
        // The columns stand 72 degrees apart, the first towards +z. Their distance of 0.6 s and
        // size of 0.4 s add up to s, the size of the middle column.
        SpawnRingColumn(position + math::vec3_t{std::sin(a), 0, std::cos(a)} * (0.6f * s), u"s_ring0", 0.4f * s,
                        pillar_height);
    }
    SpawnRingColumn(position, u"circle_04", s, pillar_height);
    streaks(position, s, 3);
    for (const char* sound : {"ef805", "ef071", "ef108", "ef107"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

} // namespace efEffect
