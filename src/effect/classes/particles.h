#pragma once

#include "platform/math/vector.h"

#include <cstdint>
#include <string_view>

class CBillboard;
class CPrimitive;
class CEffectModel;

// The one-particle spawn functions that nearly every effect class calls. Each registers what it makes, loads its
// texture by name and gives it the standard pair of animations: its size grows from nothing to `size`, and its
// opacity holds until 70 % of the lifetime, then fades out. What comes back belongs to the engine; a caller may still
// change it (most often a negative `age`, a start delay). Null when the engine did not take it.

namespace efEffect {

/// A screen-facing billboard without depth test, growing by a square root.
CBillboard* SpawnBillboard(std::u16string_view texture, double lifetime, const math::vec3_t& position, float size,
                           std::uint32_t colour, std::int32_t group);
/// The same growing fast at first (a fourth root).
CBillboard* SpawnBillboardGrow(std::u16string_view texture, double lifetime, const math::vec3_t& position, float size,
                               std::uint32_t colour, std::int32_t group);
/// A depth-tested world quad in group 5: flat on the ground without a normal, else turned onto it.
CPrimitive* SpawnPrimitive(std::u16string_view texture, double lifetime, const math::vec3_t& position, float size,
                           std::uint32_t colour, const math::vec3_t* normal);
/// A depth-tested world quad flat on the ground, growing fast at first.
CPrimitive* SpawnPrimitiveFlat(std::u16string_view texture, double lifetime, const math::vec3_t& position, float size,
                               std::uint32_t colour, std::int32_t group);

/// A shock-wave ring facing the viewer, without depth test: an annulus from half `size` to `size` that widens from
/// nothing, "effect06" repeated 8 times around and `across_repeat` times across, coloured from the inner to the
/// outer edge.
CEffectModel* SpawnMeshRing(const math::vec3_t& position, std::uint32_t inner_colour, float size,
                            std::uint32_t outer_colour, float across_repeat, double lifetime);
/// The same ring lying flat in the world, depth-tested.
CEffectModel* SpawnMeshRing2(const math::vec3_t& position, std::uint32_t inner_colour, float size,
                             std::uint32_t outer_colour, float across_repeat, double lifetime);

} // namespace efEffect
