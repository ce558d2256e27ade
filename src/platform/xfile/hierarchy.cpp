/*
 * Builds a tree of frames and meshes from a parsed document, and melts such a tree into a single
 * mesh. Reading recurses through the children of each Frame object, leaves the meshes to read_mesh
 * and keeps one running count of frames. Flattening walks from the root down, multiplies the
 * transforms on the way, and appends each mesh with its vertices placed and its indices, faces and
 * materials shifted past those already there.
 */
#include "platform/xfile/hierarchy.h"

#include "platform/xfile/error.h"
#include "platform/xfile/fields.h"

namespace xfile {

namespace {

class frame_reader_t {
public:
    explicit frame_reader_t(const document_t& document) : document_(document) {}

    frame_t read(const object_t& object, int depth = 0) {
        // The depth ends a ring, the count a tree that widens: where each frame refers twice to
        // the next, 20 levels already make over a million. The count runs on across all top-level
        // frames.
        if (depth > deepest_nesting || ++frames_ > most_frames) {
            throw error_t(D3DXFERR_BADDATAREFERENCE, "frame \"" + object.name + "\": frames nest without end");
        }
        frame_t frame{object.name};
        for (const object_t& child : object.children) {
            if (const object_t* mesh = document_.as(child, "Mesh")) {
                frame.meshes.push_back(read_mesh(document_, *mesh));
            } else if (const object_t* transform = document_.as(child, "FrameTransformMatrix")) {
                os::byte_reader_t reader(transform->data);
                frame.transform = read_matrix(reader);
            } else if (const object_t* inner = document_.as(child, "Frame")) {
                frame.children.push_back(read(*inner, depth + 1));
            }
        }
        return frame;
    }

private:
    // References let a small file describe a ring of frames, or a tree of any size.
    static constexpr int deepest_nesting = 256;
    static constexpr int most_frames = 65536;

    const document_t& document_;
    int frames_ = 0;
};

void append_mesh(const mesh_data_t& part, const math::matrix_t& placement, mesh_data_t& whole) {
    mesh_t& mesh = whole.mesh;
    const auto first_vertex = static_cast<std::uint32_t>(mesh.vertices.size());
    // The shifts are sizes from before this part, so ranges go in ahead of its indices and
    // materials. With 2 materials and 12 faces in place, attribute 0 from face 0 becomes attribute
    // 2 from face 12.
    for (attribute_range_t range : part.mesh.ranges) {
        range.attribute += static_cast<std::uint32_t>(whole.materials.size());
        range.first_face += static_cast<std::uint32_t>(mesh.face_count());
        range.first_vertex += first_vertex;
        mesh.ranges.push_back(range);
    }
    for (const std::uint32_t index : part.mesh.indices) {
        mesh.indices.push_back(first_vertex + index);
    }
    // Normals need the inverse transpose to stay square to a surface that is scaled unevenly. A
    // placement without an inverse falls back on the default matrix.
    const math::matrix_t for_normals = transpose(inverse(placement).value_or(math::matrix_t{}));
    for (vertex_t vertex : part.mesh.vertices) {
        vertex.position = transform_coord(vertex.position, placement);
        vertex.normal = normalize(transform_normal(vertex.normal, for_normals));
        vertex.tangent = normalize(transform_normal(vertex.tangent, placement));
        vertex.binormal = normalize(transform_normal(vertex.binormal, placement));
        mesh.vertices.push_back(vertex);
    }
    mesh.declaration.add(part.mesh.declaration);
    whole.materials.insert(whole.materials.end(), part.materials.begin(), part.materials.end());
    // The faces of such a part have attribute 0. This white material fills that slot; without it
    // the next part's attributes would start at the same number.
    if (part.materials.empty()) {
        whole.materials.push_back({.diffuse = {1, 1, 1, 1}});
    }
}

void append_frame(const frame_t& frame, const math::matrix_t& parent, mesh_data_t& whole) {
    // The left factor applies first: out of this frame, then out of its parents.
    const math::matrix_t placement = frame.transform * parent;
    for (const mesh_data_t& part : frame.meshes) {
        append_mesh(part, placement, whole);
    }
    for (const frame_t& child : frame.children) {
        append_frame(child, placement, whole);
    }
}

} // namespace

frame_t read_hierarchy(const document_t& document) {
    frame_reader_t frames(document);
    frame_t root;
    for (const object_t& object : document.objects()) {
        if (object.is("Frame")) {
            root.children.push_back(frames.read(object));
        } else if (object.is("Mesh")) {
            root.children.emplace_back().meshes.push_back(read_mesh(document, object));
        }
    }
    if (root.children.empty()) {
        throw error_t(E_FAIL, "the file has no frame and no mesh");
    }
    return root.children.size() == 1 ? std::move(root.children.front()) : std::move(root);
}

mesh_data_t flatten(const frame_t& root) {
    mesh_data_t whole;
    append_frame(root, {}, whole);
    return whole;
}

} // namespace xfile
