/*
 * Turns the bytes of an X file into an object_file_t: a tree of frames with their meshes, the
 * animation sets, the event lists and a base matrix. The document is parsed once and then walked
 * several times: for the hierarchy, for the material names, for the animation sets and for the
 * top-level data objects. Material names are gathered before the frames are built, because each
 * mesh looks its names up as its container is made. Malformed data objects end the reading with
 * xfile::error_t.
 */
#include "device/model/object_file.h"

#include "device/d3d/errors.h"
#include "device/model/names.h"
#include "platform/xfile/error.h"
#include "platform/xfile/fields.h"
#include "platform/xfile/hierarchy.h"

#include <algorithm>

namespace {

constexpr std::string_view transform_guid = "DC2BED6E-02A4-41C5-98E9-A38269DE0459";
constexpr std::string_view events_guid = "46787183-A277-4CCB-B4FB-FA4ECA5676F6";
constexpr std::string_view material_names_guid = "DC475F64-B932-4F21-95D2-9254B8D0157D";

// Handed to the parser along with the file, so that objects of this type can be read even if the
// file does not declare the template itself.
constexpr std::string_view material_names_template =
    "xof 0303txt 0032\ntemplate MeshMaterialName {\n <DC475F64-B932-4f21-95D2-9254B8D0157D>\n DWORD nMaterials;\n"
    " array STRING names[nMaterials];\n}";

constexpr float radians_per_degree = 0.017453292f;

/// The names of a file's Material objects, by the mesh that each follows.
class material_names_t {
public:
    // Keeps a reference, so the document has to outlive this object.
    explicit material_names_t(const xfile::document_t& document) : document_(document) {
        LoadMaterialNames(document.objects());
    }

    // A mesh without a record of its own gets the names declared before any mesh. The reference
    // lasts as long as this object.
    [[nodiscard]] const std::vector<std::string>& of_mesh(std::string_view name) const {
        const auto record = std::ranges::find(records_, model_name_key(name), &MaterialNameRecord::mesh_key);
        return record != records_.end() ? record->names : records_.front().names;
    }

private:
    struct MaterialNameRecord {
        std::u16string mesh_key;
        std::vector<std::string> names;
    };

    void LoadMaterialNames(const std::vector<xfile::object_t>& objects, bool in_list = false) {
        for (const xfile::object_t& object : objects) {
            // Inside a material list a reference stands for one of the mesh's materials and
            // counts. Elsewhere it is passed over.
            if (object.is_reference() && !in_list) {
                continue;
            }
            if (const xfile::object_t* material = document_.as(object, "Material")) {
                add(material->name);
            } else if (object.is("Mesh")) {
                // From here on add() appends to this record, until the next mesh opens another.
                records_.push_back({model_name_key(object.name)});
                LoadMaterialNames(object.children);
            } else if (object.is("Frame") || object.is("MeshMaterialList")) {
                LoadMaterialNames(object.children, object.is("MeshMaterialList"));
            }
        }
    }

    void add(std::string name) {
        const std::vector<std::string>& first = records_.front().names;
        std::vector<std::string>& names = records_.back().names;
        // An unnamed material borrows the name at its own position among those declared before any
        // mesh: the second in a mesh, with one name stored so far, takes first[1]. In the first
        // record itself the sizes are equal, so the name stays empty.
        if (name.empty() && names.size() < first.size()) {
            name = first[names.size()];
        }
        names.push_back(std::move(name));
    }

    const xfile::document_t& document_;
    /// The first holds the materials declared before any mesh.
    std::vector<MaterialNameRecord> records_{1};
};

void LoadMeshChildData(const xfile::object_t& data, D3DMesh& container) {
    if (data.type_guid != material_names_guid) {
        return;
    }
    os::byte_reader_t reader(data.data);
    // Capped at the materials that the mesh has: a count of 5 for 3 materials reads 3 names. The
    // check below must follow, as a failed read shows only in the reader's state.
    const std::size_t count = std::min<std::size_t>(reader.u32(), container.materials().size());
    if (!reader.ok()) {
        log_operation_error("D3DObjLoadUserData::LoadMeshChildData", E_FAIL);
        throw xfile::error_t(E_FAIL, "mesh \"" + container.name() + "\": the material names have no count");
    }
    // Data that ends early is no error; the remaining materials keep the names that CreateFrame
    // gave them.
    for (std::size_t index = 0; index < count && !reader.at_end(); ++index) {
        container.materials()[index].name = xfile::read_string(reader);
    }
}

// Moves the mesh data out of the source, which is of no use for a second call.
D3DFrame CreateFrame(xfile::frame_t& source, const material_names_t& names, std::u16string_view path) {
    D3DFrame frame{source.name, source.transform};
    for (xfile::mesh_data_t& data : source.meshes) {
        // Fetched before the data is moved into the container.
        const xfile::object_t& mesh_object = *data.object;
        D3DMesh& container = *frame.containers.emplace_back(std::make_unique<D3DMesh>(std::move(data), path));
        // Set before the children are read, so that a list of names inside the mesh overrides
        // these.
        container.SetMaterialNames(names.of_mesh(container.name()));
        for (const xfile::object_t& child : mesh_object.children) {
            LoadMeshChildData(child, container);
        }
    }
    for (xfile::frame_t& child : source.children) {
        frame.children.push_back(CreateFrame(child, names, path));
    }
    return frame;
}

math::matrix_t read_base_matrix(os::byte_reader_t reader) {
    const math::vec3_t scale = xfile::read_vec3(reader);
    const math::vec3_t degrees = xfile::read_vec3(reader);
    const math::vec3_t position = xfile::read_vec3(reader);
    if (!reader.ok()) {
        throw xfile::error_t(D3DXFERR_BADVALUE, "the transform has fewer than nine numbers");
    }
    // The file holds degrees and placement_matrix takes radians: 90 becomes about 1.5708.
    return placement_matrix(scale, degrees * radians_per_degree, position);
}

void LoadEventList(os::byte_reader_t reader, animation_event_records_t& records) {
    std::string set_name = xfile::read_string(reader);
    std::optional<animation_event_list_t> list = read_event_list(reader.bytes(reader.remaining()));
    if (!list) {
        throw xfile::error_t(D3DXFERR_BADVALUE, "animation \"" + set_name + "\" has fewer events than it says");
    }
    // The first list for a set name stays, and later ones for the same name are dropped.
    records.try_emplace(std::move(set_name), std::move(*list));
}

void LoadTopLevelData(const xfile::object_t& data, object_file_t& file) {
    // Unlike event lists, a later transform replaces an earlier one.
    if (data.type_guid == transform_guid) {
        file.base_matrix = read_base_matrix(os::byte_reader_t(data.data));
    } else if (data.type_guid == events_guid) {
        LoadEventList(os::byte_reader_t(data.data), file.events);
    }
}

} // namespace

object_file_t read_object_file(os::byte_view_t bytes, std::u16string_view path) {
    // Must live until the return, since the mesh data and the material names refer to its objects.
    const xfile::document_t document(bytes, material_names_template);
    xfile::frame_t hierarchy = xfile::read_hierarchy(document);
    object_file_t file{CreateFrame(hierarchy, material_names_t(document), path), xfile::read_animation_sets(document)};
    for (const xfile::object_t& object : document.objects()) {
        LoadTopLevelData(object, file);
    }
    return file;
}

math::matrix_t placement_matrix(math::vec3_t scale, math::vec3_t rotation, math::vec3_t position) {
    using math::matrix_t;
    // The leftmost factor acts first, so the position is neither scaled nor turned.
    return matrix_t::scaling(scale) * matrix_t::rotation_y(rotation.y) * matrix_t::rotation_x(rotation.x) *
           matrix_t::rotation_z(rotation.z) * matrix_t::translation(position);
}
