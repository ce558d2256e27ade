#pragma once

#include "platform/math/vector.h"
#include "platform/xfile/document.h"
#include "platform/xfile/mesh.h"
#include "platform/xfile/skin.h"

#include <optional>
#include <string>
#include <vector>

namespace xfile {

/// Colours run red, green, blue, alpha, from 0 to 1.
struct material_t {
    math::vec4_t diffuse;
    float power = 0;
    math::vec3_t specular;
    math::vec3_t emissive;
    /// As the file has it; empty for none.
    std::string texture_file;
};

/// All that a Mesh object holds.
struct mesh_data_t {
    std::string name;
    mesh_t mesh;
    /// By attribute. A mesh without a material list has none, and all its faces have attribute 0.
    std::vector<material_t> materials;
    std::optional<skin_t> skin;
    /// The object it was read from, for children of the caller's own templates. Valid while the document lives.
    const object_t* object = nullptr;
};

/// Cuts polygons into triangles, sorts them by material, and splits a point into several vertices where its faces
/// differ in material or normal. Throws error_t.
[[nodiscard]] mesh_data_t read_mesh(const document_t& document, const object_t& object);

} // namespace xfile
