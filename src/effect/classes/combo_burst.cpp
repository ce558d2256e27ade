/*
 * Plays the burst of a landed combo hit as a timed emitter that draws nothing itself. Its first
 * update lays a disc, and every update then emits the sparks and the two families of rings that
 * fell due during the step. Each ring pairs a flat quad on the ground with a cylinder mesh that
 * widens as it flattens. The pieces are registered separately with their own lives, so they play
 * on after the emitter has ended. The first family's count alone decides that end.
 */
#include "effect/classes/combo_burst.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/cylinder_meshes.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

float u() {
    return velmora::random_range(0, 1);
}

float u_turn() {
    // The limit is the largest float below 1, so the angle stays short of a full turn and does not
    // give the same direction as 0.
    return 2 * pi * velmora::random_range(0, 0.99999994f);
}

CPrimitive* flat_quad(const math::vec3_t& at, math::vec2_t size, std::uint32_t colour, double lifetime,
                      std::int32_t group, std::u16string_view texture) {
    auto* made = static_cast<CPrimitive*>(
        CVertexMgr::Register(new CPrimitive(ParticleParam::Init(at, size, colour), group, lifetime)));
    // The result may be null, so callers must test it before setting any tracks.
    if (made != nullptr) {
        (void)LoadEffectTexture(made->texture, texture);
    }
    return made;
}

} // namespace

CPrimitive* SpawnGroundRingGrow(const math::vec3_t& position, double lifetime, float start_size, float end_size,
                                std::uint32_t colour, std::int32_t group) {
    CPrimitive* ring = flat_quad(position, {start_size, start_size}, colour, lifetime, group, u"circle_18");
    if (ring == nullptr) {
        return nullptr;
    }
    ring->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {end_size, end_size});
    ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    ring->depthTest = true;
    return ring;
}

// The burst is raised by a fixed 0.3 that does not grow with the scale, and every piece takes its
// place from this raised point.
CCombo::CCombo(const math::vec3_t& position, std::uint32_t ring_colour, std::uint32_t spark_colour, bool with_sound,
               std::int32_t particle_group, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position + math::vec3_t{0, 0.3f, 0}), scale_(scale),
      ringColor_(ring_colour), sparkColor_(spark_colour), particleGroup_(particle_group), withSound_(with_sound) {}

void CCombo::disc() {
    const float s = scale_;
    // The alpha of the ring colour is forced to full, so 0x643232C8 becomes 0xFF3232C8. It lives
    // 0.7 s, longer than the emitter.
    CPrimitive* made =
        flat_quad(pos_, {2 * s, 2 * s}, ringColor_ | 0xFF000000u, 2 * duration, particleGroup_, u"circle_02");
    if (made != nullptr) {
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    // The sound does not depend on whether the disc was registered.
    if (withSound_) {
        PlaySoundEffect("ef802", 100, 0);
    }
}

void CCombo::spark() {
    const float s = scale_;
    // Each draw below stands in its own statement, which fixes the order in which the random
    // numbers are used.
    const double lifetime = (0.4 + 0.2 * RandomUnit()) * duration;
    const float w = (0.02f + 0.04f * u()) * s;
    const float h = (0.8f + 0.8f * u()) * s;
    const float k = 0.7f + 0.2f * u();
    const float a = u_turn();
    const float alpha = 0.6f + 0.4f * u();
    const math::vec3_t start = pos_ + math::vec3_t{std::cos(a), 0, std::sin(a)} * (k * s);
    CPrimitive* made =
        flat_quad(start, {w, h}, WithAlphaFraction(sparkColor_, alpha), lifetime, particleGroup_, u"effect06");
    if (made == nullptr) {
        return;
    }
    // The same angle and a radius 1.25 times as large make the streak lean outwards: with a scale
    // of 1 and k = 0.8 it goes from 0.8 to 1.0 off the axis while it climbs 2 to 3.
    const math::vec3_t target{pos_.x + 1.25f * k * s * std::cos(a), pos_.y + (2 + u()) * s,
                              pos_.z + 1.25f * k * s * std::sin(a)};
    made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, target);
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    // The streak lies along its flight and turns about it to face the camera.
    made->normal = normalize(target - start);
    made->useNormal = true;
    made->faceAxis = true;
}

void CCombo::ring_a() {
    const float s = scale_;
    (void)SpawnPrimitiveFlat(u"circle_18", duration, pos_, 1.6f * s, ringColor_, particleGroup_);
    ModelParam param;
    param.pos = pos_;
    param.scale = {0.7f * s, 4 * s, 0.7f * s};
    param.angle = 2 * pi * u();
    // The tube is fainter than its ground ring: an alpha of 100 becomes 80.
    param.colorA = ScaleAlpha(ringColor_, 0.8);
    param.colorB = param.colorA;
    param.uv = {0, 0, 3, 1};
    CEffectModel* mesh = NewCylinder(param, particleGroup_, duration, 12, {.top = 1.5f, .bottom = 1.0f}, u"effect09");
    // The effect object comes back even when its mesh could not be built, so the model is tested
    // and not the pointer.
    if (!mesh->model.IsBuilt()) {
        return;
    }
    // One edge is clear and the other has the reduced alpha, so the wall thins out over its
    // height.
    SetRingAlphas(*mesh, 0, static_cast<std::int32_t>(param.colorB >> 24));
    // The height runs down to 0 while the radius grows from 0.7 to 1 times the scale, and the wall
    // sinks into a flat ring.
    mesh->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {s, 0, s});
    mesh->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + pi / 20);
    mesh->animAlpha.set(TrackFade, EaseSquare, 0.2f, 0.6f);
}

// The wider family. With a scale of 1, d is 2.6: the tube grows from 0.78 to 2.6 and its ground
// ring from about 1.25 to 4.16. Unlike the first family, its tube keeps some height, 0.5 from a
// start of 2.
void CCombo::ring_b() {
    const float s = scale_;
    const float d = 2.6f * s;
    (void)SpawnGroundRingGrow(pos_, duration, 0.3f * d * 1.6f, 1.6f * d, sparkColor_, particleGroup_);
    ModelParam param;
    param.pos = pos_;
    param.scale = {0.3f * d, 2 * s, 0.3f * d};
    param.angle = 2 * pi * u();
    param.colorA = ScaleAlpha(sparkColor_, 0.625);
    param.colorB = param.colorA;
    param.uv = {0, 0, 4, 1};
    CEffectModel* mesh = NewCylinder(param, particleGroup_, duration, 24, {.top = 1.3f, .bottom = 1.0f}, u"effect09");
    if (!mesh->model.IsBuilt()) {
        return;
    }
    SetRingAlphas(*mesh, 0, static_cast<std::int32_t>(param.colorB >> 24));
    mesh->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {d, 0.5f * s, d});
    mesh->animAngle.set(TrackLerp<float>, EaseLinear, param.angle + pi / 20);
    mesh->animAlpha.set(TrackFade, EaseSquare, 0.2f, 0.6f);
}

bool CCombo::Update(double seconds) {
    if (!started_) {
        started_ = true;
        disc();
    }
    // Sparks have no total limit; a step of 0.1 s makes about five at once.
    for (std::int32_t n = emission_count(elapsed, seconds, spark_period); n > 0; --n) {
        spark();
    }
    // The counter holds the family to its number even when one long step makes more rings due.
    for (std::int32_t n = emission_count(elapsed, seconds, ring_period_a); n > 0 && ringsA_ < ring_count_a; --n) {
        ring_a();
        ++ringsA_;
    }
    for (std::int32_t n = emission_count(elapsed, seconds, ring_period_b); n > 0 && ringsB_ < ring_count_b; --n) {
        ring_b();
        ++ringsB_;
    }
    // Tested after both loops, so a single long step still brings out the whole second family,
    // which is due by 0.21 s, before the effect ends at 0.4 s.
    return ringsA_ < ring_count_a;
}

} // namespace efEffect
