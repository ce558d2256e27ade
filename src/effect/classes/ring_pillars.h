#pragma once

#include "platform/math/vector.h"

#include <string_view>

// Pillars of light: stacked, slowly turning rings with glowing streaks rising inside. They keep nothing.

namespace efEffect {

/// Ten flat rings stacked into a column `height` high, built up from the bottom over 0.54 s.
void SpawnRingColumn(const math::vec3_t& position, std::u16string_view texture, float size, float height);
/// One thin streak rising inside a cylinder of the radius (a little beyond it at most), `delay` seconds late.
void SpawnRisingStreak(const math::vec3_t& position, float radius, float height, float size, double delay);
/// One pillar 9 units high with twenty streaks.
void SpawnRingPillar(const math::vec3_t& position, float scale);
/// Five thin pillars on a circle round a wide one, with thirty streaks.
void SpawnRingPillarCircle(const math::vec3_t& position, float scale);

} // namespace efEffect
