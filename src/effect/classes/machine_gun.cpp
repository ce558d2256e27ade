/*
 * Fires one shot as a ball that flies along x and a beam of the same lifetime that is kept for
 * measuring. The constructor sets both going and plays the sound; Update then ages the beam by
 * hand, and AppendRects cuts the reported area out of its screen rectangle. SpawnMachineGunShot
 * adds the muzzle particles at the same point and hands the shot to its caller, who owns it.
 */
#include "effect/classes/machine_gun.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/skill_hit_cones.h"
#include "effect/random.h"
#include "effect/sound.h"

namespace efEffect {
namespace {

using namespace blow;

} // namespace

CMachineGun::CMachineGun(const math::vec3_t& position, float length, double lifetime, double start_time,
                         float direction, float thickness)
    : CEffect(particle_group, 1, 1, start_time, no_registration), duration_(lifetime), dir_(direction) {
    // Anchored at the end behind the firing direction.
    beam_ = std::make_unique<CBillboard>(ParticleParam::Init(position, {0, thickness}, 0xC8FFFFFF), particle_group,
                                         lifetime);
    set_pivot(*beam_, {-direction, 0});
    // The width grows linearly over the same lifetime in which the ball flies, so with a direction
    // of +1 or -1 the beam's far end keeps level with the ball.
    beam_->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {length, thickness});
    if (CBillboard* ball = quad(u"ball_03", lifetime, position, {thickness, 0.25f * thickness}, 0xC8C86432)) {
        ball->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, position + math::vec3_t{direction * length, 0, 0});
        ball->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
        ball->depthTest = false;
    }
    PlaySoundEffect("ef044", 100, 0);
}

CMachineGun::~CMachineGun() = default;

bool CMachineGun::Update(double seconds) {
    if (beam_ == nullptr || elapsed >= duration_) {
        return false;
    }
    // The table passes 0 s while this effect's mask is frozen.
    beam_->age += seconds;
    return beam_->Update(seconds);
}

void CMachineGun::AppendRects(std::vector<math::rectf_t>& rects) {
    if (beam_ == nullptr) {
        return;
    }
    math::rectf_t r = beam_->ScreenRect();
    // Height and half width are measured before their edges move. A rectangle of 100 to 300 across
    // and 50 to 150 down becomes 70 to 130 down, and 100 to 200 across for a shot to the right or
    // 200 to 300 for one to the left.
    const float height = r.bottom - r.top;
    r.top += 0.2f * height;
    r.bottom -= 0.2f * height;
    const float half = (r.right - r.left) / 2;
    if (dir_ >= 0) {
        r.right -= half;
    } else {
        r.left += half;
    }
    rects.push_back(r);
}

std::unique_ptr<CMachineGun> SpawnMachineGunShot(const EffectParam& param) {
    const math::vec3_t& at = param.position;
    const float s = param.scale.x;
    for (const char16_t* name : {u"hit1", u"shine_00"}) {
        const float rotation = two_pi * unit();
        CBillboard* flash = quad(name, 0.25, at, {0, 0}, 0xFFFF5032, particle_group, {0, 0, 1, 1}, rotation);
        // A refused flash is skipped and the rest of the shot still goes out.
        if (flash == nullptr) {
            continue;
        }
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {s, s});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.65f);
        flash->depthTest = false;
    }
    for (int i = 0; i < 5; ++i) {
        const double lifetime = 0.25 + 0.1 * RandomUnit();
        const float size = 0.1f + 0.1f * unit();
        (void)SpawnSkillSpark(at, 0xC8C85032, lifetime, s, size, false);
    }
    if (CBillboard* glow = quad(u"ball_02", 0.25, at, {3 * s, 3 * s}, 0x46C85032)) {
        glow->animAlpha.set(TrackFade, EaseLinear, 0.05f, 0.7f);
        glow->depthTest = false;
    }
    // A scale of 2 gives a beam 0.5 thick.
    return std::make_unique<CMachineGun>(at, param.first(), 0.25, param.start_time, param.rotation.x, 0.25f * s);
}

} // namespace efEffect
