/*
 * Creates cylinder mesh effects and sets the alpha and colour of their rings, with two helpers
 * that replace or scale the alpha byte of a packed colour.
 */
#include "effect/classes/cylinder_meshes.h"

#include "effect/color.h"
#include "effect/textures.h"

#include <algorithm>
#include <cmath>

namespace efEffect {

CEffectModel* NewCylinder(const ModelParam& param, std::int32_t group, double lifetime, std::uint32_t segments,
                          C3DModel::radii_t radii, std::u16string_view texture) {
    // The table owns it from its construction on.
    auto* mesh = new CEffectModel(param, group, lifetime);
    // The texture is loaded only for a built cylinder, and the mesh is returned either way, so the
    // result alone does not show success.
    if (mesh->model.BuildCylinder(segments, radii)) {
        (void)LoadEffectTexture(mesh->texture, texture);
    }
    return mesh;
}

void SetRingAlphas(CEffectModel& mesh, std::int32_t first, std::int32_t last) {
    const auto byte = [](std::int32_t alpha) { return static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24; };
    // The starting colours, the current colours and the model's own ramp are set together so that
    // they agree; RGB is kept.
    mesh.initial.colorA = (mesh.initial.colorA & 0x00FFFFFFu) | byte(first);
    mesh.initial.colorB = (mesh.initial.colorB & 0x00FFFFFFu) | byte(last);
    mesh.colorA = (mesh.colorA & 0x00FFFFFFu) | byte(first);
    mesh.colorB = (mesh.colorB & 0x00FFFFFFu) | byte(last);
    (void)mesh.model.SetAlphaRamp(first, last, EaseLinear);
}

void SetRingColorRamp(CEffectModel& mesh, std::uint32_t first_rgb, std::uint32_t last_rgb) {
    (void)mesh.model.SetColorRamp(FloatsFromColor(first_rgb & 0x00FFFFFFu), FloatsFromColor(last_rgb & 0x00FFFFFFu),
                                  EaseLinear);
}

std::uint32_t WithAlphaFraction(std::uint32_t colour, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0);
    // Adding 0.5 before the cast rounds: 0.5 gives 128.
    const auto byte = static_cast<std::uint32_t>(a * 255 + 0.5);
    return (colour & 0x00FFFFFFu) | (byte << 24);
}

std::uint32_t ScaleAlpha(std::uint32_t colour, double factor) {
    // Alpha 128 at factor 0.5 becomes 64; a product above 255 is clamped to 255.
    return WithAlphaFraction(colour, factor * static_cast<double>(colour >> 24) / 255);
}

} // namespace efEffect
