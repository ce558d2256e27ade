/*
 * Builds compound bursts by layering sprites, rings and sounds over a CFireStorm and a medium
 * burning bottle. The ringed storm is the base of the autumn one, and the maple shower serves both
 * the autumn storm and the petal burst. Nothing is kept here: storms and showers are made with new
 * and the pointer is dropped, so their lifetime belongs to the effect system.
 */
#include "effect/classes/fire_storm_bursts.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/particles.h"
#include "effect/classes/petals.h"
#include "effect/easing.h"
#include "effect/sound.h"

#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t group = 5;
constexpr std::int32_t sparks = 16;
constexpr std::int32_t leaves_per_shower = 40;

float unit_draw() {
    return velmora::random_range(0, 1);
}

void storm_sounds() {
    for (const char* sound : {"ef048", "ef075"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

} // namespace

void SpawnBottleFireStorm(const math::vec3_t& position) {
    // At 1.6 the column is 9.6 wide and 19.2 high by the proportions of CFireStorm.
    new CFireStorm(position, false, 1.6f);
    SpawnMolotovMedium(position, 1);
}

void SpawnRingedFireStorm(const math::vec3_t& position, float size) {
    (void)SpawnMeshRing2(position + math::vec3_t{0, 0.1f, 0}, 0xC8C86432, 2 * size, 0x00C83232, 1, 0.5);
    (void)SpawnBillboard(u"shine_00", 0.4, position + math::vec3_t{0, 0.5f * size, 0}, size, 0x96C86432, group);
    storm_sounds();
    new CFireStorm(position, false, 0.3f * size);
    SpawnMolotovMedium(position, 0.2f * size);
}

void SpawnAutumnFireStorm(const math::vec3_t& position) {
    constexpr float size = 6;
    SpawnRingedFireStorm(position, size);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns put the showers on +x, +z, -x and -z, 1.8 from the centre at size 6,
        // starting at 0, 0.1, 0.2 and 0.3 s.
        const float a = 0.5f * pi * static_cast<float>(i);
        SpawnMapleShower(position + math::vec3_t{std::cos(a), 0, std::sin(a)} * (0.3f * size), 0.6f * size, 0.1 * i);
    }
    (void)SpawnPrimitive(u"circle_11", 0.6, position, 1.5f * size, 0x64C86432, nullptr);
}

void SpawnMapleShower(const math::vec3_t& position, float spread, double delay) {
    new CSakura(u"maple", position, 0.4f, 0xF0FFFFFF, spread, leaves_per_shower, position.y, group, false, 1.5, delay);
}

void SpawnSakuraBurst(const math::vec3_t& position, float size) {
    // A size of 5 gives s = 1, the unit for the glow, flash, sparks and bottle; reach and the
    // ground rings use size itself.
    const float s = size / 5;
    (void)SpawnBillboard(u"shine_00", 0.4, position, 2 * s, 0xC8FFC8DC, group);
    if (CBillboard* flash = SpawnBillboard(u"hit2", 0.2, position, 3 * s, 0xC8FFFFFF, group)) {
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {5 * s, 5 * s});
    }
    for (std::int32_t i = 0; i < sparks; ++i) {
        const float a = 2 * pi * unit_draw();
        // Reach lies between half and all of size, 2.5 to 5 for size 5. The climb is 0.3 of the
        // same reach, so the sparks rise at one slope.
        const float reach = size * (0.5f + 0.5f * unit_draw());
        if (CBillboard* spark = SpawnBillboard(u"ball_03", 0.5, position, 0.3f * s, 0xC8FF96C8, group)) {
            spark->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt,
                               position + math::vec3_t{std::cos(a) * reach, 0.3f * reach, std::sin(a) * reach});
            spark->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.5f);
        }
    }
    (void)SpawnPrimitiveFlat(u"circle_11", 0.5, position, size, 0x96FF96C8, group);
    (void)SpawnPrimitiveFlat(u"circle_30", 0.6, position, 1.4f * size, 0x64FFFFFF, group);
    storm_sounds();
    new CFireStorm(position, false, size / 7);
    // The medium bottle: its roar is the third of the burst's bottle sounds.
    SpawnMolotovMedium(position, s);
    SpawnMapleShower(position, size, 0);
}

} // namespace efEffect
