/*
 * Builds cutting and sword hits from short bursts of particles. The two effect classes do their
 * drawing in the first Update and return false, so they last one update while the particles they
 * made live on. Some work happens earlier, in the constructors: CSkillHit1 may add a wide ring
 * there and CShearHit plays its sounds. The spawn functions layer these with explosions, sparks
 * and glitter. Timing between pieces is set by negative ages.
 */
#include "effect/classes/shear_hits.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/crush.h"
#include "effect/classes/explosion.h"
#include "effect/classes/fire_rain.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/classes/skill_hit_cones.h"
#include "effect/classes/thrust_hits.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/view.h"

namespace efEffect {
namespace {

using namespace blow;

constexpr std::int32_t premultiplied_group = 6;

void shear_sounds() {
    for (const char* sound : {"ef073", "ef060", "ef061", "ef704", "ef803"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

// Shared by both colour variants, which differ just in the flame and spark colours. It plays no
// sound directly: constructing CShearHit does that, so a second call here would double the sounds.
void shear_hit(const math::vec3_t& position, float scale, std::uint32_t flames, std::uint32_t sparks) {
    const float s = scale;
    SpawnMeshRing(position, 0xFFC86432, 1.8f * s, 0x3C6464C8, 1.0f, 0.5);
    new CExplode(position, 0.3f * s, true, flames, 1, false, 0.4, 0.3f * s, 0);
    new CExplode(position, 0.5f * s, true, flames, 1, false, 0.4, 0.3f * s, 0.3f * s);
    SpawnGlitter(position, 0, s);
    SpawnHitSparks(position, sparks, 0.3f, 1.2f * s, 1.0, 0.0);
    // The core runs at a fifth of the scale: at scale 5 it gets 1, and its flashes grow to 7.5 and
    // 12.
    new CShearHit(position, {0, 1, 0}, 0.2f * s);
}

} // namespace

// The length of 7 * scale is the unit for the rings, flash, sparks and rays of the update. At
// scale 2.5 it is 17.5, and the extra mesh ring gets 75.
CSkillHit1::CSkillHit1(const math::vec3_t& position, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), length_(7 * scale) {
    if (scale >= wide_ring_from) {
        SpawnMeshRing(position, 0xA06464C8, 30 * scale, 0xC8C86432, 1.0f, 0.7);
    }
}

// The frame length isn't needed, as everything is made in one go.
bool CSkillHit1::Update(double) {
    const float l = length_;
    for (int i = 0; i < 2; ++i) {
        ModelParam param;
        param.pos = pos_;
        // The height is 0 here and in the target scale, so the band stays a flat disc ring that
        // opens from 0.3 l to l.
        param.scale = {0.3f * l, 0, 0.3f * l};
        param.angle = two_pi * unit();
        param.colorA = color_;
        param.colorB = color_;
        param.uv = {0, 0, 5, 0.75f};
        CEffectModel* ring = cylinder(param, 0.25, 16, {.top = 1.0f, .bottom = 0.3f}, u"effect06");
        if (ring == nullptr) {
            // Without a ring the effect ends here, before the flash, sparks and rays.
            return false;
        }
        ring->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {l, 0, l});
        // The two rings turn in opposite directions from random starting angles.
        ring->animAngle.set(TrackSpin, EaseLinear, i == 0 ? -pi / 10 : pi / 10);
        ring->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
        ring_alphas(*ring, alpha_of(color_), 0);
        // It faces the viewer.
        ring->alignToAxis = true;
        // The axis is read from the view at the moment of the hit.
        ring->axis = CEffectView::Get().look;
        // Without the depth test, scenery in front doesn't hide the ring; the flash and rays do
        // the same.
        ring->depthTest = false;
    }
    if (CBillboard* flash = quad(u"circle_18", 0.25, pos_, {0, 0}, color_)) {
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {0.6f * l, 0.6f * l});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.65f);
        flash->depthTest = false;
    }
    for (int i = 0; i < 10; ++i) {
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        const float size = 0.3f + 0.2f * unit();
        (void)SpawnSkillSpark(pos_, sparkColor_, lifetime, l, size, false);
    }
    // One random base angle turns the whole star, and the rays keep their spacing of 72 degrees.
    const float base = two_pi * unit();
    for (int i = 0; i < 5; ++i) {
        CBillboard* ray = quad(u"ball_05", 0.3, pos_, {0.3f, 0}, gfx::with_alpha(color_, 0xFF), particle_group,
                               {0, 0, 1, 1}, base + static_cast<float>(i) * two_pi / 5);
        if (ray == nullptr) {
            continue;
        }
        // The ray slides outwards while it lengthens.
        set_pivot(*ray, {0, 0.8f});
        // At scale 1 the length goes from 0 to 7.7 while the width stays at 0.3. The pivot moves
        // from 0.8 to 1.2 on the same curve, which keeps slide and growth in step.
        ray->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {0.3f, 1.1f * l});
        ray->animPivot.set(TrackLerp<math::vec2_t>, EaseSquare, {0, 1.2f});
        ray->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        ray->depthTest = false;
    }
    return false;
}

// The sounds start at construction, ahead of the first update, so making this object is audible
// even before anything shows.
CShearHit::CShearHit(const math::vec3_t& position, const math::vec3_t& direction, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), dir_(direction), scale_(scale) {
    shear_sounds();
}

bool CShearHit::Update(double) {
    const float s = scale_;
    // One row of the table below, so that the three flashes can share a single loop.
    struct flash_t {
        double lifetime;
        std::uint32_t colour;
        math::vec4_t uv;
        float size;
        std::int32_t group;
    };
    // The uv picks a quarter of the texture. The first and third rows use the same quarter, but
    // the third is larger, faint white and in the other draw group.
    const flash_t flashes[] = {
        {0.4, 0xA0C83232, {0.5f, 0.5f, 1, 1}, 7.5f * s, particle_group},
        {0.28, 0xA0C83232, {0, 0.5f, 0.5f, 1}, 12 * s, particle_group},
        {0.4, 0x3CFFFFFF, {0.5f, 0.5f, 1, 1}, 12 * s, premultiplied_group},
    };
    for (const flash_t& f : flashes) {
        CBillboard* flash = quad(u"recite_0", f.lifetime, pos_, {0, 0}, f.colour, f.group, f.uv);
        if (flash == nullptr) {
            continue;
        }
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {f.size, f.size});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        flash->depthTest = false;
    }
    SpawnCriticalSparks(pos_, 0xFFC83232, 8 * s);
    return false;
}

void SpawnShearHit(const math::vec3_t& position, float scale) {
    shear_hit(position, scale, 0x8CC85032, 0xC8C86432);
}

void SpawnShearHitPurple(const math::vec3_t& position, float scale) {
    // Green, whatever the name says.
    shear_hit(position, scale, 0x8C32C832, 0xC832C832);
}

void SpawnShearBurst(const math::vec3_t& position, bool variant, float scale, float factor) {
    const float s = scale;
    // Without the variant the factor is ignored and sizes stay at the plain scale.
    const float m = variant ? factor : 1.0f;
    SpawnHitSparks(position, 0xC8C86432, 0.1f, s * m, 1.0, 0.0);
    SpawnGlow(position, 0x00C86432, 2.5f * s * m, 0x00C83232, 0.2, 0.0);
    SpawnSparkRing(position, 0xF0C83232, 1.5f * s * m, 16, 0.7f, 0.8, 0.0);
    new CConcentrate(position, 0x786464C8, particle_group, 0.15, 0.005, 8 * s, 0.2f);
    if (variant) {
        new CConcentrate(position, 0x78C86432, particle_group, 0.15, 0.005, 8 * s, 0.2f);
    }
    for (int i = 0; i < 20; ++i) {
        const math::vec3_t d = RandomDirection();
        const float size = (0.2f + 0.2f * unit()) * s * m;
        // Distance and delay grow together, so the sprites burst outwards: number 0 sits at the
        // centre at once, number 19 lies 0.475 s away and starts 0.114 s late.
        SpawnExplosionSprite(position + d * (static_cast<float>(i) * s / 40), false, 0.7, size, -0.006 * i);
    }
    for (int i = 0; i < 3; ++i) {
        new CExplode(position, s * m, true, 0x8CC85032, 1, false, 0.7, 0.3f * s * m, 0);
    }
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, position, 2 * s, 0x64C83232, particle_group)) {
            // The second ring follows 0.08 s behind; neither is scaled by m.
            ring->age = -0.08 * i;
        }
    }
    (void)SpawnBillboard(u"circle_04", 0.4, position, 4 * s, 0x64FFFFFF, particle_group);
    // This burst makes no CShearHit, so it has to play the cutting sounds itself.
    for (const char* sound : {"ef073", "ef060", "ef061", "ef704", "ef803", "ef703", "ef078c"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

} // namespace efEffect
