/*
 * Writes small model files, loads them as objects without drawing them, and checks what the
 * loader, the frame tree, the materials and the geometry helpers make of them. Most object and
 * mesh tests call load and reach the first mesh through the root frame. The geometry tests need no
 * file: they build mesh data in memory or pass plain points and angles.
 */
#include "device/model/geometry.h"
#include "device/model/object.h"
#include "device/model/vertex_elements.h"
#include "device/support/x_models.h"
#include "foundation/support/log_capture.h"
#include "foundation/system/error_names.h"
#include "platform/support/near.h"
#include "platform/xfile/error.h"
#include "support/sandbox.h"

namespace {

using test::IsAt;
using test::x_material;
using test::x_square;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The result is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::shared_ptr<D3DObject> load(const std::string& body, std::string_view name = "thing.x") {
    std::shared_ptr<D3DObject> object;
    EXPECT_EQ(D3DObject::Create(test::write_model(name, body), object), S_OK);
    return object;
}

D3DMesh& first_mesh(const D3DObject& object) {
    return *object.root()->containers.at(0);
}

TEST(Object, IsFoundByNameWhileItLivesOldestFirst) {
    auto first = load(x_square(), "Crate.x");
    const auto second = load(x_square(), "Crate.x");
    const auto copy = second->Duplicate();
    // Names are compared without regard to case, and a rename does not change an object's place in
    // the order. The copy has taken over the name of its source.
    first->SetName(u"CRATE.x");
    EXPECT_THAT(D3DObject::FindByName(u"crate.X"), ElementsAre(first, second, copy));

    // The list of names does not keep an object alive: once the last pointer goes, the search no
    // longer finds it.
    first.reset();
    second->SetName(u"box");
    EXPECT_EQ(D3DObject::FindFirstByName(u"crate.x"), copy);
    EXPECT_EQ(D3DObject::FindFirstByName(u"Box"), second);

    // After the shutdown an object that is still held has no root and no longer answers to its
    // name, but updating and rendering it must do no harm.
    D3DObject_Shutdown();
    EXPECT_EQ(D3DObject::FindFirstByName(u"box"), nullptr);
    EXPECT_EQ(second->root(), nullptr);
    second->Update(1);
    EXPECT_EQ(second->Render(), S_OK);
}

TEST(Object, RefusesFilesThatPromiseMoreThanTheyHold) {
    const std::string bone = R"(SkinWeights { "Lost"; 0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; })";
    // The first three declare templates of their own shape under ids that the loader knows, so the
    // data parse well but hold too little: the first gives three numbers where nine are needed.
    const std::tuple<std::string, HRESULT, const char*> cases[] = {
        {"template Short { <DC2BED6E-02A4-41C5-98E9-A38269DE0459> Vector v; } Short { 1;2;3;; }" + x_square(),
         D3DXFERR_BADVALUE, "fewer than nine"},
        {"template Few { <46787183-A277-4CCB-B4FB-FA4ECA5676F6> STRING s; DWORD m; DWORD n; } Few { \"A\"; 0; -1; }" +
             x_square(),
         D3DXFERR_BADVALUE, "fewer events"},
        {"template Tiny { <DC475F64-B932-4F21-95D2-9254B8D0157D> WORD w; }" +
             x_square(x_material("", "1;1;1"), "Tiny { 2; }"),
         E_FAIL, "the material names have no count"},
        {x_square(x_material("", "1;1;1"), bone), E_FAIL, "a bone has no frame"},
        {"Frame {", D3DXFERR_PARSEERROR, "line 6"},
    };
    test::log_capture_t log;
    for (const auto& [body, result, reason] : cases) {
        // The pointer starts out filled, so the null check below proves that a failed Create
        // empties it.
        auto object = std::make_shared<D3DObject>();
        EXPECT_EQ(D3DObject::Create(test::write_model("bad.x", body), object), result);
        EXPECT_EQ(object, nullptr);
        // The file is named as this system spells it.
        EXPECT_THAT(log.take(), AllOf(HasSubstr((test::game_folder() / "mesh/bad.x: ").string()), HasSubstr(reason),
                                      HasSubstr(": " + HResultName(result) + " \""), Not(HasSubstr("\\"))));
    }
    std::shared_ptr<D3DObject> missing;
    EXPECT_EQ(D3DObject::Create(u"nowhere.x", missing), E_FAIL);
}

TEST(Object, PlacesItsFramesByBaseMatrixThenScaleTurnAndPosition) {
    const auto object = load(R"(Transform { 2;2;2;; 90;90;0;; 0;0;5;; }
        Frame Top { Frame Bip_Hand { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,0,1;; } } })");
    const D3DFrame& hand = *D3DFrame_FindBySuffix(*object->root(), "_HAND");
    // (1, 0, 0) is doubled, turned about y to (0, 0, -2), about x to (0, 2, 0), and moved.
    EXPECT_THAT(transform_coord(math::vec3_t{1, 0, 0}, object->base_matrix()), IsAt(0, 2, 5));

    object->SetScale({1, 3, 1});
    // The hand's (1, 0, 0) goes to (0, 2, 5) by the base matrix. Scaling y by 3 gives (0, 6, 5),
    // the quarter turn about z gives (-6, 0, 5), and the move gives (94, 0, 5).
    object->SetRotation({0, 0, math::pi / 2});
    object->SetPosition({100, 0, 0});
    object->Update(0);
    EXPECT_THAT(hand.combined.row(3), IsAt(94, 0, 5));

    // A world matrix set directly replaces the whole chain, base matrix included: (1, 0, 0) just
    // moves up to (1, 7, 0).
    object->SetWorldMatrix(math::matrix_t::translation({0, 7, 0}));
    object->Update(0);
    EXPECT_THAT(hand.combined.row(3), IsAt(1, 7, 0));
}

TEST(Object, WalksSiblingsBeforeChildren) {
    const auto object = load("Frame R { Frame A { Frame A1 { } } Frame B { Frame B1 { } Frame B2 { } } }");
    std::vector<std::string> names;
    EXPECT_TRUE(
        D3DFrame_Walk(*object->root(), [&](D3DFrame& frame) { return !names.emplace_back(frame.name).empty(); }));
    // After A the walk goes on to its sibling B and B's children, and comes to A's child last. A
    // search by suffix takes the first match in this order, so "1" finds B1 although A1 stands
    // earlier in the file.
    EXPECT_THAT(names, ElementsAre("R", "A", "B", "B1", "B2", "A1"));
    EXPECT_EQ(D3DFrame_FindBySuffix(*object->root(), "1")->name, "B1");
    EXPECT_EQ(D3DFrame_FindBySuffix(*object->root(), "3"), nullptr);
}

TEST(Mesh, TakesMaterialNamesFromTheMostSpecificSource) {
    const std::string unnamed = x_material("", "1;1;1", "#FromTexture.png");
    // A name from the mesh's list wins over the material's own name. An unnamed material takes the
    // name of one that stands before the mesh, as with Early; one that follows, as Stray does, is
    // passed by, and the name comes from the texture after the #.
    const std::pair<std::string, const char*> cases[] = {
        {x_square(x_material("Own", "1;1;1")), "Own"},
        {x_material("Shared", "1;1;1") + x_square("{Shared}"), "Shared"},
        {x_material("Early", "1;1;1") + x_square(unnamed), "Early"},
        {x_square(x_material("Own", "1;1;1"), R"(MeshMaterialName { 2; "Listed", "Spare"; })"), "Listed"},
        {x_square(unnamed) + x_material("Stray", "1;1;1"), "FromTexture"},
    };
    for (const auto& [body, name] : cases) {
        const auto object = load(body);
        EXPECT_EQ(first_mesh(*object).materials()[0].name, name);
        EXPECT_EQ(first_mesh(*object).materials()[0].texture, nullptr);
    }

    const auto object = load("Frame { " + x_square(x_material("Skin", "1;1;1")) + x_square() + " }");
    MaterialSearch search{"SKIN"};
    object->ForEachMesh(D3DMesh_FindMaterialVisitor(search));
    EXPECT_EQ(search.index, 0);
    EXPECT_THAT(search.containers, testing::Contains(&first_mesh(*object)));
}

TEST(Mesh, AlphaScalesTheColoursAsLoaded) {
    const auto object = load(x_square(x_material("", "1;1;1"), "MeshVertexColors { 1; 0; 1;0;0;0.502;;; }"));
    D3DMesh& container = first_mesh(*object);
    // The loaded alpha 0.502 is 0x80, and 128 of 255 makes it 0x40. Requests are clamped to 0 to
    // 255, and 255 brings 0x80 back even after 0, because the scale is applied to the loaded
    // colour and not to the last result.
    const std::tuple<int, int, gfx::color_t> steps[] = {
        {128, 128, 0x40ff0000}, {-5, 0, 0x00ff0000}, {300, 255, 0x80ff0000}};
    for (const auto& [asked, stored, color] : steps) {
        object->ForEachMesh(D3DMesh_AlphaVisitor(asked));
        EXPECT_EQ(container.alpha(), stored);
        EXPECT_EQ(container.mesh().vertices[0].color, color);
    }
}

TEST(Mesh, AlphaGivesColoursToAMeshWithoutAndOutlastsSkinning) {
    const auto puppet = load(test::x_puppet());
    D3DMesh& container = first_mesh(*puppet);
    EXPECT_EQ(D3D_FindVertexElement(container.mesh(), D3DDECLUSAGE_COLOR), -1);
    // The mesh has no colours, so setting an alpha adds white ones that carry it. Skinning writes
    // the vertices again and must leave these colours in place.
    container.SetAlpha(0x33);
    container.SkinNow();
    EXPECT_GE(D3D_FindVertexElement(container.mesh(), D3DDECLUSAGE_COLOR), 0);
    EXPECT_EQ(container.mesh().vertices[2].color, 0x33ffffff);

    EXPECT_THAT(D3D_ReadVertexVectors(container.mesh(), D3DDECLUSAGE_NORMAL)->at(3), IsAt(0, 0, -1));
    EXPECT_FALSE(D3D_ReadVertexVectors(container.mesh(), D3DDECLUSAGE_TANGENT));
}

TEST(Geometry, SubsetsReachBeyondSixteenBitIndicesButNotPastTheMesh) {
    xfile::mesh_data_t data;
    data.mesh.vertices.resize(70000);
    data.mesh.vertices[69999].position = {1, -2, 3};
    data.mesh.indices = {0, 1, 2, 69999, 5, 4, 4, 5, 6};
    // Each range holds a subset, its first face and its number of faces. Subset 2 has faces 1 and
    // 2, whose indices 69999, 5, 4, 4, 5, 6 come back sorted and without repeats; subset 1 has no
    // range and gives none.
    data.mesh.ranges = {{0, 0, 1}, {2, 1, 2}};
    const D3DMesh container(std::move(data), u"");

    const std::vector<std::uint32_t> vertices = SubsetVertexIndices(container, 2);
    EXPECT_THAT(vertices, ElementsAre(4, 5, 6, 69999));
    EXPECT_EQ(ComputeSubsetBounds(container, vertices), (math::box_t{{0, -2, 0}, {1, 0, 3}}));
    EXPECT_THAT(SubsetVertexIndices(container, 1), testing::IsEmpty());
    EXPECT_TRUE(ComputeSubsetBounds(container, std::array{70000u}).empty());

    xfile::mesh_data_t damaged;
    damaged.mesh.vertices.resize(3);
    damaged.mesh.indices = {0, 1, 2, 2, 1, 70000};
    // Subset 1 claims five faces where one is left, and one index of that face lies past the three
    // vertices, so 1 and 2 remain. Subset 2 starts beyond the last face.
    damaged.mesh.ranges = {{0, 0, 1}, {1, 1, 5}, {2, 9, 1}};
    const D3DMesh broken(std::move(damaged), u"");
    EXPECT_THAT(SubsetVertexIndices(broken, 1), ElementsAre(1, 2)) << "no index past the vertices or the faces";
    EXPECT_THAT(SubsetVertexIndices(broken, 2), testing::IsEmpty());
}

TEST(Geometry, TriangleHoldsItsEdgesSeenFromAbove) {
    const auto inside = [](float x, float z) { return PointInTriangleXZ({x, 9, z}, {0, 0, 0}, {4, 1, 0}, {0, 2, 4}); };
    // Height is ignored, so y = 9 does not matter. Points on an edge or a corner count as inside:
    // (2, 2) lies on the slanted side.
    EXPECT_TRUE(inside(1, 1) && inside(2, 2) && inside(0, 0) && inside(0, 4));
    EXPECT_FALSE(inside(3, 2) || inside(-1, 1) || inside(1, -1));
    // From above this triangle shrinks to a line, and then not even a point on that line is
    // inside.
    EXPECT_FALSE(PointInTriangleXZ({1, 0, 0}, {0, 0, 0}, {2, 5, 0}, {4, 0, 0}));
}

TEST(Geometry, FindsWhereLinesComeClosest) {
    // The lines go on past the points that define them: the nearest point on the first is x = 4,
    // twice the way to its second point, so s is 2.
    const closest_points_t skew = ClosestPointsOfLines({0, 0, 0}, {2, 0, 0}, {3, 1, -2}, {4, 1, 0});
    EXPECT_FALSE(skew.parallel);
    EXPECT_THAT(skew.on_first, IsAt(4, 0, 0));
    EXPECT_THAT(skew.on_second, IsAt(4, 1, 0));
    EXPECT_EQ(skew.s, 2);

    // For parallel lines the first line's start is taken: x = 1 is a quarter of the way from 0 to
    // 4.
    const closest_points_t side_by_side = ClosestPointsOfLines({1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {4, 1, 0});
    EXPECT_TRUE(side_by_side.parallel);
    EXPECT_EQ(side_by_side.t, 0.25);
}

TEST(Geometry, AnglesWrapRoundTheCircle) {
    EXPECT_EQ(HeadingAngle({1, 5, 0}), 0);
    // The angle runs from 0 up to a full turn, so straight down z is three quarters of a turn and
    // not minus one quarter.
    EXPECT_NEAR(HeadingAngle({0, 0, -1}), 1.5 * math::pi, 1e-6);
    EXPECT_NEAR(AngleDistance(0.1, 2 * math::pi - 0.1), 0.2, 1e-6);
    EXPECT_NEAR(AngleDistance(4 * math::pi + 1, -0.5), 1.5, 1e-6);
}

} // namespace
