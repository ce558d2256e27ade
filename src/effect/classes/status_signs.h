#pragma once

#include "platform/math/vector.h"

#include <cstdint>

// Signs over a unit that a status has taken hold of or let go: hearts of a charm, a web that
// binds, a sealing circle, and the status clouds with the flashes, rings and smoke that come with them.

namespace efEffect {

/// Two rings that widen fast, "circle_11" to twice the scale and "circle_02" to three times, 0.1 s apart.
void SpawnRingFlash(const math::vec3_t& position, float scale);

/// A charm: a pink "ball_03" glow and a "shine_00" flash over the unit, and eight "heart_01" hearts that rise and
/// drift apart.
void SpawnHeartBurst(const math::vec3_t& position, float scale);
/// A bind: a "s_spiderweb" web flung over the unit that opens fast to twice the scale and holds, and one spread on
/// the floor; "ef044" and "ef048".
void SpawnBindingWeb(const math::vec3_t& position, float scale);
/// A seal: "magic_01" and "magic_02" circles on the floor that turn opposite ways while they open to twice the
/// scale; "ef096b" and "ef098".
void SpawnMagicBurst(const math::vec3_t& position, float scale);

/// A violet downer of three waves with a "cross_01" flash over the unit.
void SpawnMarkedDowner(const math::vec3_t& position, float scale);
/// A green cure with a "ball_02" glow spread on the floor and a "ball_03" flash.
void SpawnGlowingCure(const math::vec3_t& position, float scale);
/// A purple poison cloud under a "ball_02" flash; "ef098", "ef072" and "ef807z".
void SpawnFlashingPoison(const math::vec3_t& position, float scale);
/// The flashing poison with a ring of purple smoke rolling out from under it.
void SpawnSmokyPoison(const math::vec3_t& position, float scale);

/// A creeping poison: eighteen "smoke_00" puffs that wind in from `radius` round the point through `turn` radians in
/// `delay` s, where a poison cloud then wells up; "sb022" and "sb023".
void SpawnPoisonSwirl(const math::vec3_t& position, float size, float radius, float turn, double delay);
/// A poisoned blow: "hit1" and "hit2" flashes, a "ball_03" glow, a "ball_02" glow on the floor, a poison cloud and a
/// ring of purple smoke; "sb020", "sb023", "ef098", "ef072" and "ef807z".
void SpawnPoisonedBlow(const math::vec3_t& position, float scale);
/// `count` "bubble_00" bubbles (four cells of a 2 x 2 sheet: they swell and burst) that rise from random points
/// round the unit, over a ring of smoke in `colour`; "ef072" and "ef807z".
void SpawnBubbleCloud(const math::vec3_t& position, float scale, std::uint32_t colour, std::int32_t count);

/// Six "fuda" charms thrown up round the point that turn as they fly and meet over it `delay` + 0.5 s after they
/// were thrown, a glow in the colours of element kind `kind` under them; `flash` ends each in a "cross_01" flash.
/// Returns when they meet, in seconds from now.
double SpawnFudaBurst(const math::vec3_t& position, float scale, std::int32_t kind, bool flash, double delay);
/// A rune circle in `colour`: a "circle_17" circle that opens on the floor and turns, and three more that rise
/// from it one after another; `ringed` adds a "circle_11" ring widening at the unit's middle.
void SpawnRuneCircle(const math::vec3_t& position, float scale, std::uint32_t colour, bool ringed);
/// A hit of rings: "circle_11", "circle_02", "circle_04" and "circle_30" widening one after another, a "ball_02"
/// glow and a "hit2" flash.
void SpawnWideningRings(const math::vec3_t& position, float scale);
/// Eight "cross_00" and "cross_01" sparkles that fly out leaving after-images, over a "circle_11" ring and a
/// "circle_01" ring on the floor; "ef906" and "se070".
void SpawnSparkleRing(const math::vec3_t& position, float scale);

/// A great cure: a white cure with a "wind_00" swirl opening on the floor and a "ball_03" flash over the unit.
void SpawnGreatCure(const math::vec3_t& position, float scale);

} // namespace efEffect
