/*
 * Builds a pillar of light with its bolts, discs and rings in one go, then emits cones and bolt
 * bursts on two separate periods until a fixed number of bursts is reached. The bursts are laid
 * out in the ground plane and turned by a matrix taken from the current view direction, so they
 * spread across the screen. The burst count, not a duration, ends the effect.
 */
#include "effect/classes/lightning_pillar.h"

#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/classes/sparkles.h"
#include "effect/classes/strike_meshes.h"
#include "effect/classes/sword_pillar.h"
#include "effect/easing.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/sound.h"
#include "effect/view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float two_pi = 2 * pi;
constexpr std::int32_t particle_group = 5;

float r() {
    return UnitDraw();
}

} // namespace

math::matrix_t FacingTurn(const math::vec3_t& look) {
    // This is up x look, whose length is the sine of the angle between the two for a look of
    // length 1. Looking along +z gives the axis (1, 0, 0) and a quarter turn.
    const math::vec3_t axis{look.z, 0, -look.x};
    const float across = length(axis);
    // Looking straight up or down leaves no axis to turn about.
    if (across < 1e-6f) {
        return {};
    }
    // A direction a little longer than 1 must not make the angle NaN.
    float angle = std::asin(std::min(1.0f, across));
    // The arcsine cannot tell an angle from its supplement, so a downward look takes the other
    // one. For (0, -0.6, 0.8) the arcsine of 0.8 is 0.927, and pi - 0.927 = 2.214 is the true
    // angle from up.
    if (look.y < 0) {
        angle = pi - angle;
    }
    return math::matrix_t::rotation_axis(axis, angle);
}

CHoumeizan::CHoumeizan(const math::vec3_t& position, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), size_(size) {
    const float s = size;
    ParticleParam beam_param =
        ParticleParam::Init(pos_, {0, 40}, 0xA0FFFFFF, {0.25f, 0, 0.5f, PillarBeamRepeats(10, s)});
    beam_param.pivot = {0, 1};
    if (CPrimitive* beam = RegisterQuad(beam_param, particle_group, 1.0, u"beam_00")) {
        beam->animSize.set(TrackLerp<math::vec2_t>, EaseTrapezoid70, {0.5f * s, 40});
        beam->animUV.set(TrackLinearMove<math::vec4_t>, EaseLinear, {0, -5, 0, -5});
        beam->faceAxis = true;
    }
    // Three stacked discs, each 1.4 times the one before. They open and close on the same easing
    // as the beam.
    for (const float m : {s, 1.4f * s, 1.96f * s}) {
        if (CPrimitive* disc =
                RegisterQuad(ParticleParam::Init(pos_, {0, 0}, 0xA06464C8), particle_group, 1.0, u"ball_02")) {
            disc->animSize.set(TrackLerp<math::vec2_t>, EaseTrapezoid70, {m, m});
        }
    }
    // The four bolts stand on the x and z axes at this distance from the centre. Their height of
    // 40 and the ring sizes below are fixed and do not follow `size`.
    const float c = 0.4f * s;
    for (const math::vec3_t corner : {pos_ + math::vec3_t{c, 0, 0}, pos_ - math::vec3_t{c, 0, 0},
                                      pos_ + math::vec3_t{0, 0, c}, pos_ - math::vec3_t{0, 0, c}}) {
        const math::vec3_t top = corner + math::vec3_t{0, 40, 0};
        if (CLightningVolt* bolt = SpawnLightningVolt(top, (top + corner) / 2, corner, 0.175f * s, 0, 0, 1.0)) {
            bolt->taper = true;
        }
    }
    for (int j = 0; j < 2; ++j) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, pos_, 30, 0x646464C8, particle_group)) {
            // A negative age holds the second ring back by 0.05 s.
            ring->age = -0.05 * j;
        }
    }
    (void)SpawnBillboard(u"circle_04", 0.4, pos_, 60, 0x64FFFFFF, particle_group);
    for (const char* sound : {"ef077", "ef078b", "ef153", "ef933", "ef931", "ef930", "ef803"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

// The cones come first, so the step that makes the last burst still gets the cones it owes.
bool CHoumeizan::Update(double seconds) {
    const double e = elapsed;
    for (std::int32_t i = 0, n = emission_count(e, seconds, 0.08); i < n; ++i) {
        cone_pulse();
    }
    const std::int32_t due = emission_count(e, seconds, 0.02);
    if (due > 0) {
        // The view is read once per step and only when a burst is due, so bursts of one step share
        // a plane.
        const math::matrix_t facing = FacingTurn(CEffectView::Get().look);
        for (std::int32_t i = 0; i < due; ++i) {
            ray_burst(facing);
            // Leaving inside the loop keeps a long step from overshooting: with 18 bursts done and
            // 5 due, two are made and the effect ends.
            if (++count_ >= bursts) {
                return false;
            }
        }
    }
    return true;
}

void CHoumeizan::cone_pulse() {
    const float s = 1.5f * size_;
    ModelParam param;
    param.pos = pos_;
    param.scale = {0.3f * s, 1.2f * s, 0.3f * s};
    param.angle = r() * two_pi;
    param.colorA = 0x786464C8;
    param.colorB = 0x786464C8;
    param.uv = {0, 0, 2, 1};
    CEffectModel* cone = MakeBand(param, 0.4, 12, {.top = 1.5f, .bottom = 1.0f}, u"effect09");
    // The ring below is made whether or not the cone's model could be built.
    if (cone->model.IsBuilt()) {
        SetModelAlphas(*cone, 0, 0x78);
        cone->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {s, 0.3f * s, s});
        // The target includes the random start angle, so each cone turns by 18 degrees.
        cone->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + 0.314159f);
        cone->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
        cone->cullBack = false;
    }
    const float start = 0.411f * s;
    if (CPrimitive* ring =
            RegisterQuad(ParticleParam::Init(pos_, {start, start}, 0x646464C8), particle_group, 0.4, u"circle_19")) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {1.37f * s, 1.37f * s});
    }
}

// Sends two bolts along one random direction and six sparkles along the same heading left
// unturned. For draws between 0 and 1 the bolts are 40 to 60 units long.
void CHoumeizan::ray_burst(const math::matrix_t& facing) {
    const float reach = 40 + 20 * r();
    const float phi = r() * two_pi;
    const math::vec3_t flat{std::cos(phi), 0, std::sin(phi)};
    const math::vec3_t v = transform_normal(flat * reach, facing);
    // A thin bolt and one about three times as wide share a path; each draws its own width.
    for (const float k : {1.0f, 3.0f}) {
        const float width = (0.1f + 0.05f * r()) * k * size_;
        if (CLightningVolt* bolt = SpawnLightningVolt(pos_, pos_ + v / 2, pos_ + v, width, 0, 0, 0.7)) {
            bolt->taper = true;
            bolt->depthTest = false;
        }
    }
    for (int j = 0; j < 6; ++j) {
        // Both draws are taken into locals because C++ leaves the order in which call arguments
        // are evaluated open.
        const float grow = r();
        const float out = r();
        // Odd sparkles are full size and even ones half, so the first two, in the other colour,
        // also come one of each.
        const float f = j % 2 == 1 ? 1.0f : 0.5f;
        // The sparkles fly out in the ground plane, along the bolts' heading before the turn.
        if (CBillboard* sparkle =
                SpawnSparkleBall(pos_, pos_ + flat * ((0.6f + 0.3f * out) * reach), j < 2 ? 0xFF643296 : 0xFF6464C8,
                                 0.7, (0.8f + 0.8f * grow) * size_ * f)) {
            sparkle->depthTest = false;
        }
    }
}

} // namespace efEffect
