/*
 * Reads one small model in every form of X file and checks the meshes, skins, animation sets and
 * errors that come out. Most tests go from text through document_t and read_hierarchy to a mesh,
 * then compare vertices and indices worked out by hand from roof. Others feed in what exporters
 * write, files with known mistakes and damaged bytes. The Mesh tests use the same roof to try
 * adjacency, normals, tangents and ray hits.
 */
#include "platform/support/near.h"
#include "platform/support/x_forms.h"
#include "platform/xfile/controller.h"
#include "platform/xfile/error.h"
#include "platform/xfile/hierarchy.h"
#include "support/damage.h"

namespace {

using namespace xfile;
using test::IsAt;
using testing::ElementsAre;
using testing::HasSubstr;

// A roof: a square of the second material on the floor, and a triangle of the first standing on its far edge.
constexpr std::string_view roof = R"(
template Note { <0A1B2C3D-4e5f-6071-8293-A4B5C6D7E8F9> STRING text; WORD n; array FLOAT values[n]; [...] }
Note { "hello"; 2; 0.5, -2.0; }
Header { 1; 0; 1; }
Material Red { 1.0;0.0;0.0;0.5;; 8.0; 0.1;0.2;0.3;; 0.0;0.0;0.25;; TextureFileName { "red.png"; } }
Frame Roof {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 10.0,0.0,0.0,1.0;; }
  Frame Bone { }
  Mesh Roof {
    5; 0.0;0.0;0.0;, 0.0;0.0;1.0;, 1.0;0.0;1.0;, 1.0;0.0;0.0;, 0.0;1.0;1.0;;
    2; 4;0,1,2,3;, 3;1,4,2;;
    MeshNormals { 2; 0.0;1.0;0.0;, 0.0;0.0;-2.0;; 2; 4;0,0,0,0;, 3;1,1,1;; }
    MeshTextureCoords { 5; 0.0;1.0;, 0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.5;0.5;; }
    MeshVertexColors { 1; 4; 1.0;0.0;0.2;0.5;;; }
    MeshMaterialList { 2; 2; 1, 0;; {Red} Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }
    SkinWeights { "Roof"; 2; 1, 4; 1.0, 0.25; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
    SkinWeights { "Bone"; 1; 4; 0.75; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,-1.0,1.0;; }
  }
}
AnimTicksPerSecond { 10; }
AnimationSet Wave { Animation { {Bone} AnimationKey { 2; 2; 0;3;0.0,0.0,0.0;;, 20;3;0.0,4.0,0.0;;; } } }
)";

// The binary body is made with narrow and with wide floats, and the packed form wraps both text
// and binary.
std::vector<os::bytes_t> all_forms(std::string_view body) {
    return {test::x_text(body), test::x_binary(body), test::x_binary(body, true),
            test::x_compressed(test::x_text(body)), test::x_compressed(test::x_binary(body))};
}

frame_t load(std::string_view body) {
    return read_hierarchy(document_t(test::x_text(body)));
}

TEST(XFile, EveryFormGivesTheSameModel) {
    // The text form is the yardstick for the other forms.
    const mesh_t from_text = load(roof).meshes.at(0).mesh;
    for (const os::bytes_t& file : all_forms(roof)) {
        const document_t document(file);
        const frame_t root = read_hierarchy(document);
        EXPECT_THAT(root.transform.row(3), IsAt(10, 0, 0));
        EXPECT_EQ(root.children.at(0).name, "Bone");
        EXPECT_TRUE(root.meshes.at(0).mesh == from_text);
        EXPECT_EQ(root.meshes[0].materials.at(0).texture_file, "red.png");
        // The last key is at tick 20, at 10 ticks per second.
        EXPECT_EQ(read_animation_sets(document).at(0).period(), 2);

        const object_t& note = document.objects().front();
        // The object takes its id from the template, and the lower case digits come back as
        // capitals.
        EXPECT_EQ(note.type_guid, "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
        // Values are packed without gaps: the string with its closing zero, the count in two
        // bytes, then as many floats as it says. Wide floats are narrowed, as the bytes are the
        // same for every form.
        EXPECT_EQ(note.data, os::byte_writer_t().text("hello").u8(0).u16(2).f32(0.5).f32(-2).take());
    }
}

TEST(XFile, SortsTrianglesByMaterialAndSplitsTheirVertices) {
    const mesh_data_t data = load(roof).meshes.at(0);
    const mesh_t& mesh = data.mesh;
    // The triangle comes first because it has material 0, and the square becomes two triangles.
    // Points 1 and 2 belong to both faces with different normals, so five points grow to seven
    // vertices: 0 to 2 for the triangle, 3 to 6 for the square.
    EXPECT_THAT(mesh.indices, ElementsAre(0, 1, 2, 3, 4, 5, 3, 5, 6));
    // Each range gives the material, the first face and the face count, then the first vertex and
    // the vertex count.
    EXPECT_THAT(mesh.ranges, ElementsAre(attribute_range_t{0, 0, 1, 0, 3}, attribute_range_t{1, 1, 2, 3, 4}));
    // Vertex 1 is the peak, point 4. Its normal is brought to length 1, and its colour 1, 0, 0.2,
    // 0.5 is packed with alpha on top, so 0.2 becomes 0x33.
    EXPECT_TRUE(mesh.vertices[1] == (vertex_t{{0, 1, 1}, {0, 0, -1}, 0x80ff0033, {0.5, 0.5}}));
    // A point without a colour of its own is white.
    EXPECT_TRUE(mesh.vertices[4] == (vertex_t{{0, 0, 1}, {0, 1, 0}, 0xffffffff, {0, 0}}));
    EXPECT_EQ(data.materials[0].diffuse, (math::vec4_t{1, 0, 0, 0.5}));
    EXPECT_EQ(data.materials[0].power, 8);
    EXPECT_THAT(data.materials[0].emissive, IsAt(0, 0, 0.25));

    const frame_t crease = load(R"(Mesh { 4; 0;0;0;, 0;0;1;, 1;0;1;, 1;0;0;; 2; 3;0,1,2;, 3;0,2,3;;
        MeshNormals { 3; 0;1;0;, 1;0;0;, 0;1;0;; 2; 3;0,0,0;, 3;1,2,0;; } })");
    // Point 0 gets a second vertex for its other normal. Point 2 names normal 0 and then normal 2,
    // which have the same value, so it stays one vertex.
    EXPECT_THAT(crease.meshes.at(0).mesh.indices, ElementsAre(0, 1, 2, 3, 2, 4));
}

TEST(XFile, SkinnedVertexFollowsItsBonesByWeight) {
    const mesh_data_t data = load(roof).meshes.at(0);
    const skin_t& skin = data.skin.value();
    // The offset comes first and takes a point into the bone's space; the bone's movement follows.
    const math::matrix_t matrices[] = {skin.bones[0].offset * math::matrix_t::translation({0, 0, 4}),
                                       skin.bones[1].offset * math::matrix_t::rotation_x(math::pi / 2)};
    std::vector<vertex_t> moved(data.mesh.vertices.size());
    deform(skin, matrices, data.mesh, moved);

    // The peak: a quarter of (0, 1, 5), and three quarters of (0, 1, 0) turned to (0, 0, 1).
    EXPECT_THAT(moved[1].position, IsAt(0, 0.25, 2));
    // The roof bone leaves the normal at (0, 0, -1) and the turned one makes it (0, 1, 0). The
    // weighted sum (0, 0.75, -0.25) is then brought to length 1.
    EXPECT_THAT(moved[1].normal, IsAt(0, 3 / std::sqrt(10), -1 / std::sqrt(10)));
    EXPECT_EQ(moved[1].color, 0x80ff0033);
    EXPECT_THAT(moved[0].position, IsAt(0, 0, 5));
    EXPECT_THAT(moved[4].position, IsAt(0, 0, 5)) << "both vertices of a split point have its weights";
    EXPECT_THAT(moved[6].position, IsAt(1, 0, 0)) << "no bone holds this one";
}

TEST(XFile, AcceptsWhatExportersWrite) {
    // Among the oddities are both kinds of comment, names that begin with a digit, -1.#IND00 as a
    // number, a plus sign, and objects of an unknown type.
    const frame_t root = load("# a comment\n"
                              "Material 01_-_Default { 1;1;1;1;; -1.#IND00; 0;0;0;; 0;0;0;; } // another\n"
                              "Mesh Tile { 3; 0;0;0;, 0;+1e0;0;, 1;0;0;; 2; 3;0,1,2;, 3;2,1,0;;\n"
                              "  MeshMaterialList { 2; 1; 1;; {01_-_Default} {01_-_Default} }\n"
                              "  DeclData { 2; 0;0;4;0;, 1;0;5;1;; 9; 0,0,0, 0,1065353216,1073741824, 0,0,0; }\n"
                              "  Unheard_of { \"of\"; 3; Inner { } } }\n"
                              "Frame \x83{ { {Tile} FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,7,1;; } }");
    EXPECT_EQ(root.name, "");
    ASSERT_EQ(root.children.size(), 2);
    // In Shift-JIS the byte 0x83 starts a character of two bytes, so the brace behind it belongs
    // to the name and opens nothing.
    EXPECT_EQ(root.children[1].name, "\x83{");
    const mesh_t& tile = root.children[1].meshes.at(0).mesh;
    // The list gives one material index for two faces, and it holds for both.
    EXPECT_THAT(tile.ranges, ElementsAre(attribute_range_t{1, 0, 2, 0, 3}));
    EXPECT_TRUE(tile.declaration.has(element_t::uv1));
    EXPECT_FALSE(tile.declaration.has(element_t::normal));
    // The nine words are three for each vertex. Here the last two hold the bits of the floats 1
    // and 2.
    EXPECT_EQ(tile.vertices[1].uv1, (math::vec2_t{1, 2}));

    const mesh_data_t whole = flatten(root);
    // The tile appears twice, once by itself and once by reference, and brings its two materials
    // each time.
    EXPECT_EQ(whole.materials.size(), 4);
    // In the second copy material 1 becomes 3 and the indices move up by the three vertices of the
    // first.
    EXPECT_THAT(whole.mesh.subset_indices(3), ElementsAre(3, 4, 5, 5, 4, 3));
    EXPECT_THAT(whole.mesh.vertices.at(4).position, IsAt(0, 2, 7));
}

TEST(XFile, SaysWhatIsWrongWithAFile) {
    // Stops before the last index, so that each case can finish it: 2 is valid, 3 is one past the
    // three points.
    const std::string triangle = "xof 0303txt 0032 Mesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,";
    const std::tuple<std::string, HRESULT, const char*> cases[] = {
        {"PNG", D3DXFERR_BADFILETYPE, "no X file"},
        {"xof 0400txt 0032", D3DXFERR_BADFILEVERSION, "version"},
        {"xof 0303txt 0016", D3DXFERR_BADFILEFLOATSIZE, "floats"},
        {"xof 0303txt 0032", E_FAIL, "no frame"},
        {"xof 0303txt 0032\n\nMesh { 4000000000; 1;2;3;; }", D3DXFERR_PARSEERROR, "line 3: a number expected"},
        {"xof 0303txt 0032 Frame A { {A} {A} }", D3DXFERR_BADDATAREFERENCE, "without end"},
        {triangle + "3;; }", D3DXFERR_BADVALUE, "mesh \"M\": an index names no point"},
        {triangle + "2;; MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }", D3DXFERR_BADVALUE, "no normal"},
        {triangle + "2;; MeshMaterialList { 1; 1; 0;; {Lost} } }", D3DXFERR_BADVALUE, "material is missing"},
    };
    for (const auto& [file, result, message] : cases) {
        try {
            (void)read_hierarchy(document_t(os::as_bytes(file)));
            // Reached only when no error was thrown.
            ADD_FAILURE() << file;
        } catch (const xfile::error_t& error) {
            EXPECT_EQ(error.result(), result) << file;
            EXPECT_THAT(error.what(), HasSubstr(message));
        }
    }
}

// Takes a file through reading, flattening, normals, skinning and animation. An xfile::error_t is
// a fair answer to damage; any other exception gets out and fails the test.
void use_file(os::byte_view_t file) {
    try {
        const document_t document(file);
        frame_t root = read_hierarchy(document);
        mesh_t whole = flatten(root).mesh;
        const adjacency_t adjacency = generate_adjacency(whole);
        compute_normals(whole, &adjacency);
        for (mesh_data_t& data : root.meshes) {
            if (data.skin) {
                // The vertices are both source and target here, so deform() also has to work in
                // place.
                deform(*data.skin, std::vector<math::matrix_t>(data.skin->bones.size()), data.mesh, data.mesh.vertices);
            }
        }
        controller_t controller(read_animation_sets(document));
        controller.bind([&](std::string_view) { return &root.transform; });
        // Damage may leave no animation set at all, and set 0 is asked for all the same.
        controller.track(0) = {.set = 0, .enabled = true};
        controller.advance(0.5);
    } catch (const xfile::error_t&) {
    }
}

TEST(XFile, SurvivesDamagedText) {
    test::feed_damaged(test::x_text(roof), use_file);
}

TEST(XFile, SurvivesDamagedBinary) {
    test::feed_damaged(test::x_binary(roof), use_file);
}

TEST(XFile, SurvivesDamagedCompression) {
    // The damage falls on the packed bytes, so unpacking meets it before the reader does.
    test::feed_damaged(test::x_compressed(test::x_binary(roof)), use_file);
}

TEST(Mesh, FindsNeighboursAndSmoothsNormalsAcrossSplitVertices) {
    mesh_t mesh = load(roof).meshes.at(0).mesh;
    const adjacency_t adjacency = generate_adjacency(mesh);
    constexpr std::uint32_t open = no_neighbour;
    // An entry for each edge of each triangle. The upright triangle meets the square along its
    // third edge, found by position, since the two sides have no vertex in common.
    EXPECT_THAT(adjacency,
                ElementsAre(ElementsAre(open, open, 1), ElementsAre(open, 0, 2), ElementsAre(1, open, open)));

    compute_normals(mesh);
    // Without adjacency split vertices are not joined, so each side keeps the normal of its own
    // face.
    EXPECT_THAT(mesh.vertices[0].normal, IsAt(0, 0, -1));
    EXPECT_THAT(mesh.vertices[4].normal, IsAt(0, 1, 0));

    compute_normals(mesh, &adjacency);
    // At point 1 both faces have a corner of 90 degrees, so they count equally.
    EXPECT_THAT(mesh.vertices[0].normal, IsAt(0, std::sqrt(0.5), -std::sqrt(0.5)));
    EXPECT_THAT(mesh.vertices[5].normal, IsAt(0, 2 / std::sqrt(5), -1 / std::sqrt(5))) << "90 degrees against 45";
}

TEST(Mesh, TangentsFollowTheTexture) {
    mesh_t mesh = load(roof).meshes.at(0).mesh;
    ASSERT_TRUE(compute_tangents(mesh, true));
    EXPECT_THAT(mesh.vertices[3].tangent, IsAt(1, 0, 0));
    // The texture's v falls as z grows, so the binormal points along negative z.
    EXPECT_THAT(mesh.vertices[3].binormal, IsAt(0, 0, -1));

    for (vertex_t& vertex : mesh.vertices) {
        // Now u spans 0.9, more than half of a repeat, while v spans only 0.1, so wrapping turns
        // only the tangent round.
        vertex.uv0 = {vertex.uv0.x * 0.9f, vertex.uv0.y * 0.1f};
    }
    compute_tangents(mesh, true);
    EXPECT_THAT(mesh.vertices[3].tangent, IsAt(-1, 0, 0)) << "from 0 to 0.9 is shorter backward";
    compute_tangents(mesh, false);
    EXPECT_THAT(mesh.vertices[3].tangent, IsAt(1, 0, 0));
}

TEST(Mesh, RayMeetsOnlyTheSubsetAskedFor) {
    const mesh_t mesh = load(roof).meshes.at(0).mesh;
    // The ray starts at height 3 over the square and hits its second triangle, so the search must
    // cover the whole range of the subset.
    EXPECT_EQ(intersect_subset(mesh, 1, {0.75, 3, 0.25}, {0, -1, 0}), 3);
    EXPECT_FALSE(intersect_subset(mesh, 0, {0.75, 3, 0.25}, {0, -1, 0}));
    // A subset that the mesh does not have gives no hit and no error.
    EXPECT_FALSE(intersect_subset(mesh, 9, {0.75, 3, 0.25}, {0, -1, 0}));
}

} // namespace
