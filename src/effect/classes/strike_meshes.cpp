/*
 * Gives the strike effects one way to build textured cylinder bands, quads and billboards and to
 * set a band's alpha. MakeBand returns a band even when its mesh fails, so callers test
 * `model.IsBuilt()`, whereas the quad and billboard helpers need a null check.
 */
#include "effect/classes/strike_meshes.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

namespace efEffect {

// Writes the alphas to the initial colours first and copies those to the current ones, so both
// agree before any track runs. The mesh itself gets one flat alpha or a ramp.
void SetModelAlphas(CEffectModel& model, std::int32_t inner, std::int32_t outer) {
    model.initial.colorA = gfx::with_alpha(model.initial.colorA, static_cast<std::uint32_t>(inner));
    model.initial.colorB = gfx::with_alpha(model.initial.colorB, static_cast<std::uint32_t>(outer));
    model.colorA = model.initial.colorA;
    model.colorB = model.initial.colorB;
    if (inner == outer) {
        model.model.SetAlpha(inner);
    } else {
        model.model.SetAlphaRamp(inner, outer, EaseLinear);
    }
}

CEffectModel* MakeBand(const ModelParam& param, double lifetime, std::uint32_t segments, C3DModel::radii_t radii,
                       std::u16string_view texture, std::int32_t group) {
    auto* band = new CEffectModel(param, group, lifetime);
    if (!band->model.BuildCylinder(segments, radii)) {
        // Leaves before the colour ramp and texture, which are of use only to a built mesh.
        return band;
    }
    band->model.SetColorRamp(FloatsFromColor(param.colorA), FloatsFromColor(param.colorB), EaseLinear);
    (void)LoadEffectTexture(band->texture, texture);
    return band;
}

CPrimitive* RegisterQuad(const ParticleParam& param, std::int32_t group, double lifetime, std::u16string_view texture) {
    return static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(texture, new CPrimitive(param, group, lifetime)));
}

CBillboard* RegisterBillboard(const ParticleParam& param, std::int32_t group, double lifetime,
                              std::u16string_view texture) {
    return CVertexMgr::RegisterTextured(texture, new CBillboard(param, group, lifetime));
}

float UnitDraw() {
    return velmora::random_range(0, 1);
}

} // namespace efEffect
