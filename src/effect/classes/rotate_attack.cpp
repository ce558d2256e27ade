/*
 * Shows a spinning sweep made of two counter-turning cones, ring bands and repeated sparks. The
 * constructor starts the cones and the bands, which then run by themselves, while Update just
 * sprays sparks until the effect ends. The spawn functions add ground rings and sounds around one
 * or two such sweeps.
 */
#include "effect/classes/rotate_attack.h"

#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/spinning_hits.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/sound.h"

#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

} // namespace

CRotateAttack::CRotateAttack(const math::vec3_t& position, std::uint32_t spark_colour, std::uint32_t cone_colour,
                             std::uint32_t ring_colour, double duration, float size, float ring_size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration), pos_(position), size_(size),
      sparkColor_(spark_colour) {
    // This is the whole angle for the lifetime, not a rate: two turns a second, so 1.3 s gives
    // about 16.3 radians or 2.6 turns.
    const auto turns = static_cast<float>(duration * 4 * pi);
    (void)SpawnSpinCone(pos_, cone_colour, size, 1.5f * size, turns, duration);
    // Flatter and wider, turning the other way at the same rate.
    (void)SpawnSpinCone(pos_, cone_colour, 1.5f * size, size, -turns, duration);
    // The bands get the same shortened time after which Update stops, while the cones live for the
    // full duration and fade out alone.
    new CRotateHit(pos_, ring_colour, duration - 0.3, ring_size);
}

bool CRotateAttack::Update(double seconds) {
    // The count is taken once per update, so a long frame can spray several times from the same
    // point.
    for (std::int32_t i = 0, n = emission_count(elapsed, seconds, spark_period); i < n; ++i) {
        SpawnHitSparks(pos_, sparkColor_, size_ / 50, 1.5f * size_, 0.8, 0);
    }
    return elapsed < duration_ - 0.3;
}

CEffectModel* SpawnSpinCone(const math::vec3_t& position, std::uint32_t colour, float radius, float height, float spin,
                            double lifetime) {
    ModelParam param;
    param.pos = position;
    param.scale = {radius, height, radius};
    param.colorA = colour;
    param.colorB = colour;
    param.uv = {0, 0, 3, 1};
    CEffectModel* cone = MakeBand(param, lifetime, 12, {.top = 1.0f, .bottom = 0.1f}, u"effect09");
    // A cone whose model was not built goes back without alphas or animation.
    if (!cone->model.IsBuilt()) {
        return cone;
    }
    // The top byte of the colour is its alpha: 0xC8C84132 gives 200. The other alpha is 0, so the
    // cone fades out towards one edge.
    SetModelAlphas(*cone, 0, static_cast<std::int32_t>(colour >> 24));
    // The target equals the starting scale, so the cone turns without growing.
    cone->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, param.scale);
    cone->animAngle.set(TrackLerp<float>, EaseLinear, spin);
    cone->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
    // With culling off, the inside of the open cone shows as well.
    cone->cullBack = false;
    return cone;
}

void SpawnRotateAttack(const math::vec3_t& position, float size) {
    const float a = size;
    for (int j = 0; j < 2; ++j) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, position, 2 * a, 0x64C86432, nullptr)) {
            ring->age = -0.08 * j;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, position, 4 * a, 0x64FFFFFF, nullptr);
    // At size 3 the cones and sparks use 1 and the bands 3; sparks stop after 1.0 s.
    new CRotateAttack(position, 0xC8C83232, 0xC8C84132, 0xC8C83232, 1.3, a / 3, a);
    for (const char* sound : {"ef060", "ef073", "ef704", "ef810"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    PlaySoundEffect("ef810", 100, 0.3);
}

void SpawnRotateAttackDouble(const math::vec3_t& position, float size) {
    SpawnRotateAttack(position, size);
    new CRotateAttack(position, 0xC8C83232, 0xC8C84132, 0xC8C83232, 1.3, 0.7f * size, 1.5f * size);
    // Follows the two that SpawnRotateAttack starts at 0 and 0.3 s, keeping the beat.
    PlaySoundEffect("ef810", 100, 0.6);
    PlaySoundEffect("ef933", 100, 0);
}

} // namespace efEffect
