#pragma once

#include "effect/model.h"

#include <cstdint>
#include <string_view>

// The tube, cone and band meshes of the hit and burst effects: a CEffectModel in the table with a cylinder mesh.

namespace efEffect {

/// A new mesh effect, in the table, with its cylinder built and its texture loaded. When the cylinder cannot be built
/// the mesh is left bare (no texture), still in the table until its lifetime ends; `IsBuilt` on its model tells.
CEffectModel* NewCylinder(const ModelParam& param, std::int32_t group, double lifetime, std::uint32_t segments,
                          C3DModel::radii_t radii, std::u16string_view texture);

/// Sets the alpha of the first and the last ring, the values that the alpha track scales each frame.
void SetRingAlphas(CEffectModel& mesh, std::int32_t first, std::int32_t last);

/// Both ring colours from one colour to another along the rings, each given as bytes; alpha 0 at both ends.
void SetRingColorRamp(CEffectModel& mesh, std::uint32_t first_rgb, std::uint32_t last_rgb);

/// The RGB of `colour` under an alpha of `alpha` in 0..1 (clamped), rounded to the nearest byte.
[[nodiscard]] std::uint32_t WithAlphaFraction(std::uint32_t colour, double alpha);

/// The alpha of `colour` scaled by `factor`, its RGB kept.
[[nodiscard]] std::uint32_t ScaleAlpha(std::uint32_t colour, double factor);

} // namespace efEffect
