/*
 * Turns a Mesh object with its optional children into triangles, materials and skin weights. The
 * builder first gathers points, polygons and their corners in the file's order, and lets each
 * child add normals, texture coordinates, colours or materials to them. Only then does it sort the
 * polygons by material, cut them into triangles and create vertices on demand. Each vertex
 * remembers its point, which is how the skin, given by point in the file, finds its way to the
 * vertices at the end.
 */
#include "platform/xfile/mesh_reader.h"

#include "platform/math/convert.h"
#include "platform/xfile/error.h"
#include "platform/xfile/fields.h"

#include <algorithm>
#include <array>

namespace xfile {

namespace {

// Stands for a corner without a normal of its own, and also ends the chain of vertices made from
// one point.
constexpr std::uint32_t none = 0xffffffff;

std::uint32_t pack_color(math::vec4_t color) {
    const auto byte = [](float channel) {
        // Adding a half rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps
        // a channel from spilling out of its byte.
        return static_cast<std::uint32_t>(math::to_int(std::clamp(channel, 0.0f, 1.0f) * 255 + 0.5f)) & 0xff;
    };
    return byte(color.w) << 24 | byte(color.x) << 16 | byte(color.y) << 8 | byte(color.z);
}

material_t read_material(const document_t& document, const object_t& object) {
    os::byte_reader_t reader(object.data);
    // Braces evaluate their values from left to right, so the reads follow the order of the file.
    // Parentheses would not promise that.
    material_t material{read_vec4(reader), reader.f32(), read_vec3(reader), read_vec3(reader)};
    if (const object_t* texture = document.child(object, "TextureFilename")) {
        os::byte_reader_t name(texture->data);
        material.texture_file = read_string(name);
    }
    return material;
}

/// One column of a DeclData table: values for each point that have no template of their own.
struct extra_element_t {
    enum type_t : std::uint32_t { float2 = 1, float3 = 2, float4 = 3, packed_color = 4 };
    enum usage_t : std::uint32_t { normal = 3, texture = 5, tangent = 6, binormal = 7, color = 10 };

    std::uint32_t type = 0;
    std::uint32_t method = 0;
    std::uint32_t usage = 0;
    std::uint32_t usage_index = 0;

    /// Bytes for each type; 0 for an unknown one.
    [[nodiscard]] std::size_t size() const {
        constexpr std::array<std::size_t, 17> sizes{4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
        return type < sizes.size() ? sizes[type] : 0;
    }

    /// Tells which element it has set, if vertex_t has a place for the value.
    std::optional<element_t> store(os::byte_reader_t value, vertex_t& point) const {
        // Only the first two sets of texture coordinates have a place in vertex_t, and only as
        // pairs of floats.
        if (usage == texture && type == float2 && usage_index < 2) {
            (usage_index == 0 ? point.uv0 : point.uv1) = read_vec2(value);
            return usage_index == 0 ? element_t::uv0 : element_t::uv1;
        }
        // Everything below has a single place in vertex_t, so a second set must not overwrite the
        // first.
        if (usage_index != 0) {
            return std::nullopt;
        }
        if (usage == color && (type == packed_color || type == float4)) {
            point.color = type == packed_color ? value.u32() : pack_color(read_vec4(value));
            return element_t::color;
        }
        if (type == float3) {
            switch (usage) {
            case normal: point.normal = read_vec3(value); return element_t::normal;
            case tangent: point.tangent = read_vec3(value); return element_t::tangent;
            case binormal: point.binormal = read_vec3(value); return element_t::binormal;
            }
        }
        // The value is dropped without harm to those after it, because the caller has already
        // moved past its bytes.
        return std::nullopt;
    }
};

/// A file describes points and polygons; this turns them into vertices and triangles.
/// Counts can be relied on: the parser has read as many values as each says.
class mesh_builder_t {
public:
    mesh_builder_t(const document_t& document, const object_t& object)
        : document_(document), result_{.name = object.name, .object = &object} {}

    // The order matters. The shape comes first, as the other steps check their counts and indices
    // against it. Normals and materials are matched to polygons by position, so they must be read
    // before emit_triangles drops and sorts polygons, and the skin needs the vertices that it
    // makes. The result is moved out, so a builder serves for one call.
    mesh_data_t build() {
        read_shape(os::byte_reader_t(result_.object->data));
        read_child("MeshNormals", &mesh_builder_t::read_normals);
        read_child("MeshTextureCoords", &mesh_builder_t::read_texture_coordinates);
        read_child("MeshVertexColors", &mesh_builder_t::read_colors);
        // Comes after the plain texture coordinates and colours, so where both give the same
        // element, this one stays.
        read_child("DeclData", &mesh_builder_t::read_extra_elements);
        read_materials();
        emit_triangles();
        read_skin();
        return std::move(result_);
    }

private:
    struct corner_t {
        std::uint32_t point = 0;
        std::uint32_t normal = none;
    };

    struct polygon_t {
        // A place in corners_, which keeps the file's order. Sorting the polygons therefore leaves
        // it valid.
        std::size_t first_corner = 0;
        std::uint32_t corner_count = 0;
        std::uint32_t material = 0;
    };

    void require(bool holds, const char* problem) const {
        if (!holds) {
            throw error_t(D3DXFERR_BADVALUE, "mesh \"" + result_.name + "\": " + problem);
        }
    }

    std::uint32_t read_point_index(os::byte_reader_t& reader) const {
        const std::uint32_t index = reader.u32();
        // Checked once here, so that later steps can index by point without another test.
        require(index < points_.size(), "an index names no point");
        return index;
    }

    void read_child(std::string_view type, void (mesh_builder_t::*read)(os::byte_reader_t)) {
        // Without such a child the step is skipped and its element stays out of the declaration.
        if (const object_t* child = document_.child(*result_.object, type)) {
            (this->*read)(os::byte_reader_t(child->data));
        }
    }

    void read_shape(os::byte_reader_t reader) {
        points_.resize(reader.u32());
        for (vertex_t& point : points_) {
            point.position = read_vec3(reader);
        }
        polygons_.resize(reader.u32());
        for (polygon_t& polygon : polygons_) {
            // The corners of all polygons lie in one row: a triangle followed by a quad start at 0
            // and 3. The material stays 0 unless a list says otherwise.
            polygon = {corners_.size(), reader.u32()};
            for (std::uint32_t corner = 0; corner < polygon.corner_count; ++corner) {
                corners_.push_back({read_point_index(reader)});
            }
        }
    }

    void read_normals(os::byte_reader_t reader) {
        normals_.resize(reader.u32());
        for (math::vec3_t& normal : normals_) {
            // Normalized now, because vertex_for compares normals by value to decide whether
            // corners can share a vertex.
            normal = normalize(read_vec3(reader));
        }
        require(reader.u32() == polygons_.size(), "the normals are for another number of faces");
        for (const polygon_t& polygon : polygons_) {
            // The faces of the normals repeat the polygons one for one, corner for corner. A
            // different count would shift the normals of all later faces.
            require(reader.u32() == polygon.corner_count, "a face has another number of normals than corners");
            for (corner_t& corner : std::span(corners_).subspan(polygon.first_corner, polygon.corner_count)) {
                corner.normal = reader.u32();
                require(corner.normal < normals_.size(), "an index names no normal");
            }
        }
        result_.mesh.declaration.add(element_t::normal);
    }

    void read_texture_coordinates(os::byte_reader_t reader) {
        require(reader.u32() == points_.size(), "the texture coordinates are for another number of points");
        for (vertex_t& point : points_) {
            point.uv0 = read_vec2(reader);
        }
        result_.mesh.declaration.add(element_t::uv0);
    }

    void read_colors(os::byte_reader_t reader) {
        // Each entry names its point, so points may be left out and keep the white of vertex_t. If
        // a point comes twice, the later colour stays.
        for (std::uint32_t left = reader.u32(); left > 0; --left) {
            vertex_t& point = points_[read_point_index(reader)];
            point.color = pack_color(read_vec4(reader));
        }
        result_.mesh.declaration.add(element_t::color);
    }

    void read_extra_elements(os::byte_reader_t reader) {
        std::vector<extra_element_t> elements(reader.u32());
        for (extra_element_t& element : elements) {
            element = {reader.u32(), reader.u32(), reader.u32(), reader.u32()};
            // An unknown size would leave no way to find where the next value starts.
            require(element.size() > 0, "a vertex element has an unknown type");
        }
        // This word is passed over unread; the check in the loop notices when the values run out.
        reader.skip(sizeof(std::uint32_t));
        for (vertex_t& point : points_) {
            // The values lie point by point, with all elements of a point together: a float3 and a
            // float2 take 12 + 8 = 20 bytes for each.
            for (const extra_element_t& element : elements) {
                const os::byte_reader_t value(reader.bytes(element.size()));
                // Must come before store, which would otherwise read from a value that is not
                // there.
                require(reader.ok(), "the vertex elements are for fewer points");
                if (const std::optional<element_t> stored = element.store(value, point)) {
                    result_.mesh.declaration.add(*stored);
                }
            }
        }
    }

    void read_materials() {
        const object_t* list = document_.child(*result_.object, "MeshMaterialList");
        if (!list) {
            return;
        }
        for (const object_t* material : document_.children(*list, "Material")) {
            result_.materials.push_back(read_material(document_, *material));
        }
        os::byte_reader_t reader(list->data);
        const std::uint32_t count = reader.u32();
        require(count <= result_.materials.size(), "a material is missing");
        // Materials beyond the stated count are dropped, so each index that passes the check below
        // has its entry.
        result_.materials.resize(count);

        // A list that is too short gives its last material to the remaining faces.
        std::uint32_t listed = reader.u32();
        std::uint32_t material = 0;
        for (polygon_t& polygon : polygons_) {
            if (listed > 0) {
                --listed;
                material = reader.u32();
                // With a count of 0 the index 0 is still accepted; those faces get attribute 0 and
                // the mesh has no materials.
                require(material < std::max(count, 1u), "an index names no material");
            }
            polygon.material = material;
        }
    }

    void emit_triangles() {
        mesh_t& mesh = result_.mesh;
        newest_vertex_.assign(points_.size(), none);
        // Points and lines make no triangle, and a material used only by them would otherwise get
        // an empty range.
        std::erase_if(polygons_, [](const polygon_t& polygon) { return polygon.corner_count < 3; });
        // Brings the faces of each material together and the ranges into the ascending order that
        // find_range searches by. Being stable, it keeps the file's order within a material.
        std::ranges::stable_sort(polygons_, {}, &polygon_t::material);
        for (const polygon_t& polygon : polygons_) {
            if (mesh.ranges.empty() || mesh.ranges.back().attribute != polygon.material) {
                mesh.ranges.push_back({.attribute = polygon.material,
                                       .first_face = static_cast<std::uint32_t>(mesh.face_count()),
                                       .first_vertex = static_cast<std::uint32_t>(mesh.vertices.size())});
            }
            attribute_range_t& range = mesh.ranges.back();
            // Cuts a fan around the first corner: a quad gives 0, 1, 2 and 0, 2, 3. The winding
            // stays that of the polygon.
            for (std::uint32_t last = 2; last < polygon.corner_count; ++last) {
                for (const std::uint32_t corner : {0u, last - 1, last}) {
                    mesh.indices.push_back(vertex_for(corners_[polygon.first_corner + corner], range));
                }
                ++range.face_count;
            }
        }
    }

    /// The range's vertex for a corner, made now if no earlier corner had the same point and normal.
    std::uint32_t vertex_for(corner_t corner, attribute_range_t& range) {
        std::vector<vertex_t>& vertices = result_.mesh.vertices;
        std::uint32_t& newest = newest_vertex_[corner.point];
        // Follows the point's vertices from the newest back. Their indices only fall, so the first
        // one below the range's start belongs to an earlier material and ends the search; this is
        // what keeps vertices from being shared between ranges.
        for (std::uint32_t old = newest; old != none && old >= range.first_vertex; old = origins_[old].older_vertex) {
            // Corners have normals either throughout the mesh or nowhere. Without them, any vertex
            // of this point in the range will do.
            if (corner.normal == none || vertices[old].normal == normals_[corner.normal]) {
                return old;
            }
        }
        // Has to store the old head of the chain before the next line replaces it. One origin is
        // added with each vertex, so both lists use the same index. If point 5 has vertex 2 and
        // now gets vertex 7, origins_[7] holds point 5 and older vertex 2.
        origins_.push_back({corner.point, newest});
        newest = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(points_[corner.point]);
        // A normal from MeshNormals replaces one that DeclData gave the point; without MeshNormals
        // the point's own normal remains.
        if (corner.normal != none) {
            vertices.back().normal = normals_[corner.normal];
        }
        ++range.vertex_count;
        return newest;
    }

    void read_skin() {
        const std::vector<const object_t*> bones = document_.children(*result_.object, "SkinWeights");
        if (bones.empty()) {
            return;
        }
        skin_t& skin = result_.skin.emplace();
        // Weights are gathered by point first, since one point may have become several vertices
        // and each of them needs the full set.
        std::vector<std::vector<influence_t>> by_point(points_.size());
        for (const object_t* bone : bones) {
            const auto bone_index = static_cast<std::uint32_t>(skin.bones.size());
            os::byte_reader_t reader(bone->data);
            std::string name = read_string(reader);
            // The file lists all point indices of a bone and then all weights. Taking the indices
            // as a block moves the main reader on to the weights, and the loop then draws one
            // value from each.
            os::byte_reader_t held_points(reader.bytes(reader.u32() * sizeof(std::uint32_t)));
            while (!held_points.at_end()) {
                by_point[read_point_index(held_points)].push_back({bone_index, reader.f32()});
            }
            // Added only now, so that bone_index, taken from the size before, is this bone's
            // place. The matrix follows the weights in the data and must be read after them.
            skin.bones.push_back({std::move(name), read_matrix(reader)});
        }
        // The influences of vertex v run from starts[v] up to starts[v + 1], so there is one start
        // more than vertices. Vertices with 2, 0 and 1 influences give 0, 2, 2, 3.
        skin.starts.push_back(0);
        for (const origin_t& origin : origins_) {
            skin.influences.insert(skin.influences.end(), by_point[origin.point].begin(), by_point[origin.point].end());
            skin.starts.push_back(static_cast<std::uint32_t>(skin.influences.size()));
        }
    }

    /// The point that a vertex was made from, and the vertex made from that point before it.
    struct origin_t {
        std::uint32_t point = 0;
        std::uint32_t older_vertex = none;
    };

    const document_t& document_;
    mesh_data_t result_;
    std::vector<vertex_t> points_;
    std::vector<math::vec3_t> normals_;
    std::vector<corner_t> corners_;
    std::vector<polygon_t> polygons_;
    /// By point.
    std::vector<std::uint32_t> newest_vertex_;
    /// By vertex.
    std::vector<origin_t> origins_;
};

} // namespace

mesh_data_t read_mesh(const document_t& document, const object_t& object) {
    return mesh_builder_t(document, object).build();
}

} // namespace xfile
