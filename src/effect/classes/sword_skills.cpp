/*
 * Composes sword skills from beams, discs, turning cylinder rings, smoke and flashes.
 * CSwordSkill04 sets up its beam and discs at once and then emits rings and smoke until its ring
 * count is reached, while CSwordSkill05 winds two arms of smoke outward for a fixed time. The free
 * functions layer ready-made effects and stagger them with negative ages or delays.
 * SpawnRotatedFlashes and SpawnSwordSpiral also read the current camera when called, so their
 * layout is fixed to the view of that moment.
 */
#include "effect/classes/sword_skills.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/emission.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/rotate_attack.h"
#include "effect/classes/skill_hit_cones.h"
#include "effect/classes/smoke.h"
#include "effect/classes/sword_pillar.h"
#include "effect/sound.h"
#include "effect/view.h"

#include <cmath>

namespace efEffect {
namespace {

using namespace blow;

constexpr double ring_period = 0.1;
constexpr double smoke_period = 0.01;

// How often the beam's texture repeats along its 40 units: none for a scale of 0 rather than endlessly.
float beam_repeats(float scale) {
    // A scale of 10 gives 2 repeats, each 20 units tall. A scale of 0 divides to infinity, which
    // the finite test turns into 0.
    const float repeats = 20 / scale;
    return std::isfinite(repeats) ? repeats : 0.0f;
}

CBillboard* rising_smoke(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size) {
    return SpawnRisingSmoke(position, colour, lifetime, size, false, 0, 5.0f, particle_group);
}

} // namespace

CSwordSkill04::CSwordSkill04(const math::vec3_t& position, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), scale_(scale) {
    const float s = scale;
    const float h = s / 2;
    if (CPrimitive* beam = world_quad(u"beam_02", duration, pos_, {0, 40}, 0xA0FFFFFF, particle_group,
                                      {0.25f, 0, 0.5f, beam_repeats(s)})) {
        // It stands on the point and turns about the vertical to face the viewer.
        set_pivot(*beam, {0, 1});
        beam->faceAxis = true;
        // The beam grows to a quarter of the scale in width, since h is already half of it; its
        // height stays 40.
        beam->animSize.set(TrackLerp<math::vec2_t>, EaseTrapezoid70, {h / 2, 40});
        beam->animUV.set(TrackLinearMove<math::vec4_t>, EaseLinear, {0, -5, 0, -5});
    }
    float disc = s;
    for (int k = 0; k < 3; ++k) {
        if (CPrimitive* made = world_quad(u"ball_02", duration, pos_, {0, 0}, 0xA0C85032)) {
            made->animSize.set(TrackLerp<math::vec2_t>, EaseTrapezoid70, {disc, disc});
        }
        disc *= 1.2f;
    }
    for (const char* sound : {"ef909", "ef077", "ef933", "ef931", "ef803", "ef063", "ef064", "ef072"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

bool CSwordSkill04::Update(double seconds) {
    const std::int32_t rings = emission_count(elapsed, seconds, ring_period);
    for (std::int32_t i = 0; i < rings; ++i) {
        column_ring();
        // The last ring ends the effect at once, so that update adds no smoke.
        if (emitted_ >= ring_count) {
            return false;
        }
    }
    const std::int32_t puffs = emission_count(elapsed, seconds, smoke_period);
    for (std::int32_t i = 0; i < puffs; ++i) {
        smoke();
    }
    return true;
}

void CSwordSkill04::column_ring() {
    const float s = scale_;
    ModelParam param;
    param.pos = pos_;
    param.scale = {0.3f * s, 1.2f * s, 0.3f * s};
    // Each ring starts at a random angle and turns 18 degrees from there, so the ring's end angle
    // has to be built from `param.angle` and not from a new draw.
    param.angle = two_pi * angle_unit();
    param.colorA = 0x78C85032;
    param.colorB = 0x78C85032;
    param.uv = {0, 0, 2, 1};
    if (CEffectModel* ring = cylinder(param, 0.4, 12, {.top = 1.5f, .bottom = 1.0f}, u"effect09")) {
        ring_alphas(*ring, 0, alpha_of(param.colorB));
        ring->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {s, 0.3f * s, s});
        ring->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + pi / 10);
        ring->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    }
    // Counted even when no ring could be made; Update ends only through this number.
    ++emitted_;
}

void CSwordSkill04::smoke() const {
    const float s = scale_;
    const float r = (0.4f + 0.1f * unit()) * 0.8f * s;
    const float c = two_pi * angle_unit();
    // Puts the puff in the outer half of a circle of radius r, clear of the beam's middle. With s
    // = 10 and draws from 0 to 1, r is 3.2 to 4 and q lies between r/2 and r; the puff's size
    // follows the same r.
    const float q = r / 2 + unit() * r / 2;
    SpawnSmokeRise(pos_ + math::vec3_t{q * std::cos(c), 0, q * std::sin(c)}, 0x64C83232, 0.4, r / 3, 4 * s, 10.0f);
}

CSwordSkill05::CSwordSkill05(const math::vec3_t& position, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), scale_(scale), puffSize_(0.2f * scale) {}

bool CSwordSkill05::Update(double seconds) {
    // More turns shorten the step, so the spacing of puffs along the arms stays about the same.
    const double step = 0.01 / turns;
    const std::int32_t steps = emission_count(elapsed, seconds, step);
    for (std::int32_t i = 0; i < steps; ++i) {
        // Progress comes from the number of steps emitted, not from the clock, so several steps in
        // one long frame still land at successive places on the spiral. The radius grows from half
        // the scale at p = 0 to the full scale at p = 1.
        const auto p = static_cast<float>(emitted_ * step / duration);
        const float r = (0.5f + 0.5f * p) * scale_;
        const float g = two_pi * turns * p;
        const math::vec3_t o{r * std::sin(g), 0, r * std::cos(g)};
        rising_smoke(pos_ + o, 0xC8C85032, 0.5, puffSize_);
        rising_smoke(pos_ - o, 0xC8C85032, 0.5, puffSize_);
        ++emitted_;
    }
    return elapsed < duration;
}

void SpawnSwordSkill05(const math::vec3_t& position, float scale) {
    const float s = scale;
    for (int i = 0; i < 2; ++i) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, position, 2 * s, 0x64C86432, nullptr)) {
            ring->age = -0.08 * i;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, position, 4 * s, 0x64FFFFFF, nullptr);
    new CRotateAttack(position, 0xC8C83232, 0xC8C84132, 0xC8C83232, 1.3, s / 3, s);
    new CSwordSkill05(position, s);
    for (int i = 0; i < 6; ++i) {
        if (CEffectModel* pulse = SpawnMeshRing2(position, 0x64969632, 4 * s, 0x64C83232, 1.0f, 0.5)) {
            // The pulses start 0.2 s apart, the sixth at 1 s.
            pulse->elapsed = -0.2 * i;
        }
    }
    PlaySoundEffect("ef060", 100, 0);
    PlaySoundEffect("ef073", 100, 0);
    PlaySoundEffect("ef704", 100, 0);
    PlaySoundEffect("ef810", 100, 0);
    PlaySoundEffect("ef810", 100, 0.3);
    PlaySoundEffect("ef810", 100, 0.6);
    PlaySoundEffect("ef933", 100, 0);
    PlaySoundEffect("ef063", 100, 0);
    PlaySoundEffect("ef064", 100, 0);
    PlaySoundEffect("ef072", 100, 0);
}

void SpawnRotatedFlashes(const math::vec3_t& position, std::uint32_t colour, float length, float angle,
                         std::uint32_t second_colour) {
    // The turn about the vertical that takes +z onto the camera's horizontal heading; a camera looking straight
    // down or up keeps +z.
    math::vec3_t v = CEffectView::Get().look;
    // The height is dropped before the length is tested, so a vertical look becomes a zero vector
    // and takes the +z fallback instead of being normalized.
    v.y = 0;
    v = length_squared(v) > 0 ? normalize(v) : math::vec3_t{0, 0, 1};
    const float a = angle - two_pi / 5;
    const float x = std::cos(a);
    const float y = std::sin(a);
    // A unit direction in the upright plane that faces the horizontal heading: x runs sideways and
    // y up. With v = +z and an angle of 72 degrees, a is 0 and d is +x.
    const math::vec3_t d{x * v.z, y, -x * v.x};
    // For a length of 10 the flashes sit at -6, 0 and +6 along d with lengths 11, 8 and 6,
    // starting 0.025 s apart, so the blow seems to run along d.
    const float k = 0.6f * length;
    SpawnFlashHit(position - d * k, colour, 1.1f * length, angle, second_colour, 1.0f, true, 0);
    SpawnFlashHit(position, colour, 0.8f * length, angle, second_colour, 1.0f, true, 0.025);
    SpawnFlashHit(position + d * k, colour, k, angle, second_colour, 1.0f, true, 0.05);
}

void SpawnSwordSpiral(const math::vec3_t& position, float scale, float angle) {
    const CEffectView& view = CEffectView::Get();
    // Carries the camera's orientation over to the spiral, which is laid out flat in x and y and
    // would otherwise ignore the view.
    const math::quat_t turn = math::quat_t::rotation_axis({0, 1, 0}, view.yaw) *
                              math::quat_t::rotation_axis(view.right, view.pitch) *
                              math::quat_t::rotation_axis(view.look, view.roll);
    const math::matrix_t m = math::matrix_t::rotation(turn);
    // The spiral's winding depends on which side the angle points to; a cosine of exactly 0 counts
    // as the right side.
    const float sense = std::cos(angle) < 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 40; ++i) {
        const float g = static_cast<float>(i) / 40;
        for (int j = 0; j < 4; ++j) {
            // Four arms a quarter turn apart, each sweeping nearly half a turn. At i = 20, g is
            // 0.5: the puff is turned 90 degrees, sits one scale from the point and starts after
            // 0.35 s, so the spiral unrolls from the middle outward.
            const float b = static_cast<float>(j) * pi / 2 + g * pi * sense;
            const math::vec3_t d = math::transform_normal({std::sin(b), std::cos(b), 0}, m);
            if (CBillboard* puff = rising_smoke(position + d * (2 * scale * g), 0xC8C85032, 0.3, 0.3f * scale)) {
                puff->age = -(0.1 + 0.5 * g);
            }
        }
    }
    SpawnRotatedFlashes(position, 0x8CC85032, scale, angle, 0xC8C85032);
    SpawnBallBurst(position, 0x8CC86432, 0.15f, 1.1f * scale, 8, 0.6, 0.025);
    SpawnHitStreaks(position, 0xF0C83232, 1.2f * scale, 12, 0.5f, 0.8, 0.025);
    for (const char* sound : {"sb020", "sb023", "ef063", "ef064"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void SpawnSwordImpactSmoke(const math::vec3_t& position, float scale) {
    (void)SpawnSkillHitSparks(position, scale, 0);
    for (int i = 0; i < 2; ++i) {
        auto* smoke = new CSmoke(position + math::vec3_t{0, scale / 8, 0}, scale, 0x50F0F0F0, nullptr, 0.012, 1.0f, 0);
        // Positive here, unlike the negative start times above: both smokes begin 0.2 s into their
        // course instead of being held back.
        smoke->elapsed = 0.2;
    }
}

} // namespace efEffect
