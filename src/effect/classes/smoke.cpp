#include "effect/classes/smoke.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/easing.h"
#include "effect/random.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t smoke_group = 2;
constexpr float third_of_a_turn = 2.094395f;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

bool SpawnSmokeBurst(const math::vec3_t& position, std::uint32_t colour, float scale, const math::vec3_t* velocity,
                     double age, double speed) {
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    const float phi0 = two_pi * unit_draw();
    for (int i = 0; i < 3; ++i) {
        const float size0 = (0.4f + 0.2f * unit_draw()) * scale;
        const float rot0 = two_pi * unit_draw();
        const double lifetime = (0.8 + 0.4 * RandomUnit()) / speed;
        auto* puff = new CBillboard(ParticleParam::Init(position, {size0, size0}, colour, {0, 0, 1, 1}, rot0),
                                    smoke_group, lifetime);
        const float angle = static_cast<float>(i) * third_of_a_turn + phi0;
        const float k = 1.5f + unit_draw();
        math::vec3_t throw_velocity{k * std::cos(angle) * scale, 0, k * std::sin(angle) * scale};
        if (velocity != nullptr) {
            throw_velocity = throw_velocity + *velocity;
        }
        const float lift = 3 * unit_draw() * scale;
        const float turn = std::numbers::pi_v<float> / 2 * unit_draw() - std::numbers::pi_v<float> / 4;
        CBillboard* registered = CVertexMgr::RegisterTextured("smoke_00", puff);
        if (registered == nullptr) {
            continue;
        }
        registered->animPos.set(TrackBallistic, EaseLinear, throw_velocity, {0, lift, 0});
        registered->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2.4f * size0, 2.4f * size0});
        registered->animRotation.set(TrackLerp<float>, EaseLinear, rot0 + turn);
        registered->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.7f);
        registered->current.color = colour & 0x00ffffffu;
        registered->depthTest = false;
        registered->age = age;
    }
    return true;
}

} // namespace efEffect
