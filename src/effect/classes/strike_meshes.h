#pragma once

#include "effect/color.h"
#include "effect/easing.h"
#include "effect/model.h"

#include <cstdint>
#include <string_view>

class CBillboard;
class CPrimitive;
struct ParticleParam;

// What the strike effects share in building their mesh bands and quads.

namespace efEffect {

/// Gives the mesh's first and last ring these alpha bytes, which the model's alpha track then scales.
void SetModelAlphas(CEffectModel& model, std::int32_t inner, std::int32_t outer);

/// A cylinder band in group 5, entered into the table; once its mesh is built it is coloured from the first to the
/// last ring and textured. A band whose mesh could not be built (`model.IsBuilt()` false) draws nothing and runs out.
CEffectModel* MakeBand(const ModelParam& param, double lifetime, std::uint32_t segments, C3DModel::radii_t radii,
                       std::u16string_view texture, std::int32_t group = 5);

/// A flat, depth-tested quad registered in its group with its texture; null when the batcher refused it.
CPrimitive* RegisterQuad(const ParticleParam& param, std::int32_t group, double lifetime, std::u16string_view texture);
/// A screen-facing billboard registered in its group with its texture; null when the batcher refused it.
CBillboard* RegisterBillboard(const ParticleParam& param, std::int32_t group, double lifetime,
                              std::u16string_view texture);

/// A uniform draw in [0, 1) from the game's engine.
[[nodiscard]] float UnitDraw();

} // namespace efEffect
