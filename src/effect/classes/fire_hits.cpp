/*
 * Builds explosions and fire hits from domes, cylinders, rings, sparks and smoke. `CExplosion`
 * draws nothing itself: its first update calls `open`, which makes the meshes, flash and glow and
 * plays the sounds, and each update then adds the wind puffs that are due until `run_time` is
 * reached. Its colours come from one table chosen by type. The free functions are one-shot
 * recipes, and the two fire hits share `fire_hit`.
 */
#include "effect/classes/fire_hits.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/explosion.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/puffs.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"
#include "platform/math/convert.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t blast_group = 5;
// Keeps the dark layers, which are the two black domes and the `secondRing` winds, apart from the
// coloured ones in `blast_group`.
constexpr std::int32_t dark_group = 2;
constexpr double mesh_lifetime = 1.5;

float u() {
    return velmora::random_range(0, 1);
}

// Azimuth first, then elevation.
math::vec3_t random_direction() {
    const float azimuth = u() * 2 * pi;
    const float elevation = u() * 2 * pi;
    return DirectionFromAngles(elevation, azimuth);
}

// A mesh that could not be shaped is let go at once.
CEffectModel* shaped(std::unique_ptr<CEffectModel> mesh, bool built) {
    if (!built) {
        return nullptr;
    }
    mesh->model.SetColorRamp(FloatsFromColor(mesh->initial.colorA), FloatsFromColor(mesh->initial.colorB), EaseLinear);
    return mesh.release();
}

void fire_hit(const math::vec3_t& p, float s, bool with_ring) {
    SpawnStarSparks(p, 0xDCC83232, s, 0);
    SpawnBallBurst(p, 0x8CC85032, 0.15f, 1.1f * s, 8, 0.6, 0);
    if (with_ring) {
        SpawnSparkRing(p, 0xF0C83232, 1.2f * s, 12, 0.5f, 0.8, 0);
    }
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, p, 1.2f * s, 0x64C85032, blast_group)) {
            // The second ring follows the first by 0.05 s.
            ring->age = -0.05 * i;
        }
    }
    SpawnFireSpray(p, 0.6f * s);
    // The colour's alpha of 0 keeps these flames unseen.
    new CExplode(p, 0.8f * s, true, 0x00C85032, 0xFFFFFFFF, true, 0.4, 0.3f * s, 0.3f * s);
    PlaySoundEffect("sb002", 100, 0);
    PlaySoundEffect("sb005", 100, 0);
    PlaySoundEffect("ef061", 100, 0);
    if (with_ring) {
        PlaySoundEffect("ef060", 100, 0);
    }
}

} // namespace

// Types without a case of their own, 0 and negative ones included, get green. The tables are
// static, so the returned reference stays valid.
const CExplosion::colours_t& CExplosion::ColoursOf(std::int32_t type) {
    static constexpr colours_t red{0x64643296, 0xC8C86432, 0xFAC85032, 0x7DC83232, 0x64C89664};
    static constexpr colours_t yellow{0x64969632, 0xC8FFD700, 0xFAC86432, 0x7D3C3C14, 0x64502814};
    static constexpr colours_t violet{0x64643296, 0xC8C86496, 0xFAFFE6B4, 0x7D28143C, 0x64502814};
    static constexpr colours_t blue{0x646464C8, 0xC887CDEB, 0xFA5FBEFF, 0x7D3232C8, 0x6428143C};
    static constexpr colours_t green{0x6464F064, 0xC864FA14, 0xFA32C832, 0x7D3C3C14, 0x64145014};
    switch (type) {
    case 1: return red;
    case 4: return yellow;
    case 5: return violet;
    case 7: return blue;
    default: return green;
    }
}

CExplosion::CExplosion(const math::vec3_t& position, bool with_sound, float glow, std::int32_t type, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), scale_(scale), withSound_(with_sound),
      glow_(glow), type_(type) {}

// Called once, from the first update. Each piece is made on its own, so one that fails to build or
// register does not stop the others.
void CExplosion::open() {
    const colours_t& c = ColoursOf(type_);
    const float s = scale_;
    const std::array<std::uint32_t, 6> domes{0x7D000000, 0x64000000, c.dome3, c.dome4, c.dome5, c.dome6};
    // Scroll speeds match `domes` by index, so the two arrays must keep the same order. The black
    // domes scroll against the coloured ones, and no two move at the same speed.
    constexpr std::array<float, 6> scroll{-0.4f, -0.8f, 1.0f, 1.2f, 1.4f, 1.6f};
    for (std::size_t i = 0; i < domes.size(); ++i) {
        ModelParam param;
        param.pos = pos_;
        // Domes start as a point and grow to the full scale on all axes.
        param.scale = {0, 0, 0};
        param.colorA = domes[i];
        // The same colour with an alpha of 0, so that the ramp set in `shaped` runs out to
        // transparent without changing hue.
        param.colorB = gfx::with_alpha(domes[i], 0);
        param.uv = {0, 0, 1, 3};
        auto dome = std::make_unique<CEffectModel>(param, i < 2 ? dark_group : blast_group, mesh_lifetime);
        const bool built = dome->model.BuildSphereBand(16, 16, 0, 0.6f * pi);
        (void)LoadEffectTexture(dome->texture, u"effect06");
        dome->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {s, s, s});
        dome->animUV.set(TrackLinearMove<math::vec4_t>, EaseLinear, {0.1f, scroll[i], 0.1f, scroll[i]});
        dome->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.6f);
        (void)shaped(std::move(dome), built);
    }
    auto* disc = new CPrimitive(ParticleParam::Init(pos_, {0, 0}, c.dome4), blast_group, mesh_lifetime);
    // The downcast holds as long as `RegisterTextured` returns the object it was given, which is a
    // `CPrimitive`.
    if (auto* flash = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(u"circle_18", disc))) {
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.6f * s, 1.6f * s});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    }
    for (int j = 0; j < 3; ++j) {
        const float a = u() * 2 * pi;
        // Heights step down from s to 0.8s and 0.6s. Each cylinder starts with no width, then
        // widens to s while sinking to half its height.
        const float r = s * static_cast<float>(5 - j) / 5;
        ModelParam param;
        param.pos = pos_;
        param.scale = {0, r, 0};
        param.angle = a;
        param.colorA = gfx::with_alpha(c.dome5, 0);
        param.colorB = gfx::with_alpha(c.dome5, 0x78);
        param.uv = {0, 0, 4, 1};
        auto cylinder = std::make_unique<CEffectModel>(param, blast_group, mesh_lifetime);
        const bool built =
            cylinder->model.BuildCylinder(12, {.top = 1.0f, .bottom = 1.3f + static_cast<float>(j) / 15});
        (void)LoadEffectTexture(cylinder->texture, u"effect09");
        cylinder->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {s, r / 2, s});
        // The three cylinders turn by -18, 0 and 18 degrees, so they shear against each other.
        cylinder->animAngle.set(TrackLerp<float>, EaseLinear, a + static_cast<float>(j - 1) * 0.1f * pi);
        cylinder->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
        (void)shaped(std::move(cylinder), built);
    }
    if (glow_ > 0) {
        // The cap at 1 keeps both alphas within a byte. A glow of 0.2 gives 51 and 12, while 1 or
        // more gives 255 and 60. A glow of 0 or less, or NaN, never gets here.
        const auto alpha = static_cast<std::uint32_t>(math::to_int(255.0 * std::fmin(glow_, 1.0f)));
        const auto outer = static_cast<std::uint32_t>(math::to_int(60.0 * std::fmin(glow_, 1.0f)));
        (void)SpawnBillboard(u"circle_11", 1.05, pos_, 1.65f * s, gfx::with_alpha(c.dome4, alpha), blast_group);
        (void)SpawnMeshRing(pos_, gfx::with_alpha(c.dome4, alpha), 3.3f * s, gfx::with_alpha(0x6464C8, outer), 1.0f,
                            0.9);
    }
    if (withSound_) {
        PlaySoundEffect("ef929b", 100, 0);
        PlaySoundEffect("ef078b", 100, 0);
        PlaySoundEffect("ef079", 100, 0);
    }
}

bool CExplosion::Update(double seconds) {
    // Opening waits for the first update, so constructing an explosion shows and plays nothing
    // yet.
    if (!started_) {
        started_ = true;
        open();
    }
    const colours_t& c = ColoursOf(type_);
    for (std::int32_t k = emission_count(elapsed, seconds, wind_period); k > 0; --k) {
        const double lifetime = 1.4 + 0.4 * u();
        // Both winds of a pair share this size and lifetime, so the dark one stays behind the
        // coloured one as a rim, ending 1.2 times as large. `m` is 1.35 to 1.8 times the scale.
        const float m = (0.9f + 0.3f * u()) * 1.5f * scale_;
        (void)SpawnWind(pos_, gfx::with_alpha(c.dome5, 0x64), lifetime, 0.2f * m, m, blast_group);
        (void)SpawnWind(pos_, c.secondRing, lifetime, 0.2f * m, 1.2f * m, dark_group);
    }
    return elapsed < run_time;
}

void SpawnExplosionBlast(const math::vec3_t& position, float scale) {
    const float s = scale;
    (void)SpawnPrimitiveFlat(u"circle_11", 0.7, position, 2 * s, 0xC8C85032, blast_group);
    // Two identical sparks lie on top of each other, which strengthens the flash.
    for (int i = 0; i < 2; ++i) {
        auto* spark =
            new CPrimitive(ParticleParam::Init(position, {0.28f * s, 0.28f * s}, 0xFFC86432), blast_group, 0.66);
        if (auto* made = CVertexMgr::RegisterTextured(u"ball_03", spark)) {
            made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
        }
    }
    new CExplosion(position, true, 1.0f, 1, s);
}

void SpawnFireSpray(const math::vec3_t& position, float scale) {
    for (int i = 0; i < 20; ++i) {
        // The first ten motes are full size, 0.28 to 0.42, and the last ten half that. Mote size
        // ignores `scale`, which only affects how far they fly.
        const float f = i < 10 ? 1.0f : 0.5f;
        const float b = (1.4f + 0.7f * u()) * 0.2f * f;
        CBillboard* mote = CVertexMgr::RegisterTextured(
            u"ball_02", new CBillboard(ParticleParam::Init(position, {b, b}, 0xA0C85032), blast_group, 0.49));
        // The negative reach sends a mote opposite to `d`, 1.68 to 2.52 times the scale away.
        // Reach, direction and delay are drawn before the null test, so a mote that fails uses up
        // as many random numbers as one that succeeds.
        const float reach = (-1.2f - 0.6f * u()) * 1.4f * scale;
        const math::vec3_t d = random_direction();
        const float delay = 0.07f * u();
        if (mote == nullptr) {
            continue;
        }
        mote->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, position + d * reach);
        mote->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.9f);
        mote->depthTest = false;
        mote->age = -delay;
    }
}

void SpawnFireSmokeCluster(const math::vec3_t& position, float size, double lifetime, double offset) {
    for (int i = 0; i < 20; ++i) {
        // `offset` shifts the start against a built-in wait of 0.4 s: an offset of 0 starts the
        // smoke 0.4 s late, and 0.4 starts it at once.
        const float s = velmora::random_range(0.8f, 1.2f) * size;
        (void)SpawnRisingSmoke(position, 0xA0C85032, lifetime, s, false, offset - 0.4, 5, blast_group);
    }
}

// The plain hit, without the spark ring and the "ef060" sound that `SpawnFireHitB` adds.
void SpawnFireHitA(const math::vec3_t& position, float scale) {
    fire_hit(position, scale, false);
}

void SpawnFireHitB(const math::vec3_t& position, float scale) {
    fire_hit(position, scale, true);
}

} // namespace efEffect
