/*
 * Holds the shared recipe behind the one-particle spawn functions. Billboards and primitives go
 * through finish, which registers first and sets up only what was accepted; the mesh rings go
 * through mesh_ring, which has to build its geometry before anything else. The public functions
 * differ only in the type, growth curve, group, depth test and orientation they pass on.
 */
#include "effect/classes/particles.h"

#include "effect/billboard.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <memory>

namespace efEffect {
namespace {

constexpr float fade_from = 0.7f;
constexpr std::int32_t primitive_group = 5;
constexpr std::int32_t ring_group = 5;
constexpr std::uint32_t ring_segments = 32;
constexpr float ring_repeats_around = 8;

// The size starts at 0 because the size track grows from the initial value.
ParticleParam particle_at(const math::vec3_t& position, std::uint32_t colour) {
    return ParticleParam::Init(position, {0, 0}, colour);
}

// Steps 2 to 5 and 7 of every billboard and primitive.
template <class T>
T* finish(T* made, std::u16string_view texture, float size, ease_fn growth, bool depth_test) {
    // Registration comes first, and from here on only the returned pointer is used. After a null
    // the function leaves at once and does not touch the object it was given.
    auto* registered = static_cast<T*>(CVertexMgr::Register(made));
    if (registered == nullptr) {
        return nullptr;
    }
    LoadEffectTexture(registered->texture, texture);
    registered->animSize.set(TrackLerp<math::vec2_t>, growth, {size, size});
    registered->animAlpha.set(TrackFade, EaseLinear, 0.0f, fade_from);
    registered->depthTest = depth_test;
    return registered;
}

CBillboard* billboard(std::u16string_view texture, double lifetime, const math::vec3_t& position, float size,
                      std::uint32_t colour, std::int32_t group, ease_fn growth) {
    return finish(new CBillboard(particle_at(position, colour), group, lifetime), texture, size, growth, false);
}

// Makes the ring from a cylinder whose top has half the radius of its bottom. The height scale
// stays 0 from start to end, which flattens the wall into an annulus: a size of 4 ends with edges
// at 2 and 4.
CEffectModel* mesh_ring(const math::vec3_t& position, std::uint32_t inner_colour, float size,
                        std::uint32_t outer_colour, float across_repeat, double lifetime, bool facing) {
    ModelParam param;
    param.pos = position;
    param.scale = {0, 0, 0};
    param.colorA = inner_colour;
    param.colorB = outer_colour;
    param.uv = {0, 0, ring_repeats_around, across_repeat};
    auto ring = std::make_unique<CEffectModel>(param, ring_group, lifetime);
    // On failure the unique pointer destroys the ring and the caller gets null. On success release
    // gives up ownership at the end, so nothing here deletes it.
    if (!ring->model.BuildCylinder(ring_segments, {.top = 0.5f, .bottom = 1.0f})) {
        return nullptr;
    }
    LoadEffectTexture(ring->texture, u"effect06");
    ring->animScale.set(TrackLerp<math::vec3_t>, EaseSqrt, {size, 0, size});
    ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, fade_from);
    // Has to follow BuildCylinder, since the ramp is applied to the model that call builds.
    ring->model.SetColorRamp(FloatsFromColor(inner_colour), FloatsFromColor(outer_colour), EaseLinear);
    if (facing) {
        ring->faceCamera = true;
        ring->depthTest = false;
    }
    return ring.release();
}

} // namespace

CBillboard* SpawnBillboard(std::u16string_view texture, double lifetime, const math::vec3_t& position, float size,
                           std::uint32_t colour, std::int32_t group) {
    return billboard(texture, lifetime, position, size, colour, group, EaseSqrt);
}

CBillboard* SpawnBillboardGrow(std::u16string_view texture, double lifetime, const math::vec3_t& position, float size,
                               std::uint32_t colour, std::int32_t group) {
    // The fourth root opens faster than the square root: after a sixteenth of its life a particle
    // of size 2 measures 1.0 here and 0.5 in SpawnBillboard.
    return billboard(texture, lifetime, position, size, colour, group, EaseRoot4);
}

CPrimitive* SpawnPrimitive(std::u16string_view texture, double lifetime, const math::vec3_t& position, float size,
                           std::uint32_t colour, const math::vec3_t* normal) {
    CPrimitive* made =
        finish(new CPrimitive(particle_at(position, colour), primitive_group, lifetime), texture, size, EaseSqrt, true);
    // The normal is optional and is copied into the primitive, so the caller's vector need only
    // last for the call.
    if (made != nullptr && normal != nullptr) {
        made->normal = *normal;
        made->useNormal = true;
    }
    return made;
}

CPrimitive* SpawnPrimitiveFlat(std::u16string_view texture, double lifetime, const math::vec3_t& position, float size,
                               std::uint32_t colour, std::int32_t group) {
    return finish(new CPrimitive(particle_at(position, colour), group, lifetime), texture, size, EaseRoot4, true);
}

CEffectModel* SpawnMeshRing(const math::vec3_t& position, std::uint32_t inner_colour, float size,
                            std::uint32_t outer_colour, float across_repeat, double lifetime) {
    return mesh_ring(position, inner_colour, size, outer_colour, across_repeat, lifetime, true);
}

CEffectModel* SpawnMeshRing2(const math::vec3_t& position, std::uint32_t inner_colour, float size,
                             std::uint32_t outer_colour, float across_repeat, double lifetime) {
    return mesh_ring(position, inner_colour, size, outer_colour, across_repeat, lifetime, false);
}

} // namespace efEffect
