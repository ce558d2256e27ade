#pragma once

#include "platform/math/vector.h"

#include <cstdint>

class CEffect;

// Ordinary hits made of ready pieces: flashes, ball bursts, glows and rings, or a combo burst in an element colour.

namespace efEffect {

/// The ring and spark colours of a combo burst for an element kind (1 to 7; any other kind is grey).
struct element_combo_colours_t {
    std::uint32_t ring;
    std::uint32_t spark;
    friend bool operator==(const element_combo_colours_t&, const element_combo_colours_t&) = default;
};
[[nodiscard]] element_combo_colours_t ElementComboColours(std::int32_t kind);

/// A combo burst in the colours of the element kind, built as a stage effect. Null while combo bursts cannot be
/// made here.
CEffect* SpawnElementCombo(const math::vec3_t& position, std::int32_t kind, float scale);
/// A blue flash, four balls and one ring.
void SpawnBurstA(const math::vec3_t& position, float scale, float rotation);
/// A blue combo hit and two rings.
void SpawnHitComboRings(const math::vec3_t& position, float scale, float rotation);
/// An orange flash, eight balls and one ring.
void SpawnBurstAOrange(const math::vec3_t& position, float scale, float rotation);
/// An orange combo hit and two rings.
void SpawnHitCombo2Rings(const math::vec3_t& position, float scale, float rotation);
/// Sparks, two glows and one ring.
void SpawnBurstB(const math::vec3_t& position, float scale);

} // namespace efEffect
