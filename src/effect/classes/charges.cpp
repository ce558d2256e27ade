/*
 * Builds the gathering of power before an attack from short-lived glows, rings, motes and rays
 * that are registered one by one and left to run out. Small helpers each make one kind of piece,
 * and the two spawn functions arrange them round one point. Timing goes through the start clocks:
 * a piece given a negative age or elapsed time begins that much later. The larger charge takes its
 * delay this way and leaves its sounds to a separate call with the same delay, while the cold one
 * starts at once with its own.
 */
#include "effect/classes/charges.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t glow_group = 5;
// The life of the closing pieces and also the wait before the final flash, so a change here keeps
// the two in step.
constexpr double charge_time = 0.6;
constexpr std::int32_t motes = 12;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// A ring facing the viewer that closes in from `from` to nothing.
void closing_ring(std::u16string_view texture, const math::vec3_t& at, float from, std::uint32_t colour, double delay) {
    CBillboard* ring = CVertexMgr::RegisterTextured(
        texture, new CBillboard(ParticleParam::Init(at, {from, from}, colour), glow_group, charge_time));
    if (ring == nullptr) {
        return;
    }
    ring->age = -delay;
    ring->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {0, 0});
    ring->animAlpha.set(TrackFade, EaseLinear, 0.3f, 1.0f);
}

void gathering_motes(std::u16string_view texture, const math::vec3_t& at, float size, std::uint32_t colour,
                     double delay) {
    for (std::int32_t i = 0; i < motes; ++i) {
        const float pitch = two_pi * unit_draw();
        const float yaw = two_pi * unit_draw();
        // The starts lie on a sphere of two sizes' radius round the point, and the position track
        // below draws each mote in to its centre.
        const math::vec3_t from = at + DirectionFromAngles(pitch, yaw) * (2 * size);
        const float mote_size = (0.1f + 0.1f * unit_draw()) * size;
        CBillboard* mote = CVertexMgr::RegisterTextured(
            texture,
            new CBillboard(ParticleParam::Init(from, {mote_size, mote_size}, colour), glow_group, charge_time));
        if (mote == nullptr) {
            continue;
        }
        // The extra draw staggers the motes. With a delay of 1 s they set off between 1.0 and 1.3
        // s and arrive between 1.6 and 1.9 s.
        mote->age = -delay - 0.3 * unit_draw();
        mote->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, at);
        mote->animAlpha.set(TrackFade, EaseLinear, 0.3f, 1.0f);
    }
}

void rays(const math::vec3_t& at, std::uint32_t colour, float size, double delay) {
    auto* burst = new CConcentrate(at, colour, glow_group, charge_time, 0.01, 3 * size, 0.15f * size);
    burst->elapsed = -delay;
}

} // namespace

void PlayChargeSounds(double delay) {
    for (const char* sound : {"ef909", "ef933", "ef044", "ef703", "sb022"}) {
        PlaySoundEffect(sound, 100, delay);
    }
}

void SpawnCharge(const math::vec3_t& position, float size, std::uint32_t colour, double delay, bool grounded) {
    if (CBillboard* glow = SpawnBillboard(u"shine_00", charge_time, position, 2 * size, colour, glow_group)) {
        glow->age = -delay;
    }
    closing_ring(u"circle_04", position, 3 * size, colour, delay);
    // It sets off 0.1 s after the first ring and lives as long, so it also closes 0.1 s later.
    closing_ring(u"circle_30", position, 2 * size, 0xC8FFFFFF, delay + 0.1);
    rays(position, colour, size, delay);
    gathering_motes(u"ball_02", position, size, colour, delay);
    if (!grounded) {
        return;
    }
    const math::vec3_t up{0, 1, 0};
    // The cast holds because the object handed over is a CPrimitive. Raising it by 0.05 keeps it
    // out of the plane of a floor at the point's height.
    auto* floor_ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_04",
        new CPrimitive(ParticleParam::Init(position + math::vec3_t{0, 0.05f, 0}, {3 * size, 3 * size}, colour),
                       glow_group, charge_time, true, &up)));
    if (floor_ring != nullptr) {
        floor_ring->age = -delay;
        floor_ring->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {0, 0});
        floor_ring->depthTest = true;
    }
    if (CBillboard* flash = SpawnBillboardGrow(u"hit2", 0.3, position, 3 * size, 0xDCFFFFFF, glow_group)) {
        // It waits out the whole charge: with a delay of 0.2 s it opens at 0.8 s, as the first
        // ring closes.
        flash->age = -delay - charge_time;
    }
}

void SpawnColdCharge(const math::vec3_t& position, float size) {
    PlaySoundEffect("ef026", 100, 0);
    PlaySoundEffect("ef300", 100, 0);
    constexpr std::uint32_t blue = 0xC86496FF;
    rays(position, blue, size, 0);
    gathering_motes(u"ball_05", position, size, blue, 0);
    if (CPrimitive* floor_ring = SpawnPrimitiveFlat(u"circle_04", charge_time, position, 3 * size, blue, glow_group)) {
        // It closes in on the point rather than opening.
        floor_ring->initial.size = {3 * size, 3 * size};
        floor_ring->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {0, 0});
    }
    if (CBillboard* flash = SpawnBillboardGrow(u"hit2", 0.3, position, 3 * size, 0xDCC8E6FF, glow_group)) {
        // There is no delay to add here, so the flash opens 0.6 s after the call.
        flash->age = -charge_time;
    }
    SpawnBillboard(u"ball_03", charge_time, position, 1.5f * size, blue, glow_group);
}

} // namespace efEffect
