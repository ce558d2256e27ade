/*
 * Composes ground blows from effects built elsewhere, adding placement, colour, scale and sound.
 * The public functions share three small helpers for sounds, rocks and petals, and keep no state
 * between calls. Nothing is handed back, so a caller cannot steer or stop a blow through these
 * functions once it is spawned. Delays within a blow come from a part's starting age, not from a
 * timer here.
 */
#include "effect/classes/ground_blows.h"

#include "effect/billboard.h"
#include "effect/classes/combo_burst.h"
#include "effect/classes/crush.h"
#include "effect/classes/knife_slashes.h"
#include "effect/classes/particles.h"
#include "effect/classes/petals.h"
#include "effect/classes/rotating_blow.h"
#include "effect/classes/spinning_hits.h"
#include "effect/sound.h"

namespace efEffect {
namespace {

constexpr std::int32_t group = 5;

void play(std::initializer_list<const char*> sounds) {
    for (const char* sound : sounds) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void crush(const math::vec3_t& position, float s) {
    auto* rock = new CCrush(position, {s, s, s});
    (void)rock->LoadModel();
}

void petals(const math::vec3_t& position, float spread) {
    new CSakura(u"sakura", position, 0.3f, 0xF0FFC8DC, spread, 60, position.y, group, false, 1.5, 0);
}

} // namespace

void SpawnRingedCrush(const math::vec3_t& position, float scale, bool roar) {
    const float s = scale;
    for (int i = 0; i < 2; ++i) {
        if (CPrimitive* ring = SpawnGroundRingGrow(position, 0.6, s, 4 * s, 0x96B4A078, group)) {
            // A negative age postpones the ring: i = 0 starts at once, i = 1 starts at -0.15 and
            // so runs 0.15 s behind it. The spawn can yield null, hence the test before the write.
            ring->age = -0.15 * i;
        }
    }
    (void)SpawnBillboard(u"circle_18", 0.3, position + math::vec3_t{0, 0.5f * s, 0}, 2 * s, 0x64FFFFFF, group);
    if (roar) {
        play({"ef077"});
    }
    play({"ef073", "ef810", "ef803", "ef806"});
    crush(position, s);
}

void SpawnCrushBurst(const math::vec3_t& position, float scale) {
    SpawnBallBurst2(position, false, 0.4f * scale, 0.8f * scale, 0, 0.3, 0);
    for (int i = 0; i < 2; ++i) {
        if (CPrimitive* ring = SpawnGroundRingGrow(position, 0.6, scale, 4 * scale, 0x96B4A078, group)) {
            ring->age = -0.15 * i;
        }
    }
    crush(position, scale);
}

void SpawnRotateHitBurst(const math::vec3_t& position, float scale) {
    SpawnBallBurst2(position, false, scale, 3 * scale, 0, 0.3, 0);
    new CRotateHit(position, 0xC86464C8, 0.3, 1.2f * scale);
    play({"ef060", "ef061", "ef073", "ef810"});
}

void SpawnRotateHitPlain(const math::vec3_t& position, float scale) {
    new CRotateHit(position, 0xC8C83232, 0.3, scale);
    play({"ef810", "ef061"});
}

void SpawnPetalRotateBlow(const math::vec3_t& position) {
    constexpr float scale = 3;
    SpawnRotateBlow(position, scale);
    // The petals start one unit above the blow and get a spread of 2 * 3 = 6.
    petals(position + math::vec3_t{0, 1, 0}, 2 * scale);
}

void SpawnRedKnifeFlurry(const math::vec3_t& position) {
    SpawnKnifeSkill(position, 12, 16, false, 0xA0C83232, 0.03);
}

void SpawnPetalKnifeFlurry(const math::vec3_t& position) {
    SpawnKnifeSkill(position, 8, 16, false, 0xA0FF96C8, 0.03);
    petals(position + math::vec3_t{0, 1, 0}, 4);
}

} // namespace efEffect
