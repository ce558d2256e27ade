#pragma once

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <cstdint>
#include <memory>
#include <numbers>
#include <string_view>

// What the blow, thrust, drain, upper, storm, sword and knife effects build their pieces with.

namespace efEffect::blow {

inline constexpr float pi = std::numbers::pi_v<float>;
inline constexpr float two_pi = 2 * pi;
/// The group of the quads and meshes these effects make.
inline constexpr std::int32_t particle_group = 5;

/// Uniform in [0, 1).
[[nodiscard]] inline float unit() {
    return velmora::random_range(0, 1);
}
/// Uniform in [0, 1) short of 1 by a float step, for angles.
[[nodiscard]] inline float angle_unit() {
    return velmora::random_range(0, 0.9999999f);
}
/// A raw 32-bit draw, used modulo a count.
[[nodiscard]] inline std::uint32_t raw() {
    return velmora::xorshift128_next();
}

[[nodiscard]] constexpr std::uint32_t alpha_of(std::uint32_t colour) {
    return colour >> 24;
}

/// A registered, textured screen-facing quad; null when the batcher refused it.
[[nodiscard]] inline CBillboard* quad(std::u16string_view texture, double lifetime, const math::vec3_t& position,
                                      math::vec2_t size, std::uint32_t colour, std::int32_t group = particle_group,
                                      math::vec4_t uv = {0, 0, 1, 1}, float rotation = 0) {
    return CVertexMgr::RegisterTextured(
        texture, new CBillboard(ParticleParam::Init(position, size, colour, uv, rotation), group, lifetime));
}

/// A registered, textured world quad, flat on the ground unless turned afterwards; null when refused.
[[nodiscard]] inline CPrimitive* world_quad(std::u16string_view texture, double lifetime, const math::vec3_t& position,
                                            math::vec2_t size, std::uint32_t colour,
                                            std::int32_t group = particle_group, math::vec4_t uv = {0, 0, 1, 1},
                                            float rotation = 0) {
    return static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        texture, new CPrimitive(ParticleParam::Init(position, size, colour, uv, rotation), group, lifetime)));
}

/// The anchor inside a quad, from the start.
inline void set_pivot(CBillboard& made, math::vec2_t pivot) {
    made.initial.pivot = pivot;
    made.current.pivot = pivot;
}

/// A mesh in the table with its cylinder built and its texture loaded; null (and nothing left over) when the
/// cylinder cannot be made.
[[nodiscard]] inline CEffectModel* cylinder(const ModelParam& param, double lifetime, std::uint32_t segments,
                                            C3DModel::radii_t radii, std::u16string_view texture,
                                            std::int32_t group = particle_group) {
    auto mesh = std::make_unique<CEffectModel>(param, group, lifetime);
    if (!mesh->model.BuildCylinder(segments, radii)) {
        return nullptr;
    }
    LoadEffectTexture(mesh->texture, texture);
    return mesh.release();
}

/// The inner and outer alpha that the alpha track scales.
inline void ring_alphas(CEffectModel& mesh, std::uint32_t inner, std::uint32_t outer) {
    mesh.initial.colorA = gfx::with_alpha(mesh.initial.colorA, inner);
    mesh.initial.colorB = gfx::with_alpha(mesh.initial.colorB, outer);
}

} // namespace efEffect::blow
