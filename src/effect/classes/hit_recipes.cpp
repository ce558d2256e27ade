/*
 * Builds whole hits by calling finished effect functions one after another with fixed colours and
 * proportions, so a hit's look is changed through the numbers here. Colours are written with alpha
 * in the top byte. Only the elemental combo creates an effect object itself, and it does so with
 * the global CEffect::StageFlag raised around the construction.
 */
#include "effect/classes/hit_recipes.h"

#include "effect/classes/combo_burst.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/hit_sparks.h"
#include "effect/effect.h"

#include <array>

namespace efEffect {
namespace {

constexpr std::int32_t particle_group = 5;

} // namespace

element_combo_colours_t ElementComboColours(std::int32_t kind) {
    static constexpr std::array<element_combo_colours_t, 7> by_kind{{{0x64C85050, 0x78C83232},
                                                                     {0x646464C8, 0x783232C8},
                                                                     {0x5064FA14, 0x60145014},
                                                                     {0x64969632, 0x783C3C14},
                                                                     {0x78643296, 0x9028143C},
                                                                     {0x64C86432, 0x78502814},
                                                                     {0x646464C8, 0x783232C8}}};
    // Checked before the cast below, so 0, negative kinds and 8 or more take the grey pair and
    // never index the table.
    if (kind < 1 || kind > static_cast<std::int32_t>(by_kind.size())) {
        return {0x46A0A0A0, 0x54808080};
    }
    return by_kind[static_cast<std::size_t>(kind - 1)];
}

CEffect* SpawnElementCombo(const math::vec3_t& position, std::int32_t kind, float scale) {
    const element_combo_colours_t colours = ElementComboColours(kind);
    // The combo belongs to the stage. The flag is cleared afterwards rather than put back, as for every combo.
    CEffect::StageFlag = true;
    // The flag must be up while the constructor runs, so the object is created between the two
    // assignments.
    CEffect* made = new CCombo(position, colours.ring, colours.spark, true, particle_group, scale);
    CEffect::StageFlag = false;
    return made;
}

void SpawnBurstA(const math::vec3_t& position, float scale, float rotation) {
    SpawnFlashHit(position, 0x8C5A5AE6, scale, rotation, 0xC85A5AE6, 1.0f, true, 0);
    // The time factor 0.6 shortens the balls' life from 0.35 to 0.21 s.
    SpawnBallBurst(position, 0x8C6464C8, 0.15f, 0.8f * scale, 4, 0.6, 0);
    SpawnHitRings(position, 0xC85A5AE6, scale, 1, 1.0f, 0);
}

void SpawnHitComboRings(const math::vec3_t& position, float scale, float rotation) {
    SpawnHitCombo(position, scale, rotation);
    // The count applies to each of two ring textures, so 2 gives four ring billboards, the second
    // pair 0.05 s after the first.
    SpawnHitRings(position, 0xC85A5AE6, scale, 2, 1.0f, 0);
}

void SpawnBurstAOrange(const math::vec3_t& position, float scale, float rotation) {
    SpawnFlashHit(position, 0xA0C85032, scale, rotation, 0xDCC85032, 1.2f, true, 0);
    // Twice as many balls as in SpawnBurstA, thrown further for the same scale.
    SpawnBallBurst(position, 0x8CC86432, 0.15f, 1.1f * scale, 8, 0.6, 0);
    SpawnHitRings(position, 0xDCC85032, scale, 1, 1.0f, 0);
}

void SpawnHitCombo2Rings(const math::vec3_t& position, float scale, float rotation) {
    SpawnHitCombo2(position, scale, rotation, 0);
    SpawnHitRings(position, 0xDCC85032, scale, 2, 1.0f, 0);
}

void SpawnBurstB(const math::vec3_t& position, float scale) {
    // This call already lays two glows, and SpawnHitRings adds two more of the same sizes.
    SpawnSparkGlowHit(position, scale);
    SpawnHitRings(position, 0xF0C85032, scale, 1, 1.0f, 0);
}

} // namespace efEffect
