/*
 * Makes small one-shot effects for dust, smoke and a springing paper charm with the burst that
 * follows it. The charm is one primitive whose position, size and alpha run on tracks, with the
 * overshoot curve driving its height. Its burst is set up in the same call and held back by
 * negative clocks and delays, so nothing has to call in again later. The combo flash can also be
 * used by itself, in a group and with a delay of the caller's choosing.
 */
#include "effect/classes/charm_dust.h"

#include "effect/billboard.h"
#include "effect/classes/combo_burst.h"
#include "effect/classes/smoke.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>

namespace efEffect {

void SpawnDustPuffTinted(const math::vec3_t& position, float size) {
    (void)SpawnDustPuff(position, 0xA0F0F0F0, size, nullptr, 0);
}

void SpawnSmokeTinted(const math::vec3_t& position, float size) {
    auto* smoke = new CSmoke(position + math::vec3_t{0, size / 4, 0}, size, 0xA0F0F0F0, nullptr, 0.015, 1.0f, 0);
    // Setting the clock forward skips the start of the course, the reverse of the negative clocks
    // used for waiting below.
    smoke->elapsed = 0.4;
}

float EaseRiseOvershoot3(double x) {
    const double t = std::min(1.0, x / 0.6);
    if (t < 0.5) {
        return static_cast<float>(3 * std::sqrt(2 * t));
    }
    const double fall = 2 * t - 1;
    return static_cast<float>(3 - 2 * fall * fall);
}

void SpawnShikigami(const math::vec3_t& position, float size) {
    const math::vec3_t target = position + math::vec3_t{0, size, 0};
    const math::vec3_t up{0, 1, 0};
    auto* charm = static_cast<CPrimitive*>(
        CVertexMgr::Register(new CPrimitive(ParticleParam::Init(position, {0, 0}, 0xFFFFFFFF), 2, 1.0, false, &up)));
    if (charm != nullptr) {
        (void)LoadEffectTexture(charm->texture, u"shikigami");
        // The curve scales the way to the target, so its peak of 3 carries the charm three sizes
        // up. As it lives 1 s, it peaks at 0.3 s and rests from 0.6 s.
        charm->animPos.set(TrackLerp<math::vec3_t>, EaseRiseOvershoot3, target);
        charm->animSize.set(TrackGrowFlicker, EaseLinear, {0.5f * size, 0.5f * size});
        charm->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.9f);
        const math::vec3_t rise = target - position;
        // A charm of no size has nowhere to point: it stands upright.
        charm->normal = length(rise) > 0 ? normalize(rise) : up;
        charm->useNormal = true;
        charm->faceAxis = true;
    }
    (new CCombo(position, 0x643232C8, 0x783232C8, false, 5, size))->elapsed = -0.7;
    (new CCombo(position, 0x32FFFFFF, 0x3CFFFFFF, true, 2, size))->elapsed = -0.7;
    // The same 0.7 s that the combos take as a negative clock is passed here as a delay, so these
    // times must be changed together.
    SpawnComboFlash(5, 0.7, position, 0xC83232C8, size);
    PlaySoundEffect("ef082", 100, 0.7);
    PlaySoundEffect("ef109", 100, 0.7);
}

void SpawnComboFlash(std::int32_t group, double delay, const math::vec3_t& position, std::uint32_t colour, float size) {
    // Only the alpha is scaled: 0xC8 is 200, which becomes 120. The flash and the sparks share
    // this tint.
    const std::uint32_t tint = gfx::with_alpha(colour, static_cast<std::uint32_t>(math::to_int((colour >> 24) * 0.6)));
    if (CBillboard* flash = RegisterBillboard(ParticleParam::Init(position, {0, 0}, tint), group, 0.3, u"ball_02")) {
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.5f * size, 1.5f * size});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        flash->depthTest = false;
        flash->age = -delay;
    }
    for (int i = 0; i < 8; ++i) {
        const math::vec3_t direction = RandomDirection();
        const float reach = (1.0f + 0.5f * UnitDraw()) * size;
        const float spark = (0.15f + 0.1f * UnitDraw()) * size;
        const double lifetime = 0.3 + 0.1 * UnitDraw();
        CBillboard* b =
            RegisterBillboard(ParticleParam::Init(position, {spark, spark}, tint), group, lifetime, u"ball_02");
        // A spark that is not registered is passed over, and the others still fly.
        if (b == nullptr) {
            continue;
        }
        b->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, position + direction * reach);
        b->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
        b->depthTest = false;
        b->age = -delay;
    }
}

} // namespace efEffect
