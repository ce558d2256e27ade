#pragma once

#include "platform/math/matrix.h"
#include "platform/xfile/document.h"
#include "platform/xfile/mesh_reader.h"

#include <string>
#include <vector>

namespace xfile {

struct frame_t {
    std::string name;
    /// From this frame's space to its parent's.
    math::matrix_t transform;
    std::vector<mesh_data_t> meshes;
    std::vector<frame_t> children;
};

/// The frames of a file with their meshes. A mesh outside any frame gets a frame without a name, and so does the
/// root where the file has several. Throws error_t, also for a file without frames and meshes.
[[nodiscard]] frame_t read_hierarchy(const document_t& document);

/// All meshes of a hierarchy as one, each placed by its frame, with their materials in a row and without skin.
[[nodiscard]] mesh_data_t flatten(const frame_t& root);

} // namespace xfile
