#include "effect/classes/bombs.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/sparkles.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/vertex_mgr.h"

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

void SpawnBlastSparkles(const math::vec3_t& centre, float radius) {
    for (std::int32_t i = 0; i < sparkles; ++i) {
        const float pitch = two_pi * unit_draw();
        const float yaw = two_pi * unit_draw();
        const math::vec3_t to = centre + DirectionFromAngles(pitch, yaw) * radius;
        SpawnSparkleBall(centre, to, sparkle_colour, 0.6, 0.15f * radius);
    }
}

} // namespace efEffect
