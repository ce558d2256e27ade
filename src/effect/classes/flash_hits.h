#pragma once

#include "platform/math/vector.h"

#include <cstdint>

struct EffectParam;

// The second half of the hit vocabulary: flash hits, hit recipes built on them, blood splashes, crossed slashes
// turned to the camera, the element flash of the effect parameters and the element colour sets. Every particle is a
// billboard of group 5 without depth test that ends at its lifetime; a delay makes it appear that much later.

namespace efEffect {

/// A flash at `angle` that thins and lengthens, three light cores of colour B stretched by `stretch`, and with
/// `with_streaks` two speed streaks.
void SpawnFlashHit(const math::vec3_t& position, std::uint32_t colour_a, float size, float angle,
                   std::uint32_t colour_b, float stretch, bool with_streaks, double delay);
/// The three light cores of a flash hit in one colour.
void SpawnStarSparks(const math::vec3_t& position, std::uint32_t colour, float size, double delay);
/// Two "circle_11" rings 0.05 s apart, at half the colour's alpha.
void SpawnDoubleRing(const math::vec3_t& position, std::uint32_t colour, float size, double delay);

/// Hit recipes: a flash hit, a ball burst and for some a spark ring, in fixed colours.
void SpawnFlashBurst(const math::vec3_t& position, float size, float angle);
void SpawnHitCombo2(const math::vec3_t& position, float size, float angle, double delay);
void SpawnPinkFlashHit(const math::vec3_t& position, float size, float angle);
void SpawnBlueFlashBurst(const math::vec3_t& position, float size, float angle);
void SpawnHitCombo(const math::vec3_t& position, float size, float angle);

/// Twelve splashes from the "blood_00" sheet in group 2; the big one adds one at the centre.
void SpawnBloodSplash(const math::vec3_t& position, float size);
void SpawnBloodSplashBig(const math::vec3_t& position, float size);

/// Two "hit2" slashes at `angle` that widen as they shrink along their length.
void SpawnSlashPair(const math::vec3_t& position, float size, float angle, float width, double lifetime);
/// Three pairs of slashes across the view, twice, then balls, rings and glows at the point.
void SpawnCrossSlashHit(const math::vec3_t& position, float size, float angle);

/// A flash in the colours of an element: the angle in degrees is the first value (mirrored when the heading is
/// negative), the element kind the second.
void SpawnElementFlash(const EffectParam& param, double delay);
/// The same without delay, with "sb024".
void SpawnElementFlashSound(const EffectParam& param);

/// Four colours of a hit by element kind; a null place is skipped.
void ElementColorSetA(std::int32_t kind, std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d);
void ElementColorSetB(std::int32_t kind, std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d);
void ElementColorSetC(std::int32_t kind, std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d);

} // namespace efEffect
