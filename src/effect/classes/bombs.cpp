#include "effect/classes/bombs.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/sparkles.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t smoke_group = 2;
constexpr std::int32_t smoke_puffs = 8;
constexpr std::int32_t sparkles = 12;
constexpr std::uint32_t smoke_colour = 0x90505050;
constexpr std::uint32_t sparkle_colour = 0xC8FFC864;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

void SpawnBlastSmoke(const math::vec3_t& centre, float size, double delay, double lifetime) {
    const float turn = two_pi * unit_draw();
    for (std::int32_t i = 0; i < smoke_puffs; ++i) {
        const float angle = turn + static_cast<float>(i) * (two_pi / smoke_puffs);
        CBillboard* puff = CVertexMgr::RegisterTextured(
            u"smoke_00", new CBillboard(ParticleParam::Init(centre, {size, size}, smoke_colour, {0, 0, 1, 1}, angle),
                                        smoke_group, lifetime));
        if (puff == nullptr) {
            continue;
        }
        puff->age = -delay;
        const math::vec3_t out{2 * size * std::cos(angle), size, 2 * size * std::sin(angle)};
        puff->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, centre + out);
        puff->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {2 * size, 2 * size});
        puff->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.4f);
    }
}

void SpawnTieredBurst(const math::vec3_t& position, float scale, std::int32_t kind, std::int32_t level) {
    std::uint32_t streaks = 0x8CFFFFC8;
    std::uint32_t rings = 0xC8FFFFC8;
    std::uint32_t stars = 0xDCFFF0A0;
    std::uint32_t spark_ring = 0xF0FFFFFF;
    if (kind != 7) {
        ElementColorSetC(kind, &streaks, &rings, &stars, &spark_ring);
    }
    const std::int32_t tier = std::clamp(level, 1, 3);
    SpawnBallBurst(position, streaks, 0.15f, scale * 1.1f, 8, 0.6, 0);
    SpawnDoubleRing(position, rings, scale * 0.8f, 0);
    PlaySoundEffect("ef933", 100, 0);
    if (tier >= 2) {
        SpawnStarSparks(position, stars, scale, 0);
        PlaySoundEffect("ef060", 100, 0);
    }
    if (tier == 3) {
        SpawnSparkRing(position, spark_ring, scale * 1.2f, 12, 1.0f, 0.8, 0);
        SpawnDoubleRing(position, rings, scale * 1.2f, 0.1);
        PlaySoundEffect("ef806", 100, 0);
        PlaySoundEffect("ef803", 100, 0);
    }
    if (kind == 1) {
        PlaySoundEffect("ef704", 100, 0);
        PlaySoundEffect("ef703", 100, 0);
    } else {
        PlaySoundEffect(kind == 4 ? "ef082" : "ef061", 100, 0);
    }
}

void SpawnBlastSparkles(const math::vec3_t& centre, float radius) {
    for (std::int32_t i = 0; i < sparkles; ++i) {
        const float pitch = two_pi * unit_draw();
        const float yaw = two_pi * unit_draw();
        const math::vec3_t to = centre + DirectionFromAngles(pitch, yaw) * radius;
        SpawnSparkleBall(centre, to, sparkle_colour, 0.6, 0.15f * radius);
    }
}

} // namespace efEffect
