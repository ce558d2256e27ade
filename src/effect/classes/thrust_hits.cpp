/*
 * Spawns the warm and cool mesh thrusts together with their rings, glitter, lightning and sounds.
 * The functions build on one another: those taking an angle turn it into a unit heading in the
 * ground plane and call the one taking a direction, and the thunder thrust puts a lightning burst
 * on top of the ringed thrust. Nothing spawned is kept here, so delays are set right after
 * creation, as negative ages or clocks.
 */
#include "effect/classes/thrust_hits.h"

#include "effect/classes/blow_kit.h"
#include "effect/classes/emission.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/color.h"
#include "effect/engine/factory.h"
#include "effect/random.h"
#include "effect/sound.h"

#include <algorithm>
#include <cmath>

namespace efEffect {
namespace {

using namespace blow;

// The bottom of the train's cones: sky blue when cool, flame red when warm.
constexpr std::uint32_t cool_train_tip = 0x1E91FF;
constexpr std::uint32_t warm_train_tip = 0xFF6446;

} // namespace

// Only variant 1 is cool; every other value, not just 0, gives the warm train.
CHitThrust3::CHitThrust3(const math::vec3_t& position, const math::vec3_t& direction, std::uint8_t variant, float scale)
    : CHitThrust2(position, direction, variant == 1, scale, false, variant == 1 ? cool_train_tip : warm_train_tip) {}

void SpawnGlitter(const math::vec3_t& position, std::uint32_t colour, float scale) {
    // The zero test covers alpha too, so 0xFF000000 gives black streaks, not white ones.
    const std::uint32_t rgb = colour == 0 ? 0xFFFFFFu : (colour & 0xFFFFFFu);
    for (int i = 0; i < 24; ++i) {
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        const float length = (1.6f + 0.9999999f * unit()) * 1.5f * 0.35f * scale;
        const float angle = two_pi * unit();
        const float width = (0.002f + 0.018f * unit()) * length;
        // The remainder adds 79 at most, so alpha peaks at 239 and fits its byte.
        const std::uint32_t alpha = 160 + raw() % 80;
        const float travel = 2.7f + 0.5f * unit();
        if (CBillboard* streak =
                SpawnSparkFly(position, gfx::with_alpha(rgb, alpha), lifetime, length, width, angle, travel)) {
            // A negative age holds a streak back, so the 24 do not leave the point together.
            streak->age = -0.2 * RandomUnit();
        }
    }
}

void SpawnHitThrust3(const math::vec3_t& position, const math::vec3_t& direction, float scale, double delay) {
    auto* thrust = new CHitThrust3(position, direction, 0, 0.5f * scale);
    // The clock starts below zero by the same delay the sounds get; change one without the other
    // and they drift apart.
    thrust->elapsed = -delay;
    PlaySoundEffect("ef704", 100, delay);
    PlaySoundEffect("ef044", 100, delay);
}

void SpawnHitThrust3Angle(const math::vec3_t& position, float scale, float angle) {
    SpawnHitThrust3(position, {std::sin(angle), 0, std::cos(angle)}, scale, 0);
}

void SpawnHitThrust3Rings(const math::vec3_t& position, const math::vec3_t& direction, float scale) {
    for (int i = 0; i < 2; ++i) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, position, 2 * scale, 0x646464C8, &direction)) {
            // The first ring starts at once, the second 0.08 s behind it.
            ring->age = -0.08 * i;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, position, 4 * scale, 0x64FFFFFF, &direction);
    SpawnGlitter(position, 0, scale);
    new CHitThrust3(position, direction, 1, 0.5f * scale);
    for (const char* sound : {"ef704", "ef933", "ef061", "ef806"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void SpawnHitThrust3RingsAngle(const math::vec3_t& position, float scale, float angle) {
    SpawnHitThrust3Rings(position, {std::sin(angle), 0, std::cos(angle)}, scale);
}

void SpawnThunderThrust(const math::vec3_t& position, float scale, float angle) {
    EffectParam burst;
    burst.position = position;
    // The burst turns by the same angle that gives the thrust its heading below.
    burst.rotation.x = angle;
    burst.scale = {0.3f * scale, 0.3f * scale, 0.3f * scale};
    burst.set_first(2 * scale);
    (void)SpawnLightningBurst(burst, true);
    SpawnHitThrust3Rings(position, {std::sin(angle), 0, std::cos(angle)}, scale);
}

} // namespace efEffect
