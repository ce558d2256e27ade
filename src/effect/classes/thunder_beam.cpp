/*
 * Runs a pair of glowing beams along two mirrored spiral arms and throws lightning and sparks
 * around them. The beams are held by the effect and kept out of the effect table, so its Update
 * ages them and its Draw draws them, while bolts and sparks are spawned and left to themselves.
 * Each Update ages the beams first, then adds the spiral points and lightning that fell due during
 * the frame. Once the lightning has stopped nothing more is added, and the effect lives on until
 * both beams have finished.
 */
#include "effect/classes/thunder_beam.h"

#include "data/random/draws.h"
#include "effect/beam.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/easing.h"
#include "effect/lightning.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t particle_group = 5;
constexpr float pi = std::numbers::pi_v<float>;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// The upper bound is the largest float below 1, so a full turn, which would repeat angle 0, is not
// drawn.
float angle_draw() {
    return 2 * pi * velmora::random_range(0, 0.99999994f);
}

} // namespace

std::unique_ptr<CEffectBeam> MakeHeldBeam(const held_beam_t& look) {
    auto beam = std::make_unique<CEffectBeam>(0x96FFFFFF, look.fade, look.width, look.pointLifetime, -20.0f);
    // Both steps are needed for the unique_ptr to be the sole owner: the flag marks the beam as
    // owned elsewhere, and Unregister takes it out of the table.
    beam->flags |= CEffect::owned_elsewhere;
    beam->Unregister();
    (void)LoadEffectTexture(beam->texture, look.texture);
    beam->uLeft = look.uLeft;
    beam->uRight = look.uRight;
    beam->depthTest = false;
    for (const std::u16string_view glow_texture : {u"shine_00", u"ball_02"}) {
        auto* glow = new CBillboard(ParticleParam::Init(look.at, {look.glowSize, look.glowSize}, look.glowColour),
                                    particle_group, look.glowLifetime);
        (void)LoadEffectTexture(glow->texture, glow_texture);
        glow->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
        glow->depthTest = false;
        beam->AttachBillboard(glow);
    }
    return beam;
}

// Expired points alone are not enough: a glow still at the head keeps the beam alive.
bool BeamFinished(const CEffectBeam& beam) {
    return beam.expired && beam.heads.empty();
}

void AgeHeldBeam(CEffectBeam& beam, double seconds) {
    if (BeamFinished(beam)) {
        return;
    }
    // The clock is advanced by hand because the table no longer does it for this beam. The result
    // of Update is dropped; callers ask BeamFinished instead.
    beam.elapsed += seconds;
    (void)beam.Update(seconds);
}

CThunderBeam::CThunderBeam(const math::vec3_t& position, float spiral_angle, bool blue_theme, bool default_bolt,
                           double duration, float beam_width, float spiral_radius)
    : CEffect(particle_group, 1, 1, 0, newest_free_slot), duration_(duration), position_(position),
      beamWidth_(beam_width), spiralRadius_(spiral_radius), spiralAngle_(spiral_angle), blueTheme_(blue_theme),
      defaultBolt_(default_bolt) {
    // The glows outlast the winding: for a duration of 1.2 s they live 1.8 s and start to fade at
    // 1.44 s.
    const held_beam_t look{.width = beam_width,
                           .fade = true,
                           .pointLifetime = 0.7,
                           .texture = blue_theme ? u"beam_00" : u"beam_02",
                           .uLeft = blue_theme ? 0.5f : 0.75f,
                           .uRight = blue_theme ? 0.75f : 1.0f,
                           .glowColour = blue_theme ? 0xFF6464C8u : 0xFF969632u,
                           .glowSize = 8 * beam_width,
                           .glowLifetime = 1.5 * duration,
                           .at = position};
    for (auto& beam : beams_) {
        beam = MakeHeldBeam(look);
    }
}

// Defined here because the header only declares CEffectBeam, and deleting through unique_ptr needs
// the whole type.
CThunderBeam::~CThunderBeam() = default;

// Angle and radius both run linearly with progress. With spiral angle 0 and radius 20, progress
// 0.5 gives the angle -pi and the offset (-10, 0, 0); progress 1 gives (0, 0, -20). Below 0 the
// radius turns negative, which puts the point on the opposite side.
math::vec3_t CThunderBeam::Offset(double progress) const {
    const auto p = static_cast<float>(progress);
    const float alpha = pi / 2 - 3 * pi * p + spiralAngle_;
    const float r = spiralRadius_ * p;
    return {r * std::cos(alpha), 0, r * std::sin(alpha)};
}

void CThunderBeam::lightning(double t) {
    const double d = duration_;
    const math::vec3_t& p = position_;
    const float w = beamWidth_;
    // The bolt runs from where the arm is now to where it was 0.12 s ago, by way of the point
    // between. For t = 0.12 and a duration of 1.2 the progress values are 0.1, 0.05 and 0.
    const math::vec3_t o0 = Offset(std::min(1.0, t / d));
    const math::vec3_t o1 = Offset(std::min(1.0, (t - bolt_period) / d));
    const math::vec3_t o2 = Offset(std::min(1.0, (t - 2 * bolt_period) / d));
    const float elevation = angle_draw();
    const float azimuth = angle_draw();
    const float jolt_length = velmora::random_range(6 * w, 6 * w);
    const math::vec3_t jolt = DirectionFromAngles(elevation, azimuth) * jolt_length;
    const float bolt_width = w / 0.4f * (0.3f + 0.9f * unit_draw());
    const float jitter = 2 + 2 * unit_draw();
    const auto segments = static_cast<std::int32_t>(std::trunc(4 + 4 * unit_draw()));
    // Each side is listed twice, so each arm gets two bolts. All four share one width, jitter,
    // segment count and jolt; the jolt is not mirrored with the side.
    for (const float side : {1.0f, 1.0f, -1.0f, -1.0f}) {
        ::CLightningVolt* bolt =
            SpawnLightningVolt(p + o0 * side, p + o1 * side + jolt, p + o2 * side, bolt_width, jitter, segments, 0.7);
        if (bolt == nullptr) {
            continue;
        }
        if (!defaultBolt_) {
            (void)LoadEffectTexture(bolt->texture, "thunder_04");
        }
        bolt->depthTest = false;
        bolt->taper = true;
    }
    const std::uint32_t colour = blueTheme_ ? 0xFF6464C8 : 0xFF969632;
    double c = 0;
    for (int i = 0; i < 5; ++i) {
        // The lag scatters the sparks over the stretch the arm covered in the last 0.6 s.
        const float lag = 0.6f * unit_draw();
        c = std::min(1.0, (t - lag) / d);
        const float alpha_c = pi / 2 - 3 * pi * static_cast<float>(c) + spiralAngle_;
        const float m = (0.9f + 0.2f * unit_draw()) * spiralRadius_ * static_cast<float>(c);
        const double life = 0.2 + 0.1 * RandomUnit();
        const float z = (1.2f + 2.4f * unit_draw()) * w;
        const math::vec3_t arm{m * std::cos(alpha_c), 0, m * std::sin(alpha_c)};
        for (const float side : {1.0f, -1.0f}) {
            if (CBillboard* spark = CVertexMgr::RegisterTextured(
                    u"ball_02",
                    new CBillboard(ParticleParam::Init(p + arm * side, {z, z}, colour), particle_group, life))) {
                spark->animAlpha.set(TrackFade, EaseFlicker, 0.0f, 1.0f);
                spark->depthTest = false;
            }
        }
    }
    // c still holds the progress of the fifth spark, so that one alone decides. The exact
    // comparison works because min returns 1.0 itself. With a duration of 1.2 and a lag of 0.3,
    // the lightning stops if t is at least 1.5.
    if (c == 1) {
        stopped_ = true;
    }
}

bool CThunderBeam::Update(double seconds) {
    if (!beams_[0] || !beams_[1]) {
        return false;
    }
    for (auto& beam : beams_) {
        AgeHeldBeam(*beam, seconds);
    }
    if (BeamFinished(*beams_[0]) && BeamFinished(*beams_[1])) {
        return false;
    }
    // The beams were aged above, so they go on fading with no new points until the check before
    // this one ends the effect.
    if (stopped_) {
        return true;
    }
    const double e = elapsed;
    // elapsed already includes this frame, so this is the time at which the frame began.
    const double e0 = e - seconds;
    const std::int32_t points = emission_count(e, seconds, point_period);
    for (std::int32_t k = 0; k < points; ++k) {
        const double progress = std::min(1.0, (e0 + point_period * k) / duration_);
        beams_[0]->PushPoint(position_ + Offset(progress));
        beams_[1]->PushPoint(position_ - Offset(progress));
        // The end point is pushed before leaving, so the arm reaches its full radius without
        // repeating that point in this frame.
        if (progress >= 1) {
            break;
        }
    }
    const double head = std::min(1.0, e / duration_);
    beams_[0]->MoveHead(position_ + Offset(head));
    beams_[1]->MoveHead(position_ - Offset(head));
    const std::int32_t marks = emission_count(e, seconds, bolt_period);
    for (std::int32_t k = 0; k < marks; ++k) {
        lightning(e0 + bolt_period * k);
        // Marks left over from a long frame are dropped once the lightning has stopped.
        if (stopped_) {
            return true;
        }
    }
    return true;
}

bool CThunderBeam::Draw() {
    if (!beams_[0] || !beams_[1]) {
        return false;
    }
    for (auto& beam : beams_) {
        if (!BeamFinished(*beam)) {
            (void)beam->Draw();
        }
    }
    return true;
}

} // namespace efEffect
