/*
 * Checks effect meshes at three levels: the geometry and vertex colours that C3DModel builds, the
 * CEffectModel that animates and draws such a mesh from the effect table, and mesh files loaded
 * into a CEffectMesh. Geometry is compared by vertex index, so the tests depend on the ring by
 * ring vertex order. Drawing is judged by single pixels of the 64 x 64 view.
 */
#include "device/d3d/guards.h"
#include "device/model/mesh.h"
#include "device/model/model.h"
#include "device/model/object.h"
#include "device/support/x_models.h"
#include "effect/billboard.h"
#include "effect/model.h"
#include "effect/support/effect_fixtures.h"
#include "effect/vertex_mgr.h"
#include "field/map/field_map.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

// Distance from the y axis, which is the axis the cylinders are built around.
float radius_of(const effect_mesh_vertex_t& vertex) {
    return std::hypot(vertex.position.x, vertex.position.z);
}

class EffectModels : public effect_view_fixture_t {};

TEST_F(EffectModels, ACylinderHasItsNamedRadii) {
    C3DModel model;
    ASSERT_TRUE(model.BuildCylinder(16, {.top = 1, .bottom = 2}));
    // Each of the 2 rings has 16 + 1 vertices, since the first column is repeated to close the
    // texture. The 16 sides take two triangles each: 16 x 6 = 96 indices.
    EXPECT_EQ(model.VertexCount(), 34u);
    EXPECT_EQ(model.IndexCount(), 96u);
    const auto vertices = model.Vertices();
    // The top ring comes first, at 0 to 16, and the bottom ring follows at 17 to 33.
    for (int s = 0; s <= 16; ++s) {
        EXPECT_FLOAT_EQ(vertices[s].position.y, 1);
        EXPECT_NEAR(radius_of(vertices[s]), 1, 1e-5f);
        EXPECT_FLOAT_EQ(vertices[17 + s].position.y, 0);
        EXPECT_NEAR(radius_of(vertices[17 + s]), 2, 1e-5f);
    }
    // The last column closes the ring with u = 1.
    EXPECT_NEAR(vertices[16].position.x, vertices[0].position.x, 1e-5f);
    EXPECT_FLOAT_EQ(vertices[16].u, 1);
}

TEST_F(EffectModels, ColourRampsRunAlongTheRings) {
    C3DModel model;
    ASSERT_TRUE(model.BuildSphereBand(4, 4, -math::pi / 4, math::pi / 4));
    ASSERT_TRUE(model.SetColorRamp({1, 1, 1, 1}, {1, 1, 1, 0}, EaseLinear));
    const auto vertices = model.Vertices();
    // Ring r of 0 to 4 gets 255 x (1 - r / 4), rounded: 191.25 gives 191 and 127.5 gives 128. With
    // 4 segments a ring is 5 vertices long, hence the stride of 5 below.
    const std::uint32_t alphas[] = {255, 191, 128, 64, 0};
    for (int ring = 0; ring <= 4; ++ring) {
        EXPECT_EQ(vertices[ring * 5 + 2].diffuse >> 24, alphas[ring]) << ring;
    }
    // The check below reads through the vertices taken before this ramp, so it relies on
    // Vertices() giving a view and not a copy. Ring 2 of 4 lies halfway from 0 to 200.
    ASSERT_TRUE(model.SetAlphaRamp(0, 200, EaseLinear));
    EXPECT_EQ(vertices[2 * 5].diffuse >> 24, 100u);
}

TEST_F(EffectModels, AMeshThatCannotBeIndexedIsNotMade) {
    C3DModel model;
    ASSERT_TRUE(model.BuildCylinder(8, {}));
    // Two cases have no area. The others need 301 x 301 = 90601 and 65536 x 2 = 131072 vertices,
    // more than the 65536 a 16-bit index can tell apart.
    for (const auto& [segments, rings] : {std::pair{0u, 4u}, {4u, 0u}, {300u, 300u}, {65535u, 1u}}) {
        EXPECT_FALSE(model.BuildSphereBand(segments, rings, 0, 1)) << segments << " " << rings;
    }
    EXPECT_FALSE(model.BuildCylinder(0, {}));
    // What was built stays.
    EXPECT_EQ(model.VertexCount(), 18u);
    C3DModel empty;
    EXPECT_FALSE(empty.SetColorRamp({}, {}, EaseLinear));
    EXPECT_FALSE(empty.Draw());
}

// An end function that answers true keeps its effect alive past its lifetime; the argument is the
// effect's endArgument.
bool hold(CEffectModel&, std::int32_t argument) {
    return argument == 1;
}

TEST_F(EffectModels, AnEndFunctionCanKeepAMeshEffect) {
    const CEffect::handle_t plain = (new CEffectModel({}, 2, 0.5))->Handle();
    auto* held = new CEffectModel({}, 2, 0.5);
    held->endFunction = hold;
    held->endArgument = 1;
    // The vector acts as a speed: 2 units per second for 0.25 s moves the mesh by 0.5.
    held->animPos.set(TrackLinearMove<math::vec3_t>, EaseLinear, {2, 0, 0});
    const CEffect::handle_t kept = held->Handle();
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.25);
    EXPECT_FLOAT_EQ(held->pos.x, 0.5f);
    CEffect::UpdateAll(0.5);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(kept);
    // The lifetime of 0.5 s has passed at 0.75 s. The kept effect stays where its last update
    // within that time left it.
    EXPECT_FLOAT_EQ(held->pos.x, 0.5f);
}

TEST_F(EffectModels, AlphaTracksFadeBothEnds) {
    auto* effect = new CEffectModel({.colorA = 0xffffffff, .colorB = 0x80ffffff}, 2, 1);
    ASSERT_TRUE(effect->model.BuildCylinder(8, {}));
    effect->animAlpha.set(TrackLerp<float>, EaseLinear, 0.0f);
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.5);
    // Halfway to 0 the alphas are 255 / 2, cut to 127, and 128 / 2 = 64. colorA goes to the top
    // ring and colorB to the bottom one, whose first vertex is 9 with 8 segments.
    EXPECT_EQ(effect->colorA >> 24, 127u);
    EXPECT_EQ(effect->colorB >> 24, 64u);
    EXPECT_EQ(effect->model.Vertices()[0].diffuse >> 24, 127u);
    EXPECT_EQ(effect->model.Vertices()[9].diffuse >> 24, 64u);
}

TEST_F(EffectModels, AMeshEffectIsDrawnWhereItStands) {
    auto* effect = new CEffectModel({.pos = {0, -2, 0}, .scale = {3, 4, 3}}, 2, 10);
    ASSERT_TRUE(effect->model.BuildCylinder(16, {}));
    update_and_draw(2);
    keep_screenshot("cylinder");
    // A cylinder 4 units high and 6 across, its axis 10 units away: 6.4 pixels up and 9.6 across from the centre.
    EXPECT_NE(pixel(32, 32) & 0xffffff, 0u);
    EXPECT_NE(pixel(32, 28) & 0xffffff, 0u);
    EXPECT_NE(pixel(25, 32) & 0xffffff, 0u);
    // The near wall is only 7 units from the eye and reaches 2 / 7 x 32, about 9 pixels up. Row 18
    // is 14 pixels up and therefore stays black.
    EXPECT_EQ(pixel(32, 18), 0xff000000u);
    EXPECT_EQ(pixel(8, 32), 0xff000000u);
}

TEST_F(EffectModels, AMeshLeavesTheDepthBufferToTheScene) {
    // The scene's 3D state scope has depth writes on.
    const velmora::graphic::scope_3d_t scene;
    auto* ring =
        new CEffectModel({.pos = {0, -2, -4}, .scale = {3, 4, 3}, .colorA = 0x40ff0000, .colorB = 0x40ff0000}, 2, 10);
    ASSERT_TRUE(ring->model.BuildCylinder(16, {}));
    // A glow behind the see-through ring, drawn after it.
    CVertexMgr::Register(new CBillboard(ParticleParam::Init({0, 0, 4}, {8, 8}, 0xff00ff00), 2, 10));
    update_and_draw(2);
    // Had the ring written depth, the glow 8 units behind it would fail the depth test and red
    // would show here. Pure green means that the opaque glow covered it.
    EXPECT_EQ(pixel(32, 32), 0xff00ff00u);
}

TEST_F(EffectModels, ShatteringMakesATriangleAFace) {
    C3DModel model;
    ASSERT_TRUE(model.BuildCylinder(16, {}));
    // The pieces go to the billboard batcher of group 3, one for each triangle: 96 indices / 3 =
    // 32.
    ASSERT_TRUE(model.Shatter(u"shard", 3, nullptr, nullptr, 1, 1));
    ASSERT_NE(CVertexMgr::Find(3), nullptr);
    EXPECT_EQ(CVertexMgr::Find(3)->BillboardCount(), 32u);
}

} // namespace
} // namespace test

namespace test {
namespace {

class EffectMeshes : public effect_view_fixture_t {
protected:
    // The holder must have a loaded model. The pointers refer to meshes inside that model and are
    // good only as long as it lives.
    static std::vector<D3DMesh*> meshes(const CEffectMesh& holder) {
        std::vector<D3DMesh*> out;
        (void)holder.model->model()->object()->ForEachMesh([&](D3DFrame&, D3DMesh& mesh) {
            out.push_back(&mesh);
            return true;
        });
        return out;
    }
};

TEST_F(EffectMeshes, LoadOnceAndShare) {
    write_model("square.x", x_square());
    CEffectMesh first;
    CEffectMesh second;
    CEffectMesh own;
    ASSERT_TRUE(LoadEffectMesh(first, u"square", FILE_KIND::mesh, false));
    ASSERT_TRUE(LoadEffectMesh(second, u"square", FILE_KIND::mesh, false));
    // The last argument asks for a private copy, so changes to it do not reach the holders that
    // share the other model.
    ASSERT_TRUE(LoadEffectMesh(own, u"square", FILE_KIND::mesh, true));
    EXPECT_EQ(first.model, second.model);
    EXPECT_NE(first.model, own.model);
    EXPECT_FLOAT_EQ(first.box.min.y, -1);
    EXPECT_FLOAT_EQ(first.box.max.y, 1);
    // A failed load empties the holder and does not leave the earlier model in it.
    EXPECT_FALSE(LoadEffectMesh(first, u"missing", FILE_KIND::mesh, false));
    EXPECT_EQ(first.model, nullptr);
}

TEST_F(EffectMeshes, FadeEvenlyOrFromBottomToTop) {
    write_model("square.x", x_square());
    CEffectMesh holder;
    ASSERT_TRUE(LoadEffectMesh(holder, u"square", FILE_KIND::mesh, false));
    holder.SetAlpha(0.5f);
    ASSERT_EQ(meshes(holder).size(), 1u);
    // The list is a temporary, but the reference is to the mesh in the model and outlives it.
    D3DMesh& mesh = *meshes(holder).front();
    EXPECT_EQ(mesh.alpha(), 127);
    // Runs from 0 at the bottom of the box to 1 at the top. The square's vertices lie on those two
    // edges, so they get 0 or 255 and nothing between.
    holder.SetAlphaGradient(0, 1);
    const auto& vertices = mesh.edit_source().vertices;
    for (const auto& vertex : vertices) {
        EXPECT_EQ(vertex.color >> 24, vertex.position.y > 0 ? 255u : 0u) << vertex.position.y;
    }
}

} // namespace
} // namespace test
